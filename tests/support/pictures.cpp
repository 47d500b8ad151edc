/*
 * Builds plain coloured sprites for the stage and counts the distinct colours sampled from a saved
 * picture.
 */
#include "support/pictures.h"

#include <set>

#include "engine/scene/sprite.h"

namespace support {

eng::Sprite* colouredBox(float x, float y, float w, float h, const eng::Color3B& color) {
    eng::Sprite* s = eng::Sprite::create();
    s->setTextureRect(eng::Rect(0, 0, w, h));
    s->setAnchorPoint(eng::Vec2::ZERO);
    s->setPosition(x, y);
    s->setColor(color);
    return s;
}

size_t coloursIn(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return 0;
    // A fixed layout of four bytes a pixel lets the loop read each pixel as one 32-bit value,
    // alpha included.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return 0;
    std::set<uint32_t> colours;
    for (int j = 0; j < 16; ++j) {
        for (int i = 0; i < 16; ++i) {
            // Samples the centres of the grid cells: at width 1080, i from 0 to 15 gives x from 33
            // to 1046.
            const int x = (2 * i + 1) * rgba->w / 32, y = (2 * j + 1) * rgba->h / 32;
            colours.insert(
                *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4));
        }
    }
    SDL_FreeSurface(rgba);
    return colours.size();
}

}  // namespace support
