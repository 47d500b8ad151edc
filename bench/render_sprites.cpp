// 500 sprites over 4 textures drawn to the off-screen software surface at 540 x 960, once through
// the scene graph and our renderer (a whole director frame) and once as SDL drawing the very same
// quads itself, one geometry call per texture: the backend's own limit. Target: our frame costs
// at most 1.15 x the direct one. The ratio is printed after the run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/random.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace {

const int kWidth = 540, kHeight = 960, kSprites = 500, kTextures = 4;

// Each benchmark leaves its mean here for main, which prints the ratio. Zero means that benchmark
// did not run.
double gOurs = 0.0, gDirect = 0.0;  // seconds per frame

// Builds a 48 x 48 texture with a 24 x 24 centre of another colour. The result is retained, so the
// caller owes one release; Field pays it in its destructor.
eng::Texture2D* makeTexture(int i) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 48, 48, 32, SDL_PIXELFORMAT_RGBA32);
    // On a little-endian machine RGBA32 has alpha in the top byte, so the first three colours are
    // opaque and the fourth, at 0x80, is about half transparent. The index must stay below
    // kTextures.
    const Uint32 colors[kTextures] = {0xff3e4fffu, 0xff51ff29u, 0xffd8ffffu, 0x8034ff02u};
    SDL_FillRect(s, nullptr, colors[i]);
    SDL_Rect hole{12, 12, 24, 24};
    SDL_FillRect(s, &hole, 0x40ffffffu);  // some translucency to blend
    eng::Texture2D* t = eng::Texture2D::createWithSurface(s, "");
    t->retain();
    return t;
}

// One scene built the same way for both runs: sprites grouped by texture, random place, turn, size.
struct Field {
    // The fixed seed, with the random calls in the same order, gives both benchmarks an identical
    // layout. Adding or reordering a random call changes the picture for both alike.
    Field() {
        eng::setRandomSeed(7);
        eng::Director* d = eng::Director::getInstance();
        d->reset();
        if (!d->getOpenGLView()) d->setOpenGLView(eng::GLView::create("bench"));
        d->getOpenGLView()->setFrameSize(kWidth, kHeight);
        for (int i = 0; i < kTextures; ++i) textures.push_back(makeTexture(i));
        scene = eng::Scene::create();
        for (int i = 0; i < kSprites; ++i) {
            // Maps consecutive runs of 125 sprites to one texture: sprite 124 gives 496 / 500 = 0
            // and sprite 125 gives 500 / 500 = 1. BM_DirectSdl repeats this formula to choose its
            // batch, so the two must change together.
            eng::Sprite* s = eng::Sprite::createWithTexture(textures[i * kTextures / kSprites]);
            s->setPosition(eng::random(0.f, float(kWidth)), eng::random(0.f, float(kHeight)));
            s->setRotation(eng::random(0.f, 360.f));
            s->setScale(eng::random(0.6f, 1.4f));
            s->setOpacity(uint8_t(eng::random(160, 255)));
            scene->addChild(s);
            sprites.push_back(s);
        }
        d->runWithScene(scene);
    }
    // The director is reset before the references taken in makeTexture are given up, so the scene
    // is let go ahead of its textures.
    ~Field() {
        eng::Director::getInstance()->reset();
        for (auto* t : textures) t->release();
    }
    std::vector<eng::Texture2D*> textures;
    // Plain pointers with no reference of their own, usable only while the scene keeps its
    // children.
    std::vector<eng::Sprite*> sprites;
    eng::Scene* scene = nullptr;
};

void BM_OurFrame(benchmark::State& state) {
    Field field;
    auto owned = eng::SdlRenderer::createOffscreen(kWidth, kHeight);
    // Ownership moves to the director below, so this pointer is kept for reading the statistics
    // and must not be used after the director drops the renderer.
    eng::SdlRenderer* r = owned.get();
    eng::Director* d = eng::Director::getInstance();
    d->setRenderer(std::move(owned));
    d->mainLoop(1.f / 60.f);  // uploads the textures once
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) d->mainLoop(1.f / 60.f);
    // The library may call the function several times with growing iteration counts. Each call
    // overwrites the mean, so the last run is the one main sees.
    gOurs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
            double(state.iterations());
    state.counters["batches"] = r->lastFrameStats().batches;
}

void BM_DirectSdl(benchmark::State& state) {
    Field field;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    // Vertex data for one texture: two floats per vertex in xy and in uv and one entry in colors,
    // all in step, with six indices per sprite.
    struct Batch {
        SDL_Texture* texture = nullptr;
        std::vector<float> xy, uv;
        std::vector<SDL_Color> colors;
        std::vector<int> indices;
    };
    std::vector<Batch> batches(kTextures);
    for (int t = 0; t < kTextures; ++t) {
        SDL_Surface* s = field.textures[t]->getSurface();
        batches[t].texture =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
        SDL_UpdateTexture(batches[t].texture, nullptr, s->pixels, s->pitch);
        SDL_SetTextureBlendMode(batches[t].texture, SDL_BLENDMODE_BLEND);
    }
    // The same corners the scene produces, computed once up front.
    for (int i = 0; i < kSprites; ++i) {
        eng::Sprite* s = field.sprites[i];
        Batch& b = batches[i * kTextures / kSprites];
        // The sprites are direct children of the scene, so the transform to the parent is enough
        // to place them.
        eng::AffineTransform m = s->getNodeToParentTransform();
        float w = s->getContentSize().width, h = s->getContentSize().height;
        const eng::Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        // Corners run counter-clockwise from the bottom left with y up, while texture rows run
        // downwards, so the bottom corners take v = 1.
        const float uv[8] = {0, 1, 1, 1, 1, 0, 0, 0};
        int base = int(b.xy.size() / 2);
        for (int k = 0; k < 4; ++k) {
            eng::Vec2 p = m.apply(corners[k]);
            b.xy.push_back(p.x);
            // Turns the engine's upward y into SDL's downward y: 100 becomes 860.
            b.xy.push_back(float(kHeight) - p.y);
            b.uv.push_back(uv[2 * k]);
            b.uv.push_back(uv[2 * k + 1]);
            b.colors.push_back(SDL_Color{255, 255, 255, s->getOpacity()});
        }
        // Two triangles share the edge between corners 1 and 3. The second sprite of a batch has
        // base 4 and adds 4, 5, 7, 5, 6, 7; a full batch holds 500 vertices and 750 indices.
        for (int k : {0, 1, 3, 1, 2, 3}) b.indices.push_back(base + k);
    }
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (Batch& b : batches)
            SDL_RenderGeometryRaw(r, b.texture, b.xy.data(), 2 * sizeof(float), b.colors.data(),
                                  sizeof(SDL_Color), b.uv.data(), 2 * sizeof(float), int(b.xy.size() / 2),
                                  b.indices.data(), int(b.indices.size()), sizeof(int));
        // SDL may queue draw commands, so the flush makes the drawing happen inside the timed
        // loop.
        SDL_RenderFlush(r);
    }
    gDirect = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
              double(state.iterations());
    // Destroying the renderer also frees its textures. The surface goes last because the software
    // renderer draws into it.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

BENCHMARK(BM_DirectSdl)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OurFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

// A main of its own, because the ratio can be worked out only after both benchmarks have finished.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // If a command-line filter leaves one benchmark out, its mean stays zero and no ratio is
    // printed, which also avoids dividing by zero.
    if (gOurs > 0.0 && gDirect > 0.0)
        std::printf("our frame / direct SDL = %.3f (target at most 1.15)\n", gOurs / gDirect);
    return 0;
}
