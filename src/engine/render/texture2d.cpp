/*
 * Builds reference-counted images whose surface, where there is one, ends up in RGBA32, and frees
 * them again. A blank image makes its own cleared surface and then goes through the same factory,
 * so id, size and ownership are set in one place.
 */
#include "engine/render/texture2d.h"

#include <SDL.h>

#include <atomic>

namespace eng {

namespace {
std::atomic<uint64_t> gNextTextureId{1};
}

Texture2D* Texture2D::createWithSurface(SDL_Surface* surface, const std::string& path) {
    Texture2D* t = new Texture2D();
    t->id_ = gNextTextureId++;
    t->path_ = path;
    if (surface) {
        // One pixel layout for every backend to rely on.
        if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
            // The source is freed whether or not the conversion works. On failure conv is null, so
            // the texture has no surface and measures 0 x 0.
            SDL_Surface* conv = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(surface);
            surface = conv;
        }
    }
    t->surface_ = surface;
    if (surface) {
        t->width_ = surface->w;
        t->height_ = surface->h;
    }
    t->autorelease();
    return t;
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
