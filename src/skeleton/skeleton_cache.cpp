/*
 * Turns a skeleton path, an atlas path and a scale into shared loaded data and keeps successful
 * results for reuse. load() resolves both paths, looks in skeletons_, and on a miss gets the atlas
 * through loadAtlas(), which has its own map, before parsing the JSON against it. An entry is
 * stored only after its last step succeeded, and both maps are keyed by resolved paths, so two
 * names for one file share an entry.
 */
#include "skeleton/skeleton_cache.h"

#include "engine/platform/file_utils.h"
#include "skeleton/atlas.h"
#include "skeleton/skeleton_data.h"
#include "skeleton/skeleton_json.h"
#include "skeleton/skeleton_log.h"

namespace skel {

namespace {

// Keeps the trailing slash so a page name can be appended directly: "a/b/c.atlas" gives "a/b/",
// and a path without a slash gives an empty prefix.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "H/" -> "files/animations/1/" and so on; the first search path names the quality.
std::string qualityFolder() {
    const std::vector<std::string>& paths = eng::FileUtils::getInstance()->getSearchPaths();
    std::string folder = "1";
    if (!paths.empty()) {
        std::string first = paths.front();
        while (!first.empty() && first.back() == '/') first.pop_back();
        // Without a slash find_last_of() gives npos, and npos + 1 wraps to 0, so the whole string
        // is taken: both "res/M/" and "M" end up as "M" and pick 0.5.
        std::string last = first.substr(first.find_last_of('/') + 1);
        if (last == "M") folder = "0.5";
        if (last == "L") folder = "0.25";
    }
    return "files/animations/" + folder + "/";
}

}  // namespace

SkeletonCache& SkeletonCache::getInstance() {
    static SkeletonCache cache;
    return cache;
}

std::string SkeletonCache::resolveAtlas(const std::string& atlasPath) {
    eng::FileUtils* fu = eng::FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(atlasPath);
    if (full.empty() && !fu->isAbsolutePath(atlasPath))
        full = fu->fullPathForFilename(qualityFolder() + atlasPath);
    return full;
}

std::shared_ptr<LoadedAtlas> SkeletonCache::loadAtlas(const std::string& atlasPath) {
    std::string full = resolveAtlas(atlasPath);
    if (full.empty()) {
        logLine("SKELETON :: Atlas not found for file " + atlasPath + ".");
        return nullptr;
    }
    auto it = atlases_.find(full);
    if (it != atlases_.end()) return it->second;
    std::string text;
    if (!eng::FileUtils::getInstance()->readFile(full, text)) {
        logLine("SKELETON :: Atlas unreadable for file " + atlasPath + ".");
        return nullptr;
    }
    std::shared_ptr<Atlas> atlas = Atlas::parse(text, atlasPath);
    if (!atlas) return nullptr;
    auto loaded = std::make_shared<LoadedAtlas>();
    loaded->atlas = atlas;
    std::string dir = directoryOf(full);
    for (const AtlasPage& page : atlas->getPages()) loaded->pagePaths.push_back(dir + page.name);
    atlases_[full] = loaded;
    return loaded;
}

LoadedSkeleton SkeletonCache::load(const std::string& jsonPath, const std::string& atlasPath, float scale) {
    eng::FileUtils* fu = eng::FileUtils::getInstance();
    std::string jsonFull = fu->fullPathForFilename(jsonPath);
    if (jsonFull.empty()) {
        logLine("SKELETON :: Skeleton not found for file " + jsonPath + ".");
        return {};
    }
    // The scale belongs to the key because the parser multiplies it into the coordinates; 0.5 adds
    // "0.500000". The line breaks keep the three parts apart.
    std::string key = jsonFull + "\n" + resolveAtlas(atlasPath) + "\n" + std::to_string(scale);
    auto it = skeletons_.find(key);
    if (it != skeletons_.end()) return it->second;
    std::shared_ptr<LoadedAtlas> atlas = loadAtlas(atlasPath);
    if (!atlas) return {};
    std::string json;
    if (!fu->readFile(jsonFull, json)) {
        logLine("SKELETON :: Skeleton unreadable for file " + jsonPath + ".");
        return {};
    }
    LoadedSkeleton loaded{SkeletonJson::parse(json, atlas->atlas, scale, jsonPath), atlas};
    if (!loaded.data) return {};
    skeletons_[key] = loaded;
    return loaded;
}

void SkeletonCache::clear() {
    atlases_.clear();
    skeletons_.clear();
}

}  // namespace skel
