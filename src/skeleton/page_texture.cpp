#include "skeleton/page_texture.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "engine/render/texture2d.h"
#include "engine/render/texture_cache.h"

namespace skel {

namespace {

// Texture ids are never reused, so a converted texture is recognised for the process lifetime
// and no page is divided twice.
std::unordered_set<uint64_t>& convertedTextures() {
    static std::unordered_set<uint64_t> ids;
    return ids;
}

void unpremultiplyPixels(eng::Texture2D* texture) {
    // Textures hold RGBA32 surfaces (the engine converts every image on load).
    SDL_Surface* s = texture->getSurface();
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) return;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    for (int y = 0; y < s->h; ++y) {
        uint8_t* p = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        for (int x = 0; x < s->w; ++x, p += 4) {
            for (int c = 0; c < 3; ++c) p[c] = unpremultiply(p[c], p[3]);
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    texture->markDirty();
}

}  // namespace

unsigned char unpremultiply(unsigned char channel, unsigned char alpha) {
    if (alpha == 0) return 0;
    return static_cast<unsigned char>(std::min(255, (channel * 255 + alpha / 2) / alpha));
}

eng::Texture2D* retainPageTexture(const std::string& path, bool premultiplied) {
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(path);
    if (!texture) return nullptr;
    if (premultiplied && convertedTextures().insert(texture->getId()).second) unpremultiplyPixels(texture);
    texture->retain();
    return texture;
}

}  // namespace skel
