/*
 * Resolves a requested name to its full path and keeps one retained texture under that path, so
 * names that resolve alike share one image. Failures are not stored, so a later request tries the
 * file again.
 */
#include "engine/render/texture_cache.h"

#include <SDL_image.h>

#include "engine/platform/console.h"
#include "engine/platform/file_utils.h"
#include "engine/render/texture2d.h"

namespace eng {

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        log("ENGINE :: Image not found for sprite: %s", path.c_str());
        return nullptr;
    }
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second;
    SDL_Surface* s = IMG_Load(full.c_str());
    if (!s) {
        log("ENGINE :: Image load failed for %s: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    Texture2D* t = Texture2D::createWithSurface(s, full);
    // The factory returns a texture even when conversion failed; the null surface is the sign. It
    // was not retained, so autorelease disposes of it.
    if (!t->getSurface()) {
        log("ENGINE :: Image conversion failed for %s", path.c_str());
        return nullptr;
    }
    // This reference belongs to the map; both removal methods give it back.
    t->retain();
    textures_[full] = t;
    return t;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    it = textures_.find(full);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& path) {
    Texture2D* t = getTextureForKey(path);
    if (!t) return;
    // The path was set to the map key in addImage. It must be read before release, which may
    // destroy the texture.
    textures_.erase(t->getPath());
    t->release();
}

void TextureCache::removeAllTextures() {
    for (auto& kv : textures_) kv.second->release();
    textures_.clear();
}

}  // namespace eng
