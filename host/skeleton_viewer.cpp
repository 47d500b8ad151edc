#include "host/skeleton_viewer.h"

#include "engine/scene/scene.h"

namespace host {

eng::Scene* createSkeletonScene(const Options& options, std::string& error) {
    error = "the skeleton viewer is not available yet";
    return nullptr;
}

int runSkeletonViewer(const Options& options, const std::function<bool()>& pump,
                      const std::function<bool(const std::string&)>& save) {
    std::string error;
    if (!createSkeletonScene(options, error)) return 1;
    return 0;
}

}  // namespace host
