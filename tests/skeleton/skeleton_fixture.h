// Small in-memory skeletons and a log catcher shared by the runtime's tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skeleton/atlas.h"
#include "skeleton/skeleton_data.h"
#include "skeleton/skeleton_json.h"
#include "skeleton/skeleton_log.h"

namespace skeltest {

// One 64 x 64 page with a 40 x 20 region "box" and a rotated 10 x 30 region "bar".
inline const char* kAtlas =
    "page.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "box\n  rotate: false\n  xy: 0, 0\n  size: 40, 20\n  orig: 40, 20\n  offset: 0, 0\n  index: -1\n"
    "bar\n  rotate: true\n  xy: 0, 24\n  size: 10, 30\n  orig: 10, 30\n  offset: 0, 0\n  index: -1\n";

class LogCapture {
  public:
    LogCapture() {
        previous_ = skel::setLogHandler([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { skel::setLogHandler(previous_); }
    std::vector<std::string> lines;

  private:
    skel::LogHandler previous_;
};

inline std::shared_ptr<skel::SkeletonData> load(const std::string& json,
                                                const std::string& name = "test.json") {
    return skel::SkeletonJson::parse(json, skel::Atlas::parse(kAtlas, "test.atlas"), 1.f, name);
}

}  // namespace skeltest
