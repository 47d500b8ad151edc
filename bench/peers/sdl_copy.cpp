// Peer: the synthetic scene with plain SDL, one SDL_RenderCopyEx per sprite.
#include <SDL.h>

#include "peer_scene.h"

// Uploads the background and the sprite images once, then draws a.frames frames. Each frame moves
// the sprites by a fixed 1/60 s, whatever time really passed, so the motion depends on the frame
// count and not on speed. Sprites are drawn in list order over the background, and the pacer waits
// after each present and reports at the end.
int main(int argc, char** argv) {
    const peer::Args a = peer::parse(argc, argv);
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* w = SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, a.width,
                                     a.height, SDL_WINDOW_SHOWN);
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) return 1;
    auto upload = [&](const std::vector<uint8_t>& px, int tw, int th) {
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tw, th);
        // The pitch is in bytes: RGBA32 takes four per pixel, so a row 100 pixels wide is 400.
        SDL_UpdateTexture(t, nullptr, px.data(), tw * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    };
    SDL_Texture* bg = upload(peer::background(a.width, a.height), a.width, a.height);
    SDL_Texture* tex[peer::kTextures];
    for (int i = 0; i < peer::kTextures; ++i) tex[i] = upload(peer::spriteImage(i), peer::kSide, peer::kSide);
    auto all = peer::sprites(a.width, a.height);
    peer::Pacer pacer(a.paced);
    for (long f = 0; f < a.frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        peer::step(all, 1.f / 60.f);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, bg, nullptr, nullptr);
        for (const auto& s : all) {
            // s.x and s.y are the sprite's centre, while SDL wants the top left corner; the null
            // centre below then turns the sprite about that same point.
            const SDL_FRect d{s.x - peer::kSide / 2.f, s.y - peer::kSide / 2.f, float(peer::kSide),
                              float(peer::kSide)};
            SDL_RenderCopyExF(r, tex[s.texture], nullptr, &d, s.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
        pacer.wait();
    }
    pacer.report("sdl-copy");
    SDL_Quit();
    return 0;
}
