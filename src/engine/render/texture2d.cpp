/*
 * Builds textures that own their pixels in main memory and sorts their rows by alpha, so a
 * renderer can skip or copy whole rows. Both factories end in RGBA32, which the row scan needs to
 * read alpha bytes directly. The scan runs on demand and is reused until the version changes.
 */
#include "engine/render/texture2d.h"

#include <SDL.h>

#include <atomic>

#include "engine/core/create.h"

namespace eng {

namespace {
std::atomic<uint64_t> gNextTextureId{1};
}

// Takes over the surface: one in another layout is freed after conversion, so the caller must not
// use its pointer afterwards.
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

const std::vector<Texture2D::RowCover>& Texture2D::getRowCover() const {
    if (rowCoverVersion_ == version_) return rowCover_;
    rowCoverVersion_ = version_;
    rowCover_.assign(size_t(height_), RowCover::Mixed);
    opaqueRowsAtBottom_ = 0;
    if (!surface_) return rowCover_;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* p =
            static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
        bool clear = true, opaque = true;
        // Stops once both flags have fallen: alphas 0, 255 settle a row as Mixed after two pixels.
        for (int x = 0; x < width_ && (clear || opaque); ++x) {
            const uint8_t a = p[size_t(x) * 4 + 3];  // RGBA32: alpha is the fourth byte
            clear = clear && a == 0;
            opaque = opaque && a == 255;
        }
        rowCover_[size_t(y)] = clear ? RowCover::Clear : (opaque ? RowCover::Opaque : RowCover::Mixed);
    }
    opaqueRowsAtBottom_ = 0;
    // Counts up from the last row: Clear, Mixed, Opaque, Opaque gives 2.
    while (opaqueRowsAtBottom_ < height_ &&
           rowCover_[size_t(height_ - 1 - opaqueRowsAtBottom_)] == RowCover::Opaque)
        ++opaqueRowsAtBottom_;
    return rowCover_;
}

int Texture2D::getOpaqueRowsAtBottom() const {
    // Refreshes the count, which the same scan produces, if the version has moved on.
    getRowCover();
    return opaqueRowsAtBottom_;
}

Texture2D::~Texture2D() {
    // Members are destroyed only after this body, so the reset makes the backend's data go before
    // the surface.
    backendData.reset();
    if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace eng
