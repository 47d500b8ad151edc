// Loads each skeleton file and each atlas once and shares them: every player on screen uses the
// same SkeletonData and the same page textures. Paths go through the engine's search paths.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace skel {

class Atlas;
class SkeletonData;

// An atlas and the full paths of its page images (nodes fetch the textures themselves, so the
// cache never outlives the engine's texture cache with textures of its own).
struct LoadedAtlas {
    std::shared_ptr<Atlas> atlas;
    std::vector<std::string> pagePaths;  // by page index
};

struct LoadedSkeleton {
    std::shared_ptr<SkeletonData> data;
    std::shared_ptr<LoadedAtlas> atlas;
};

class SkeletonCache {
  public:
    static SkeletonCache& getInstance();

    // Null data (after one log line) when either file is missing or unreadable. An atlas that is not
    // on the search paths is also looked for in the skeleton folder of the current quality
    // ("files/animations/1" for "H", "0.5" for "M", "0.25" for "L"). Failures are not cached, so a
    // file that appears later loads then.
    LoadedSkeleton load(const std::string& jsonPath, const std::string& atlasPath, float scale);
    std::shared_ptr<LoadedAtlas> loadAtlas(const std::string& atlasPath);

    // Drops everything (instances keep what they already hold).
    void clear();

    // The full path the atlas resolves to, empty when it is nowhere.
    static std::string resolveAtlas(const std::string& atlasPath);

  private:
    std::map<std::string, std::shared_ptr<LoadedAtlas>> atlases_;
    std::map<std::string, LoadedSkeleton> skeletons_;
};

}  // namespace skel
