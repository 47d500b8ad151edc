// Telling a drawn picture from a blank one in tests.
#pragma once

#include <SDL_image.h>

#include <cstdint>
#include <set>
#include <string>

// Distinct colours on a 16 x 16 grid of the picture: a blank or undrawn frame has one.
inline size_t coloursIn(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return 0;
    std::set<uint32_t> colours;
    for (int j = 0; j < 16; ++j) {
        for (int i = 0; i < 16; ++i) {
            const int x = (2 * i + 1) * rgba->w / 32, y = (2 * j + 1) * rgba->h / 32;
            colours.insert(
                *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4));
        }
    }
    SDL_FreeSurface(rgba);
    return colours.size();
}
