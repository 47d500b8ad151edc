#include "engine/render/texture2d.h"

#include <SDL.h>

#include <atomic>

#include "engine/core/create.h"

namespace eng {

namespace {
std::atomic<uint64_t> gNextTextureId{1};
}

Texture2D* Texture2D::createWithSurface(SDL_Surface* surface, const std::string& path) {
    // One pixel layout for every backend to rely on.
    if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = conv;
    }
    return createWith(new (std::nothrow) Texture2D(), [&](Texture2D& t) {
        t.id_ = gNextTextureId++;
        t.path_ = path;
        t.surface_ = surface;  // owned from here, freed with the texture
        if (surface) {
            t.width_ = surface->w;
            t.height_ = surface->h;
        }
        return true;
    });
}

Texture2D* Texture2D::createBlank(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0);
    return createWithSurface(s, "");
}

Texture2D::~Texture2D() {
    backendData.reset();
    if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace eng
