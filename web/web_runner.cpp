#include "web/web_runner.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "analytics/analytics.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/console.h"
#include "engine/platform/file_utils.h"
#include "host/backends.h"
#include "host/input_mapper.h"
#include "host/session.h"
#include "kit/util/device.h"

namespace web {

namespace {

void say(const std::string& text) {
    std::fprintf(stderr, "gridiron: %s\n", text.c_str());
}

// Everything a running page holds. The browser calls back long after startWebGame returned, so it
// lives on the heap for the life of the page.
struct WebGame {
    host::Options options;
    SDL_Window* window = nullptr;
    host::Backends backends;
    std::unique_ptr<host::Session> session;
    std::unique_ptr<host::InputMapper> mapper;
    bool over = false;
};

WebGame* game = nullptr;

void frame() {
    if (!game || game->over) return;
    std::vector<host::InputEvent> live;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A page neither quits nor leaves fullscreen on its own: only game input counts.
        for (const auto& m : game->mapper->map(e))
            if (m.kind == host::MappedInput::Kind::Input) live.push_back(m.input);
    }
    if (game->options.demo) live.clear();
    game->session->frame(std::move(live));
    if (game->session->finished()) {
        // As the desktop exits: the background notification saves, storage.js writes it back.
        game->session->shutdown();
        game->over = true;
        emscripten_cancel_main_loop();
        eng::log("HOST :: Game over after %ld frames", game->session->frameCount());
    }
}

// The art quality the frame size asks for must be the one the page ships.
bool packageHasArtFor(const host::Options& options) {
    auto* director = eng::Director::getInstance();
    eng::GLView* view = eng::GLView::create("gridiron");
    view->setFrameSize(float(options.width), float(options.height));
    director->setOpenGLView(view);
    const std::string quality = vrk::getSearchPaths().front();
    std::error_code ec;
    if (std::filesystem::is_directory(kPackageFolder + quality, ec)) return true;
    say("this page carries no art of quality " + quality + " for the size " + std::to_string(options.width) +
        "x" + std::to_string(options.height) + "; pick a size whose short side is 321 to 768 pixels");
    return false;
}

}  // namespace

std::string unsupportedOption(const host::Options& o) {
    if (o.headless) return "--headless needs the desktop build";
    if (!o.dataDir.empty())
        return "--data-dir needs the desktop build: the page keeps its saves in the browser";
    if (!o.screenshot.empty() || o.screenshotEvery) return "--screenshot needs the desktop build";
    if (!o.replay.empty() || !o.record.empty()) return "--replay and --record need the desktop build";
    if (o.viewSkeleton) return "--view-skeleton needs the desktop build";
    if (o.help || o.version) return "--help and --version are for the desktop build";
    return "";
}

int startWebGame(const host::Options& options) {
    game = new WebGame();
    game->options = options;
    auto* files = eng::FileUtils::getInstance();
    files->setDefaultResourceRootPath(kPackageFolder);
    files->setWritablePath(kSaveFolder);
    eng::log("HOST :: Package %s, saves in %s (IndexedDB)", kPackageFolder, kSaveFolder);
    // The page sets it from ?analytics=URL.
    if (const char* url = std::getenv("GRIDIRON_ANALYTICS_URL")) analytics::setCollectorUrl(url);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        say(std::string("cannot start SDL: ") + SDL_GetError());
        return 1;
    }
    // The canvas has the frame's pixels; the page scales it to the window.
    game->window =
        SDL_CreateWindow("Gridiron Playbook", 0, 0, options.width, options.height, SDL_WINDOW_SHOWN);
    if (!game->window) {
        say(std::string("cannot open the canvas: ") + SDL_GetError());
        return 1;
    }
    if (!game->backends.install(game->window, options)) return 1;
    if (!packageHasArtFor(options)) return 1;

    game->session = std::make_unique<host::Session>(options);
    if (!game->session->prepare()) {
        say(game->session->error());
        return 1;
    }
    game->session->launch();
    game->mapper = std::make_unique<host::InputMapper>(float(options.width), float(options.height));
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(game->window, &w, &h);
        game->mapper->setWindowSize(w, h);
    }
    // 0 frames per second: on the browser's animation frames. The call returns; so does main.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}

}  // namespace web

// What the page and its tests ask of the game (storage.js, the browser test).
extern "C" {

EMSCRIPTEN_KEEPALIVE long gp_web_frames() {
    return web::game && web::game->session ? web::game->session->frameCount() : 0;
}

EMSCRIPTEN_KEEPALIVE int gp_web_over() {
    return web::game && web::game->over ? 1 : 0;
}

// The page was hidden (another tab, the phone's home screen, closing) or shown again. Hidden pages
// get no animation frames, so going to the background runs its frame at once: the game saves, and
// storage.js writes the save back, before the browser may end the page.
EMSCRIPTEN_KEEPALIVE void gp_web_visibility(int hidden) {
    if (!web::game || !web::game->session || web::game->over) return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(web::game->window);
    e.window.event = hidden ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&e);
    if (hidden) web::frame();
}
}
