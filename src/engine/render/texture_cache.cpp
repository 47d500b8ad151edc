/*
 * Turns an image path into one shared texture. A request is resolved to a full path, then checked
 * against the loaded textures and the refused ones before the disk is read. A PNG's stated size is
 * tested before decoding, and the decoded surface is measured again whatever its format. The cache
 * holds one reference to each stored texture and gives it back on removal.
 */
#include "engine/render/texture_cache.h"

#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/platform/console.h"
#include "engine/platform/file_utils.h"
#include "engine/render/texture2d.h"

namespace eng {

namespace {

// The size a PNG file states in its header, read before anything is decoded.
bool pngSize(const std::string& path, int& w, int& h) {
    unsigned char head[24];
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The width sits at byte 16 and the height at byte 20, so 24 bytes reach just past both.
    if (n < sizeof head || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    // PNG stores numbers high byte first: 00 00 10 01 gives 4097. Clearing the top bit keeps the
    // result from going negative and so passing the size limit.
    auto big = [&](int at) {
        return int((uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 |
                    uint32_t(head[at + 3])) &
                   0x7fffffffu);
    };
    w = big(16);
    h = big(20);
    return true;
}

}  // namespace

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
    if (refused_.count(full)) return nullptr;
    auto refuse = [&](int w, int h) -> Texture2D* {
        log("ENGINE :: Image refused for %s: %d x %d pixels is larger than %d x %d", path.c_str(), w, h,
            kMaxImageSide, kMaxImageSide);
        refused_.insert(full);
        return nullptr;
    };
    int w = 0, h = 0;
    if (pngSize(full, w, h) && (w > kMaxImageSide || h > kMaxImageSide)) return refuse(w, h);
    SDL_Surface* s = IMG_Load(full.c_str());
    if (!s) {
        log("ENGINE :: Image load failed for %s: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    if (s->w > kMaxImageSide || s->h > kMaxImageSide) {
        const int sw = s->w, sh = s->h;
        // The size was copied out first because the surface is gone after this.
        SDL_FreeSurface(s);
        return refuse(sw, sh);
    }
    Texture2D* t = Texture2D::createWithSurface(s, full);
    if (!t->getSurface()) {
        log("ENGINE :: Image conversion failed for %s", path.c_str());
        return nullptr;
    }
    t->retain();
    textures_[full] = t;
    return t;
}

// A full path matches directly; a shorter one has to be resolved first.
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
    // The stored key is the full path, which the argument may not be. Erase before the release,
    // which may destroy the texture and its path.
    textures_.erase(t->getPath());
    t->release();
}

void TextureCache::removeAllTextures() {
    for (auto& kv : textures_) kv.second->release();
    textures_.clear();
    // Forgetting refusals lets a replaced file be tried again.
    refused_.clear();
}

}  // namespace eng
