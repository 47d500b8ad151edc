// A window that keeps the frame it shows redraws only what changed, and shows the very pixels a
// whole redraw shows. Real OpenGL: Mesa's software rasteriser behind SDL's offscreen video driver,
// so no display is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/render/sdl_renderer.h"
#include "engine/render/texture2d.h"
#include "support/stage.h"

using namespace eng;

namespace {

constexpr int kW = 270, kH = 480;

// Mesa's driver keeps allocations it never frees once SDL unloads it, reported then from a module no
// longer there: under the leak checker they are made unseen. Its rasteriser runs on this thread.
struct DriverAllocationsUnseen {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocationsUnseen() {
        __lsan_disable();
    }
    ~DriverAllocationsUnseen() {
        __lsan_enable();
    }
#endif
};

struct GlWindow {
    GlWindow(bool changesOnly, int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("LP_NUM_THREADS", "0", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("changes", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window) renderer = SdlRenderer::createForWindow(window, false);
        if (renderer) renderer->setLetterbox(true);
        SDL_RendererInfo info;
        if (renderer && SDL_GetRendererInfo(renderer->getSdlRenderer(), &info) == 0 &&
            std::strcmp(info.name, "opengl") == 0) {
            renderer->setRedrawChangesOnly(changesOnly);
            gl = true;
        }
    }
    ~GlWindow() {
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    bool gl = false;
};

// A soft disc, or a wide "ground" whose top rows are clear, middle rows opaque and bottom rows a
// mix: big enough to be drawn in bands of rows.
Texture2D* makeTexture(int kind) {
    const int w = kind == 3 ? kW : 32, h = kind == 3 ? 200 : 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            if (kind == 3) {
                p[0] = uint8_t(40 + y), p[1] = uint8_t(120 + x / 3), p[2] = 60;
                p[3] = y < 50 ? 0 : y < 150 ? 255 : uint8_t((x * 7 + y * 3) % 256);
            } else {
                const float d = std::hypot(x + 0.5f - 16.f, y + 0.5f - 16.f);
                p[0] = uint8_t(80 * kind + 60), p[1] = uint8_t(200 - 50 * kind), p[2] = uint8_t(x * 8);
                p[3] = uint8_t(255.f * std::fmax(0.f, std::fmin(1.f, (15.f - d) / 3.f)));
            }
        }
    Texture2D* t = Texture2D::createWithSurface(s, "");
    t->retain();
    return t;
}

struct Thing {
    int texture = -1;  // -1: a filled rectangle
    Vec2 centre;
    Size size;
    float angle = 0.f;  // degrees
    Color4B color{255, 255, 255, 255};
    BlendMode blend = BlendMode::Normal;
    bool clipped = false;
};

struct World {
    std::vector<Thing> things;
    Rect clip{40, 100, 150, 200};
    Color4B clear{20, 30, 60, 255};
};

void draw(SdlRenderer& r, const World& w, const std::vector<Texture2D*>& textures,
          std::vector<uint8_t>& shown) {
    r.beginFrame(Size(kW, kH), w.clear);
    bool clipped = false;
    for (const Thing& t : w.things) {
        if (t.clipped != clipped) {
            if (t.clipped)
                r.pushScissor(w.clip);
            else
                r.popScissor();
            clipped = t.clipped;
        }
        const float c = std::cos(t.angle * 3.14159265f / 180.f), s = std::sin(t.angle * 3.14159265f / 180.f);
        const float hw = t.size.width / 2, hh = t.size.height / 2;
        const Vec2 corner[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        Vec2 pos[4];
        for (int i = 0; i < 4; ++i)
            pos[i] = Vec2(t.centre.x + corner[i].x * c - corner[i].y * s,
                          t.centre.y + corner[i].x * s + corner[i].y * c);
        if (t.texture < 0) {
            FilledRect f;
            std::copy(pos, pos + 4, f.pos);
            f.color = t.color;
            f.blend = t.blend;
            r.drawFilledRect(f);
        } else {
            TexturedQuad q;
            q.texture = textures[size_t(t.texture)];
            std::copy(pos, pos + 4, q.pos);
            q.uv[0] = Vec2(0, 1), q.uv[1] = Vec2(1, 1), q.uv[2] = Vec2(1, 0), q.uv[3] = Vec2(0, 0);
            q.color = t.color;
            q.blend = t.blend;
            r.drawTexturedQuad(q);
        }
    }
    if (clipped) r.popScissor();
    r.captureNextWindowFrame([&](SDL_Surface* s) {
        shown.assign(static_cast<uint8_t*>(s->pixels), static_cast<uint8_t*>(s->pixels) + s->pitch * s->h);
    });
    r.endFrame();
}

Thing randomThing(std::mt19937& random) {
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    Thing t;
    t.texture = int(random() % 4) - 1;
    t.centre = Vec2(uniform(0, kW), uniform(0, kH));
    t.size = Size(uniform(8, 70), uniform(8, 70));
    if (random() % 4 == 0) t.angle = uniform(0, 360);
    t.color = Color4B(uint8_t(random()), uint8_t(random()), uint8_t(random()),
                      random() % 3 ? 255 : uint8_t(random()));
    if (random() % 8 == 0) t.blend = BlendMode::Additive;
    t.clipped = random() % 5 == 0;
    return t;
}

}  // namespace

// The frame in windows that fit it, that leave bars beside or under it, and that scale it down or up.
class SdlRendererChanges : public ::testing::TestWithParam<std::pair<int, int>> {};

INSTANTIATE_TEST_SUITE_P(Windows, SdlRendererChanges,
                         ::testing::Values(std::pair{kW, kH}, std::pair{300, 480}, std::pair{200, 400},
                                           std::pair{405, 760}));

TEST_P(SdlRendererChanges, AWindowRedrawingWhatChangedShowsWhatAWholeRedrawShows) {
    Stage stage{{float(kW), float(kH)}};
    [[maybe_unused]] DriverAllocationsUnseen unseen;
    const auto [width, height] = GetParam();
    auto changes = std::make_unique<GlWindow>(true, width, height);
    auto whole = std::make_unique<GlWindow>(false, width, height);
    if (!changes->gl || !whole->gl) GTEST_SKIP() << "no OpenGL behind SDL's offscreen driver here";
    // One set of images per window: a texture holds the uploaded copy of one renderer at a time.
    std::vector<Texture2D*> textures{makeTexture(0), makeTexture(1), makeTexture(2), makeTexture(3)};
    std::vector<Texture2D*> copies{makeTexture(0), makeTexture(1), makeTexture(2), makeTexture(3)};

    std::mt19937 random(11);
    World world;
    Thing ground;
    ground.texture = 3;
    ground.centre = Vec2(kW / 2.f, 100);
    ground.size = Size(kW, 200);
    world.things.push_back(ground);
    for (int i = 0; i < 40; ++i) world.things.push_back(randomThing(random));

    int partial = 0, unshown = 0;
    for (int frame = 0; frame < 90; ++frame) {
        // Each frame changes what a game's frame changes: a few things move or turn, one comes or
        // goes, a colour or the clip changes, an image is drawn anew; every tenth frame nothing.
        if (frame % 10 != 9) {
            for (int k = 0; k < 3; ++k) {
                Thing& t = world.things[1 + random() % (world.things.size() - 1)];
                t.centre += Vec2(float(int(random() % 7) - 3) * 0.37f, float(int(random() % 7) - 3) * 0.61f);
                if (random() % 3 == 0) t.angle += 2.5f;
            }
            switch (random() % 8) {
                case 0:
                    world.things.insert(world.things.begin() + long(1 + random() % world.things.size()),
                                        randomThing(random));
                    break;
                case 1:
                    if (world.things.size() > 10)
                        world.things.erase(world.things.begin() +
                                           long(1 + random() % (world.things.size() - 1)));
                    break;
                case 2:
                    world.things[1 + random() % (world.things.size() - 1)].color.a = uint8_t(random());
                    break;
                case 3:
                    world.clip.origin.x += 3.f;
                    break;
                case 4:
                    for (Texture2D* t : {textures[1], copies[1]}) {
                        static_cast<uint8_t*>(t->getSurface()->pixels)[(16 * 32 + 16) * 4] ^= 0xff;
                        t->markDirty();
                    }
                    break;
                case 5:
                    world.things[0].centre.y += 1.f;  // the banded ground moves
                    break;
                default:
                    break;
            }
        }
        std::vector<uint8_t> a, b;
        draw(*changes->renderer, world, textures, a);
        draw(*whole->renderer, world, copies, b);
        ASSERT_EQ(a.size(), b.size());
        ASSERT_TRUE(a == b) << "frame " << frame << " differs";
        const auto& stats = changes->renderer->lastFrameStats();
        partial += stats.pixelsRedrawn < (long long)width * height;
        unshown += !stats.presented;
    }
    EXPECT_EQ(changes->renderer->keptFrame(), SdlRenderer::KeptFrame::Kept);
    EXPECT_EQ(whole->renderer->keptFrame(), SdlRenderer::KeptFrame::Unknown);  // never asked
    EXPECT_GT(partial, 60);                                                    // most frames redrew a part
    EXPECT_GE(unshown, 8);  // the frames that changed nothing were not shown again
    EXPECT_EQ(whole->renderer->totals().pixelsRedrawn, 90LL * width * height);
    // Nothing is drawn in the bars: their pixels are the clear colour.
    std::vector<uint8_t> last;
    draw(*changes->renderer, world, textures, last);
    const size_t corner = 0, far = last.size() - 4;
    if (width * kH != height * kW) {
        for (size_t at : {corner, far})
            EXPECT_EQ(last[at] | last[at + 1] << 8 | last[at + 2] << 16, 20 | 30 << 8 | 60 << 16);
    }
    for (Texture2D* t : textures) t->release();
    for (Texture2D* t : copies) t->release();
}
