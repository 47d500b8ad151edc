// Making and reading pictures in tests: PNG files drawn pixel by pixel, colour comparison with a
// tolerance, plain coloured rectangles to put on stage, and telling a drawn picture from a blank.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/color.h"

namespace eng {
class Sprite;
}

namespace support {

// Writes a w x h RGBA PNG filled by colorAt(x, y) (y from the top row); true when written.
template <typename F>
bool writePng(const std::string& path, int w, int h, F colorAt) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const eng::Color4B c = colorAt(x, y);
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    const bool written = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return written;
}

// A w x h PNG of one colour.
inline bool writeSolidPng(const std::string& path, int w, int h, const eng::Color4B& color) {
    return writePng(path, w, h, [&](int, int) { return color; });
}

// Every channel within tolerance: filtering and blending round.
inline bool near(const eng::Color4B& a, const eng::Color4B& b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// The same for the colour channels only.
inline bool nearRgb(const eng::Color4B& a, const eng::Color3B& b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// An untextured sprite drawing the rectangle (x, y, w, h) of its parent in color.
eng::Sprite* colouredBox(float x, float y, float w, float h, const eng::Color3B& color);

// Distinct colours on a 16 x 16 grid of the picture: a blank or undrawn frame has one, a file that
// cannot be read none.
size_t coloursIn(const std::string& png);

}  // namespace support
