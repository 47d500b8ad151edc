// The window target on SDL's dummy video driver: the frame is stretched over the window, and a
// host's logical size (letterboxing) is not applied twice.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/sdl_renderer.h"
#include "support/stage.h"

using namespace eng;

namespace {

struct Window {
    Window(int w, int h) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (ok) window = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    }
    ~Window() {
        if (window) SDL_DestroyWindow(window);
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ok = false;
    SDL_Window* window = nullptr;
};

// Draws a red square at world (100..200, 100..200) of a 400 x 800 frame and reads the whole output
// before it is presented.
Color4B drawAndRead(SdlRenderer& r, int outX, int outY) {
    r.beginFrame(Size(400, 800), Color4B::BLACK);
    FilledRect rect;
    rect.pos[0] = Vec2(100, 100), rect.pos[1] = Vec2(200, 100), rect.pos[2] = Vec2(200, 200),
    rect.pos[3] = Vec2(100, 200);
    rect.color = Color4B(255, 0, 0, 255);
    r.drawFilledRect(rect);
    r.render();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r.getSdlRenderer(), &w, &h);
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    SDL_RenderReadPixels(r.getSdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4);
    r.endFrame();
    const uint8_t* p = px.data() + (size_t(outY) * size_t(w) + size_t(outX)) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace

TEST(SdlRendererWindow, FrameIsStretchedOverTheWindowOnce) {
    Stage stage{{400, 800}};  // captures the log
    Window win(200, 400);
    ASSERT_TRUE(win.window) << SDL_GetError();
    auto r = SdlRenderer::createForWindow(win.window, false);
    ASSERT_TRUE(r);
    // Half scale: world (150, 150) is output (75, 400 - 75).
    EXPECT_EQ(drawAndRead(*r, 75, 325).r, 255);
    EXPECT_EQ(drawAndRead(*r, 40, 325).r, 0);
    // With the host's logical size the same world point lands on the same output pixel.
    SDL_RenderSetLogicalSize(r->getSdlRenderer(), 400, 800);
    EXPECT_EQ(drawAndRead(*r, 75, 325).r, 255);
    EXPECT_EQ(drawAndRead(*r, 40, 325).r, 0);
    EXPECT_EQ(drawAndRead(*r, 110, 325).r, 0);
    EXPECT_TRUE(stage.log().empty());
}

TEST(SdlRendererWindow, NoWindowIsARefusalNotACrash) {
    Stage stage{{100, 100}};
    EXPECT_FALSE(SdlRenderer::createForWindow(nullptr));
    EXPECT_FALSE(SdlRenderer::createOffscreen(0, 10));
    EXPECT_EQ(stage.log().size(), 2u);
}
