// Peer: the synthetic scene through our engine, as the game draws: a scene of sprites, the
// director's frame and the SDL window renderer. Built by CMake (it links the engine); the other
// peers are built by bench/window_cost.sh.
#include <SDL.h>

#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "peer_scene.h"

namespace {

// Copies packed RGBA bytes into an SDL surface, makes an engine texture from it and returns it
// with an extra reference taken.
eng::Texture2D* texture(const std::vector<uint8_t>& px, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // Goes row by row because the surface's pitch may exceed w * 4, while the source has no
    // padding: row 2 of a 64-pixel image starts at byte 512.
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &px[size_t(y) * w * 4], size_t(w) * 4);
    eng::Texture2D* t = eng::Texture2D::createWithSurface(s, "");
    t->retain();
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const peer::Args a = peer::parse(argc, argv);
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* w = SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, a.width,
                                     a.height, SDL_WINDOW_SHOWN);
    auto renderer = eng::SdlRenderer::createForWindow(w, true);
    if (!renderer) return 1;
    eng::Director* d = eng::Director::getInstance();
    d->setOpenGLView(eng::GLView::create("peer"));
    d->getOpenGLView()->setFrameSize(float(a.width), float(a.height));
    d->setRenderer(std::move(renderer));

    eng::Scene* scene = eng::Scene::create();
    eng::Sprite* bg =
        eng::Sprite::createWithTexture(texture(peer::background(a.width, a.height), a.width, a.height));
    bg->setPosition(a.width / 2.f, a.height / 2.f);
    scene->addChild(bg);
    eng::Texture2D* tex[peer::kTextures];
    for (int i = 0; i < peer::kTextures; ++i)
        tex[i] = texture(peer::spriteImage(i), peer::kSide, peer::kSide);
    auto all = peer::sprites(a.width, a.height);
    std::vector<eng::Sprite*> nodes;
    // Keeps nodes in the order of all, since the frame loop pairs them by index.
    for (const auto& s : all) {
        eng::Sprite* n = eng::Sprite::createWithTexture(tex[s.texture]);
        // At height 960, a sprite 100 pixels from the top lands at y = 860.
        n->setPosition(s.x, float(a.height) - s.y);  // the engine's y runs up
        scene->addChild(n);
        nodes.push_back(n);
    }
    d->runWithScene(scene);
    // Made after the scene is built, because its deadline and CPU count start at construction and
    // setup must stay out of the report.
    peer::Pacer pacer(a.paced);
    for (long f = 0; f < a.frames; ++f) {
        SDL_Event e;
        // Empties the queue and ignores what it holds, a quit request included, so the run ends
        // only after a.frames frames.
        while (SDL_PollEvent(&e)) {
        }
        peer::step(all, 1.f / 60.f);
        for (size_t i = 0; i < all.size(); ++i) nodes[i]->setRotation(all[i].angle);
        d->mainLoop(1.f / 60.f);
        pacer.wait();
    }
    pacer.report("ours");
    // The director took over the renderer, so it is reset while SDL is still up.
    d->reset();
    SDL_Quit();
    return 0;
}
