// Peer: the synthetic scene with SDL_RenderGeometry, one call per texture.
#include <SDL.h>

#include "peer_scene.h"

// Gathers the sprites into one vertex list and one index list per texture, rebuilt on the CPU each
// frame after the fixed 1/60 s step. The background is drawn first, then each texture's lists go
// out in a single call. Sprites therefore overlap by texture number first, and by list order only
// within one texture.
int main(int argc, char** argv) {
    const peer::Args a = peer::parse(argc, argv);
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* w = SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, a.width,
                                     a.height, SDL_WINDOW_SHOWN);
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) return 1;
    auto upload = [&](const std::vector<uint8_t>& px, int tw, int th) {
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tw, th);
        SDL_UpdateTexture(t, nullptr, px.data(), tw * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    };
    SDL_Texture* bg = upload(peer::background(a.width, a.height), a.width, a.height);
    SDL_Texture* tex[peer::kTextures];
    for (int i = 0; i < peer::kTextures; ++i) tex[i] = upload(peer::spriteImage(i), peer::kSide, peer::kSide);
    auto all = peer::sprites(a.width, a.height);
    std::vector<SDL_Vertex> v[peer::kTextures];
    std::vector<int> idx[peer::kTextures];
    peer::Pacer pacer(a.paced);
    for (long f = 0; f < a.frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        peer::step(all, 1.f / 60.f);
        for (int t = 0; t < peer::kTextures; ++t) {
            // Clearing keeps the vectors' capacity, so later frames can refill them without
            // allocating again.
            v[t].clear();
            idx[t].clear();
        }
        for (const auto& s : all) {
            // The geometry call takes no angle, so the corners are turned here, with degrees made
            // radians first. At 90 degrees c is 0 and sn is 1: corner (-h, -h) lands at (h, -h)
            // from the centre, a clockwise turn as y points down.
            const float c = std::cos(s.angle * float(M_PI) / 180.f),
                        sn = std::sin(s.angle * float(M_PI) / 180.f);
            const float h = peer::kSide / 2.f;
            const float corner[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
            const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            // Indices count from the start of this texture's list: its third sprite has base 8 and
            // adds 8, 9, 10, 8, 10, 11.
            const int base = int(v[s.texture].size());
            for (int k = 0; k < 4; ++k) {
                SDL_Vertex x;
                x.position = {s.x + corner[k][0] * c - corner[k][1] * sn,
                              s.y + corner[k][0] * sn + corner[k][1] * c};
                // Opaque white leaves the texture's own colours and alpha unchanged.
                x.color = {255, 255, 255, 255};
                x.tex_coord = {uv[k][0], uv[k][1]};
                v[s.texture].push_back(x);
            }
            for (int k : {0, 1, 2, 0, 2, 3}) idx[s.texture].push_back(base + k);
        }
        SDL_RenderClear(r);
        SDL_RenderCopy(r, bg, nullptr, nullptr);
        for (int t = 0; t < peer::kTextures; ++t)
            SDL_RenderGeometry(r, tex[t], v[t].data(), int(v[t].size()), idx[t].data(), int(idx[t].size()));
        SDL_RenderPresent(r);
        pacer.wait();
    }
    pacer.report("sdl-geometry");
    SDL_Quit();
    return 0;
}
