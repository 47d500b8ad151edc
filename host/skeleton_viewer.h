// gridiron --view-skeleton JSON ATLAS [ANIMATION] [--skin NAME]: one skeleton from any folder,
// fitted to every pose of the animation and centred, playing it in a loop (the first one when none
// is named) in the named skin. The file's skins and animations are logged as it loads. Artists
// check their editor exports with it; with --headless --frames N --screenshot FILE it leaves a PNG.
#pragma once

#include <functional>
#include <string>

#include "host/options.h"

namespace eng {
class Scene;
}

namespace host {

// The viewer's scene, or null (with the reason in error) when the files cannot be shown.
eng::Scene* createSkeletonScene(const Options& options, std::string& error);

// Runs the viewer: pump returns false when the player closes it; save writes a PNG of the frame.
// Returns the exit status.
int runSkeletonViewer(const Options& options, const std::function<bool()>& pump,
                      const std::function<bool(const std::string&)>& save);

}  // namespace host
