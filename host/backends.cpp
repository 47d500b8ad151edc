#include "host/backends.h"

#include <cstdio>

#include "engine/audio/audio_engine.h"
#include "engine/audio/sdl_audio_engine.h"
#include "engine/director/director.h"
#ifdef __EMSCRIPTEN__
#include "engine/net/fetch_http_client.h"
#else
#include "engine/net/curl_http_client.h"
#endif
#include "engine/net/http_client.h"
#include "engine/platform/console.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_renderer.h"
#include "gameplay/layer_background.h"
#include "host/frame_gate.h"
#include "host/raster_threads.h"
#include "host/savings.h"

namespace host {

Backends::~Backends() {
    uninstall();
}

bool Backends::install(SDL_Window* window, const Options& options) {
    window_ = window;
    std::unique_ptr<eng::SdlRenderer> renderer;
    const Savings savings = Savings::fromEnvironment();
    LayerBackground::setSkyHiddenBehindGround(savings.sky);
    if (window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (const int threads = chooseRasterThreads(w, h))
            eng::log("HOST :: LP_NUM_THREADS=%d for a %dx%d window (software OpenGL only; set it to choose)",
                     threads, w, h);
        // A display that reports no refresh rate (a virtual one) has no vertical blank to wait for:
        // SDL's vsync would then hold each present to a clock of its own, fighting the frame pacer.
        SDL_DisplayMode mode{};
        const bool vsync = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0;
        if (!vsync)
            eng::log("HOST :: The display reports no refresh rate: frames follow the clock, without vsync");
        renderer = eng::SdlRenderer::createForWindow(window, vsync);
        if (renderer) {
            renderer->setRowBands(savings.rows);
#ifdef __EMSCRIPTEN__
            // A browser clears the canvas once it has shown it.
            renderer->setRedrawChangesOnly(false);
#else
            renderer->setRedrawChangesOnly(savings.changes);
#endif
            // The frame keeps its shape in any window.
            renderer->setLetterbox(true);
        }
    } else {
        renderer = eng::SdlRenderer::createOffscreen(options.width, options.height);
    }
    if (!renderer) {
        std::fprintf(stderr, "gridiron: cannot start drawing (%s)\n", SDL_GetError());
        return false;
    }
    renderer_ = renderer.get();
    if (window && options.fps >= 60) {
        eng::Director::getInstance()->setRenderer(std::move(renderer));
    } else {
        auto gate = std::make_unique<FrameGate>(std::move(renderer));
        gate_ = gate.get();
        eng::Director::getInstance()->setRenderer(std::move(gate));
    }
#ifdef __EMSCRIPTEN__
    eng::HttpClient::setInstance(std::make_unique<eng::FetchHttpClient>());
#else
    eng::HttpClient::setInstance(std::make_unique<eng::CurlHttpClient>());
#endif
    // Headless runs stay silent (the engine's default): no window, no sound.
    if (window) eng::AudioEngine::setInstance(std::make_unique<eng::SdlAudioEngine>());
    installed_ = true;
    return true;
}

bool Backends::saveFrame(const std::string& path) {
    // Gives false before install, after uninstall, or when the renderer has no surface to read
    // from.
    return renderer_ && renderer_->getSurface() && renderer_->saveFrame(path);
}

void Backends::windowEvent(Uint8 event) {
    if (!renderer_ || !window_) return;
    switch (event) {
        // Shown or uncovered: the screen lacks what the window showed, the back buffer still holds
        // it (a first frame is drawn whole anyway).
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            renderer_->windowChanged(false);
            break;
        // The buffers may have been dropped or remade: drawn whole again.
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            renderer_->windowChanged(true);
            break;
        default:
            break;
    }
}

void Backends::saveNextWindowFrame(const std::string& path) {
    if (renderer_ && window_) renderer_->saveNextWindowFrame(path);
}

double Backends::redrawnShare() const {
    if (!renderer_) return 0.0;
    const auto& t = renderer_->totals();
    const double frame = double(t.frameWidth) * double(t.frameHeight);
    return t.frames && frame > 0 ? double(t.pixelsRedrawn) / (frame * double(t.frames)) : 0.0;
}

void Backends::setDrawNextFrame(bool draw) {
    // There is no gate when a window is used, so the request is then ignored.
    if (gate_) gate_->setOpen(draw);
}

void Backends::uninstall() {
    // Makes a second call harmless, for instance the destructor's after an explicit uninstall.
    if (!installed_) return;
    installed_ = false;
    // Cleared before the director lets go of the renderer, so neither pointer is left dangling.
    renderer_ = nullptr;
    gate_ = nullptr;
    eng::Director::getInstance()->setRenderer(nullptr);
    eng::AudioEngine::setInstance(nullptr);
    eng::HttpClient::setInstance(nullptr);
}

}  // namespace host
