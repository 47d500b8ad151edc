// Reads skeleton JSON exports (editor versions 3.5 to 3.8 and 4.0 to 4.2) against an atlas.
// The supported subset is listed in README.md. Any failure logs one line naming the file and what
// failed, and yields null; the caller then shows an empty skeleton.
#pragma once

#include <memory>
#include <string>

namespace skel {

class Atlas;
class SkeletonData;

class SkeletonJson {
  public:
    // scale multiplies every length (bone positions and lengths, attachment sizes, translations).
    static std::shared_ptr<SkeletonData> parse(const std::string& json, std::shared_ptr<Atlas> atlas,
                                               float scale, const std::string& sourceName);
};

}  // namespace skel
