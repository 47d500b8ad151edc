#include "host/desktop.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "analytics/analytics.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/console.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/write_failures.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/scene.h"
#include "host/backends.h"
#include "host/data_lock.h"
#include "host/frame_gate.h"
#include "host/frame_pacer.h"
#include "host/input_mapper.h"
#include "host/savings.h"
#include "host/session.h"
#include "host/skeleton_viewer.h"
#include "host/write_failures.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// Matches StartupWMClass in gridiron-playbook.desktop.
constexpr const char* kWindowClass = "gridiron-playbook";

void say(const std::string& text) {
    std::fprintf(stderr, "gridiron: %s\n", text.c_str());
}

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// The installed layout first (next to the executable), then the build tree this binary came from.
std::string findPackage() {
    std::vector<std::string> candidates;
    if (char* base = SDL_GetBasePath()) {
        candidates.push_back(withSlash(std::string(base) + GP_INSTALL_PACKAGE_REL));
        SDL_free(base);
    }
    candidates.push_back(withSlash(GP_BUILD_PACKAGE_DIR));
    for (const auto& c : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(c + "files/config.json", ec))
            return fs::weakly_canonical(c, ec).string() + "/";
        // An installed package that is there but damaged is this game's own: another one (the build
        // tree's, perhaps of another version) must not stand in for it unannounced.
        if (fs::is_directory(c, ec)) {
            say("the game's package in " + fs::weakly_canonical(c, ec).string() +
                " is incomplete (no files/config.json); reinstall the game");
            return "";
        }
    }
    std::string list;
    for (const auto& c : candidates) list += "\n  " + c;
    say("cannot find the game's package; looked in:" + list);
    return "";
}

bool makeFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (!fs::is_directory(path, ec)) {
        say("cannot create the folder " + path);
        return false;
    }
    return true;
}

// The frame size, scaled down to fit the display's usable area when it is larger.
void initialWindowSize(const Options& o, int& w, int& h) {
    w = o.width;
    h = o.height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const double scale = std::min({1.0, 0.95 * usable.w / o.width, 0.95 * usable.h / o.height});
    w = std::max(1, int(o.width * scale));
    h = std::max(1, int(o.height * scale));
}

// A window's pixels are not ours to read back, and a headless run draws only the frames it was
// told to: draw the running scene again into an off-screen texture of the frame size and write that.
bool redrawFrame(const std::string& path) {
    auto* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    eng::GLView* view = director->getOpenGLView();
    if (!scene || !view) return false;
    const eng::Size size = view->getFrameSize();
    eng::RenderTexture* texture = eng::RenderTexture::create(int(size.width), int(size.height));
    if (!texture) return false;
    texture->beginWithClear(0.f, 0.f, 0.f, 1.f);
    scene->visit();
    texture->end();
    return texture->saveToFile(path, eng::ImageFormat::PNG, false);
}

// Absolute (relative names are the player's current folder, not the save folder), with its folder.
std::string screenshotPath(const std::string& path) {
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    if (full.has_parent_path()) fs::create_directories(full.parent_path(), ec);
    return full.string();
}

// A screenshot written and whole, or the failure noted.
bool checkedScreenshot(bool written, const std::string& path, WriteFailures& failures) {
    if (written && isCompletePng(path)) return true;
    failures.note(WriteFailures::Kind::Screenshot, "the screenshot " + path);
    return false;
}

// The demo's own temporary folder (its screenshots, and its saves unless --data-dir names others),
// removed however the run ends unless the player asked to keep it: a demo a minute must not fill
// the temporary folder.
class DemoFolder {
  public:
    ~DemoFolder() {
        std::error_code ec;
        if (!path_.empty() && !keep_) fs::remove_all(path_, ec);
    }
    bool make(bool keep) {
        keep_ = keep;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/gridiron-demo-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) return false;
        path_ = withSlash(buffer.data());
        return true;
    }
    const std::string& path() const { return path_; }
    // What happens to the folder at exit, for the player.
    std::string fate() const {
        return keep_ ? "kept (--keep-demo)" : "removed at exit (--keep-demo keeps it)";
    }

  private:
    std::string path_;
    bool keep_ = false;
};

// The lower layers' failed writes reach the run's failures while it lasts.
class WriteFailureWatch {
  public:
    explicit WriteFailureWatch(WriteFailures& failures) {
        eng::setWriteFailureListener([&failures](const eng::WriteFailure& f) { failures.reported(f); });
    }
    ~WriteFailureWatch() { eng::setWriteFailureListener(nullptr); }
    WriteFailureWatch(const WriteFailureWatch&) = delete;
    WriteFailureWatch& operator=(const WriteFailureWatch&) = delete;
};

// A headless run that nothing ends by itself: say once how to stop it and where its pictures go.
void sayHowToStop(const Options& o) {
    std::string shots;
    if (!o.screenshot.empty())
        shots = "the last frame goes to " + screenshotPath(o.screenshot) + " at the end";
    if (o.screenshotEvery > 0) {
        shots += std::string(shots.empty() ? "" : ", and ") + "a PNG every " +
                 std::to_string(o.screenshotEvery) + " frames (the first " +
                 numberedScreenshot(screenshotPath(everyScreenshotBase(o)), o.screenshotEvery) + ")";
    }
    if (shots.empty()) shots = "no screenshots are written (--screenshot FILE writes the last frame)";
    std::printf(
        "gridiron: running headless with no end (no --frames, --replay or --demo); Ctrl-C or "
        "'kill %d' saves and stops it; %s\n",
        int(getpid()), shots.c_str());
    std::fflush(stdout);
}

class Window {
  public:
    ~Window() {
        for (auto& c : controllers_) SDL_GameControllerClose(c.second);
        if (window_) SDL_DestroyWindow(window_);
    }
    bool open(const Options& o) {
        int w, h;
        initialWindowSize(o, w, h);
        window_ = SDL_CreateWindow("Gridiron Playbook", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (!window_) say(std::string("cannot open a window: ") + SDL_GetError());
        return window_ != nullptr;
    }
    SDL_Window* get() const { return window_; }
    bool isFullscreen() const { return SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP; }
    void setFullscreen(bool full) {
        SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }
    void controllerEvent(const SDL_Event& e) {
        if (e.type == SDL_CONTROLLERDEVICEADDED) {
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
            }
        } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
            auto it = controllers_.find(e.cdevice.which);
            if (it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
        }
    }

  private:
    SDL_Window* window_ = nullptr;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

// The game itself: the session, fed each frame with the window's input (none headless or while a
// replay or the demo plays), until it ends or the player closes the window.
int runGame(const Options& options, Window* window, Backends& backends,
            const std::function<bool(const std::string&)>& save, const std::string& demoFolder,
            WriteFailures& failures) {
    const bool windowed = window != nullptr;
    Session session(options);
    if (!session.prepare()) {
        say(session.error());
        return 1;
    }
    session.setScreenshot(save);
    session.setDemoFolder(demoFolder);
    session.launch();
    InputMapper mapper(float(options.width), float(options.height));
    if (windowed) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window->get(), &w, &h);
        mapper.setWindowSize(w, h);
    }
    FramePacer pacer(1.0 / 60);
    // Measuring and tests: the window's own pixels of the last frame of a run that has one.
    const char* windowShot = std::getenv("GRIDIRON_WINDOW_SHOT");
    bool quit = false;
    // Frames follow the clock in a window, and headless when nothing would ever end the run.
    const bool paced = windowed || (!options.frames && options.replay.empty() && !options.demo);
    if (!windowed && paced) sayHowToStop(options);
    auto checkRecord = [&] {
        if (session.recordFailed())
            failures.note(WriteFailures::Kind::Record, "the record file " + options.record);
    };
    while (!quit && !session.finished()) {
        std::vector<InputEvent> live;
        if (windowed) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                window->controllerEvent(e);
                if (e.type == SDL_WINDOWEVENT) backends.windowEvent(e.window.event);
                mapper.setFullscreen(window->isFullscreen());
                for (const auto& m : mapper.map(e)) {
                    if (m.kind == MappedInput::Kind::Quit) quit = true;
                    if (m.kind == MappedInput::Kind::ToggleFullscreen) window->toggleFullscreen();
                    if (m.kind == MappedInput::Kind::LeaveFullscreen) window->setFullscreen(false);
                    if (m.kind == MappedInput::Kind::Input) live.push_back(m.input);
                }
            }
            // A replay or the demo drives the game alone; the window only watches.
            if (!options.replay.empty() || options.demo) live.clear();
        } else {
            // Ctrl-C or a kill arrives as SDL's quit event: exit normally, so the game saves.
            SDL_PumpEvents();
            SDL_Event e;
            if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) quit = true;
        }
        if (quit) break;
        backends.setDrawNextFrame(windowed ? FrameGate::drawsFrame(session.frameCount(), options.fps)
                                           : session.screenshotsNextFrame());
        if (windowed && windowShot && session.lastFrameNext()) backends.saveNextWindowFrame(windowShot);
        session.frame(std::move(live));
        checkRecord();
        failures.poll();
        if (paced) pacer.wait();
    }
    if (windowed)
        eng::log(
            "HOST :: %ld frames (%d drawn a second), %ld late, %.2f ms of CPU each, %.1f%% of the pixels "
            "redrawn",
            pacer.frames(), options.fps, pacer.late(),
            pacer.frames() ? 1000.0 * pacer.cpuSeconds() / double(pacer.frames()) : 0.0,
            100.0 * backends.redrawnShare());
    // Ended by the player (window closed, Ctrl-C) rather than by --frames or the replay: the frame
    // on screen is the last one, and it was asked for.
    if (quit && !options.screenshot.empty()) {
        const std::string full = screenshotPath(options.screenshot);
        if (checkedScreenshot(redrawFrame(full), full, failures)) {
            eng::log("HOST :: Screenshot written to %s", options.screenshot.c_str());
        }
    }
    checkRecord();
    // The exit saves too.
    session.shutdown();
    failures.poll();
    return 0;
}

}  // namespace

int runDesktop(const Options& input) {
    Options options = input;
    const bool windowed = !options.headless;
    if (!options.replay.empty()) {
        // Before the window and the renderer exist: the recording may name their size. A file that
        // is not a readable replay is bad input, as a bad option is.
        std::string text;
        const ReplayParse parsed = loadReplay(options.replay, &text);
        if (!parsed.ok()) {
            say(parsed.error);
            return 2;
        }
        adoptReplayHeader(options, text);
    }

    const std::string package = findPackage();
    if (package.empty()) return 1;

    // A script must learn that files it asked for are missing; a player at a window has the console.
    WriteFailures failures(options.headless || options.frames.has_value());
    WriteFailureWatch watch(failures);

    DemoFolder demo;
    if (options.demo) {
        if (!demo.make(options.keepDemo)) {
            say("cannot create a folder for the demo's screenshots");
            return 1;
        }
        // The demo player must not touch the player's own saves.
        if (options.dataDir.empty()) options.dataDir = demo.path() + "data/";
        std::printf("gridiron: demo screenshots go to %s, %s\n", demo.path().c_str(), demo.fate().c_str());
        std::fflush(stdout);
    }
    // The skeleton viewer is a tool: it keeps out of the player's saves.
    std::string data;
    DataFolderLock lock;  // held until the process ends
    if (!options.viewSkeleton || !options.dataDir.empty()) {
        data = options.dataDir.empty() ? defaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                                       : withSlash(fs::absolute(options.dataDir).string());
        if (data.empty()) {
            say("no folder for the saves: set HOME or XDG_DATA_HOME, or pass --data-dir DIR");
            return 1;
        }
        if (!makeFolder(data)) return 1;
        if (!lock.acquire(data)) {
            say(lock.error());
            return 1;
        }
        if (!lock.warning().empty()) say(lock.warning());
    }

    // The window's class is the desktop entry's StartupWMClass, so a task bar shows the game's own
    // name and icon for it (SDL would take the executable's name). SDL reads these from the
    // environment only; a value already there wins.
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    Uint32 subsystems = SDL_INIT_EVENTS;
    if (windowed) subsystems |= SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
    if (SDL_Init(subsystems) != 0) {
        say(std::string("no display available (") + SDL_GetError() +
            "); run with --headless to draw off screen");
        return windowed ? kExitNoDisplay : 1;
    }
    if (windowed && !std::getenv("SDL_VIDEODRIVER")) {
        // With no display SDL falls back to drivers that show nothing; asking for them is fine.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
            say("no display available; run with --headless to draw off screen");
            SDL_Quit();
            return kExitNoDisplay;
        }
    }

    auto* files = eng::FileUtils::getInstance();
    files->setDefaultResourceRootPath(package);
    if (!data.empty()) files->setWritablePath(data);
    if (data.empty()) {
        eng::log("HOST :: Package %s", package.c_str());  // the skeleton viewer saves nothing
    } else {
        eng::log("HOST :: Package %s, saves in %s", package.c_str(), data.c_str());
    }

    if (const char* url = std::getenv("GRIDIRON_ANALYTICS_URL")) analytics::setCollectorUrl(url);

    Window window;
    if (windowed && !window.open(options)) {
        SDL_Quit();
        return 1;
    }
    if (windowed && Savings::fromEnvironment().art) {
        SDL_GetWindowSize(window.get(), &options.shownWidth, &options.shownHeight);
        if (options.shownWidth >= options.width) options.shownWidth = options.shownHeight = 0;
    }
    Backends backends;
    if (!backends.install(windowed ? window.get() : nullptr, options)) {
        SDL_Quit();
        return 1;
    }

    auto save = [&](const std::string& path) {
        const std::string full = screenshotPath(path);
        return checkedScreenshot(windowed ? redrawFrame(full) : backends.saveFrame(full), full, failures);
    };
    int status = 0;
    if (options.viewSkeleton) {
        auto pump = [&]() {
            if (!windowed) return true;
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) return false;
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) {
                    // As in the game: Escape leaves fullscreen first.
                    if (!window.isFullscreen()) return false;
                    window.setFullscreen(false);
                }
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) window.toggleFullscreen();
            }
            return true;
        };
        status = runSkeletonViewer(options, pump, save);
    } else {
        status = runGame(options, windowed ? &window : nullptr, backends, save, demo.path(), failures);
        if (options.demo)
            std::printf("gridiron: demo over; its folder %s is %s\n", demo.path().c_str(),
                        options.keepDemo ? "kept" : "removed");
    }
    eng::Director::getInstance()->reset();
    backends.uninstall();
    SDL_Quit();
    failures.poll();
    if (status == 0 && failures.failRun()) status = 1;
    return status;
}

}  // namespace host
