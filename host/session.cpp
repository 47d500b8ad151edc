#include "host/session.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <sstream>

#include "app/game_application.h"
#include "data/data_external_user.h"
#include "engine/core/rect.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/events/event.h"
#include "engine/platform/console.h"
#include "engine/platform/random.h"
#include "engine/platform/write_failures.h"
#include "engine/scene/scene.h"
#include "fieldgoal/scene_bonus.h"
#include "gameplay/object_football.h"
#include "host/main_mode_demo.h"
#include "kit/store/user_data.h"
#include "screenkit/scene_flow.h"

namespace host {

namespace {

// A headless replay runs this long past its last event, so the last kick can land.
constexpr long kReplayTail = 120;

// The hold that sends the held ball through the middle of the goal's scoring window, when the
// running scene is a field-goal game with a ball at the kicker's foot.
std::optional<long> aimAtGoal() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    auto* game = screenkit::contentOf<SceneBonus>(scene);
    if (!game || !game->getCurrentBall()) return std::nullopt;
    const eng::Node* ball = game->getCurrentBall();
    const eng::Vec2 from = ball->getParent()->convertToWorldSpace(ball->getPosition());
    const eng::Rect window = game->getScoringWindow();
    return aimHold(from.x, from.y, window.getMidX(), window.getMidY(), game->getContentSize().height);
}

}  // namespace

std::string everyScreenshotBase(const Options& options) {
    return options.screenshot.empty() ? "frame.png" : options.screenshot;
}

void adoptReplayHeader(Options& options, const std::string& replayText) {
    const ReplayHeader header = replayHeader(replayText);
    // An explicit seed wins. If the header names none either, the option stays empty and prepare
    // draws a random one.
    if (!options.seed) options.seed = header.seed;
    constexpr int kMaxSide = 16384;
    // Same limit as --size. Width and height are taken together or not at all, so a header of
    // 20000x100 changes neither.
    if (!options.sizeGiven && header.width && header.height && *header.width <= kMaxSide &&
        *header.height <= kMaxSide) {
        options.width = *header.width;
        options.height = *header.height;
    }
    const auto& scenes = startScenes();
    // An unnamed scene is an empty string, which is not in the list, so the default remains.
    if (!options.startGiven && std::find(scenes.begin(), scenes.end(), header.start) != scenes.end()) {
        options.start = header.start;
    }
}

Session::Session(const Options& options) : options_(options) {}

Session::~Session() {
    shutdown();
}

bool Session::prepare() {
    if (!options_.replay.empty()) {
        std::string text;
        ReplayParse parsed = loadReplay(options_.replay, &text);
        if (!parsed.ok()) {
            error_ = parsed.error;
            return false;
        }
        replay_ = std::move(parsed.events);
        adoptReplayHeader(options_, text);
        replayEnd_ = (replay_.empty() ? 0 : frameForTime(replay_.back().time)) + kReplayTail;
    }
    // A game nobody asked to repeat plays differently each time; the recording keeps its seed.
    seed_ = options_.seed ? *options_.seed : std::random_device{}();
    if (!options_.record.empty()) {
        recordFile_.open(options_.record, std::ios::binary | std::ios::trunc);
        if (!recordFile_) {
            error_ = "cannot write the record file " + options_.record;
            return false;
        }
        recordFile_ << "# Gridiron Playbook replay: TIME down|move|up ID X Y, TIME key CODE, "
                       "TIME background|foreground\n";
        recordFile_ << "# size " << options_.width << "x" << options_.height << ", seed " << seed_
                    << ", start " << options_.start << "\n";
        recordFile_.flush();
        checkRecordFile();
    }
    if (options_.demo) {
        demo_ = std::make_unique<DemoPlayer>(options_.width, options_.height);
        demo_->setAim([]() { return aimAtGoal(); });
        demo_->setMove([]() { return mainModeMove(); });
    }
    return true;
}

void Session::launch() {
    eng::setRandomSeed(seed_);
    GameApplication* app = GameApplication::initialize();
    app->initGLContextAttrs();
    auto* director = eng::Director::getInstance();
    if (!director->getOpenGLView()) {
        // The desktop's view exists before the launch, as a device's does; its frame size decides
        // the asset quality.
        eng::GLView* view = eng::GLView::create("gridiron");
        view->setFrameSize(static_cast<float>(options_.width), static_cast<float>(options_.height));
        view->setShownSize(eng::Size(float(options_.shownWidth), float(options_.shownHeight)));
        director->setOpenGLView(view);
    }
    director->setAnimationInterval(kStep);
    app->applicationDidFinishLaunching();
    launched_ = true;
    startRequestedScene();
    demoScene_ = director->getRunningScene();
}

void Session::startRequestedScene() {
    // As the game's own buttons do: a new scene through the teal fade.
    if (options_.start == "bonus") screenkit::replaceSceneWithFade(screenkit::createBonusScene());
    if (options_.start == "main") screenkit::replaceSceneWithFade(screenkit::createHomeScene());
    if (options_.start == "main-play") screenkit::replaceSceneWithFade(screenkit::createRestartScene());
    if (options_.start == "shop") screenkit::replaceSceneWithFade(screenkit::createShopScene());
}

void Session::record(const InputEvent& event) {
    if (!recordFile_.is_open() || recordFailed_) return;
    if (!recordable(event)) {
        // Past the longest time a replay may name: the recording ends here, readable to this point.
        recordFailed_ = true;
        eng::log("HOST :: Recording stopped for file %s: the session is longer than a replay may be",
                 options_.record.c_str());
        return;
    }
    recordFile_ << formatReplayEvent(event) << '\n';
    // Flushed at once: a crash or a killed process still leaves the session up to here.
    recordFile_.flush();
    checkRecordFile();
}

void Session::checkRecordFile() {
    if (recordFile_ || recordFailed_) return;
    recordFailed_ = true;
    const std::string reason = std::strerror(errno);
    eng::log("HOST :: Record write failed for file %s (%s); the rest of this session is not recorded",
             options_.record.c_str(), reason.c_str());
    eng::reportWriteFailure(options_.record, "write: " + reason);
}

void Session::apply(const InputEvent& e) {
    auto* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    GameApplication* app = GameApplication::getInstance();
    if (!view || !app) return;
    // Replay files and SDL are top-left with y down; the engine is bottom-left with y up.
    const eng::Vec2 point{e.x, view->getFrameSize().height - e.y};
    switch (e.kind) {
        case InputEvent::Kind::Down:
            held_[e.id] = point;
            view->handleTouchBegan(e.id, point);
            break;
        case InputEvent::Kind::Move:
            if (held_.count(e.id)) held_[e.id] = point;
            view->handleTouchMoved(e.id, point);
            break;
        case InputEvent::Kind::Up:
            held_.erase(e.id);
            view->handleTouchEnded(e.id, point);
            break;
        case InputEvent::Kind::Key: {
            if (e.code > static_cast<int>(eng::EventKeyboard::KeyCode::KEY_PLAY)) {
                eng::log("HOST :: Replay key ignored for code %d: the engine has no such key", e.code);
                break;
            }
            const auto code = static_cast<eng::EventKeyboard::KeyCode>(e.code);
            view->handleKey(code, true);
            view->handleKey(code, false);
            break;
        }
        case InputEvent::Kind::Background:
            // As a phone does when the game leaves the screen, every finger still down is let go
            // where it was, and the touches so far reach the game before it stops (a stopped
            // director drops queued input): a kick being aimed is made, and no touch stays held
            // to swallow the next press.
            for (const auto& [id, where] : held_) view->handleTouchEnded(id, where);
            held_.clear();
            if (director->isAnimating()) director->dispatchQueuedInput();
            app->applicationDidEnterBackground();
            break;
        case InputEvent::Kind::Foreground:
            app->applicationWillEnterForeground();
            break;
    }
}

void Session::frame(std::vector<InputEvent> live) {
    const double now = timeForFrame(frame_);
    for (auto& e : live) {
        e = boundedEvent(e);
        e.time = now;
        // An eleventh finger has no place in a replay file: neither played nor recorded, so a
        // recording always replays the run it was made in.
        if (!recordable(e) && now <= kMaxReplayTime) continue;
        record(e);
        apply(e);
    }
    while (replayNext_ < replay_.size() && frameForTime(replay_[replayNext_].time) <= frame_) {
        InputEvent e = replay_[replayNext_++];
        record(e);
        apply(e);
    }
    auto* director = eng::Director::getInstance();
    if (demo_) {
        // A new attempt scene means the last kick missed.
        eng::Scene* running = director->getRunningScene();
        if (running != demoScene_ && !director->isInTransition()) {
            demo_->onMiss();
            demoScene_ = running;
        }
        for (auto& e : demo_->eventsForFrame(frame_)) {
            record(e);
            apply(e);
        }
    }
    director->mainLoop(kStep);
    ++frame_;
    screenshots();
}

void Session::screenshots() {
    if (!screenshot_) return;
    if (options_.screenshotEvery > 0 && frame_ % options_.screenshotEvery == 0) {
        screenshot_(numberedScreenshot(everyScreenshotBase(options_), frame_));
    }
    if (demo_ && !demoFolder_.empty() && frame_ % 60 == 0) {
        screenshot_(numberedScreenshot(demoFolder_ + "demo.png", frame_));
    }
    if (!options_.screenshot.empty() && finished()) {
        if (screenshot_(options_.screenshot))
            eng::log("HOST :: Screenshot written to %s", options_.screenshot.c_str());
    }
}

// An explicit --frames goes before the demo's length, and that before the end of a replay. A
// replay in a window returns -1 and stays open after its last event.
long Session::lastFrame() const {
    if (options_.frames) return *options_.frames;
    if (demo_) return kDemoFrames;
    if (options_.headless && replayEnd_ >= 0) return replayEnd_;
    return -1;
}

bool Session::finished() const {
    auto* director = eng::Director::getInstance();
    if (director->isEnding()) return true;
    if (eng::GLView* view = director->getOpenGLView(); view && view->isEnded()) return true;
    const long last = lastFrame();
    // At or past the end counts as finished, so a further frame call does not make the run
    // endless.
    return last >= 0 && frame_ >= last;
}

// Repeats the conditions of screenshots() with the frame number it will see after the increment,
// so the two must change together. A last frame of -1 never matches.
bool Session::screenshotsNextFrame() const {
    const long next = frame_ + 1;
    if (options_.screenshotEvery > 0 && next % options_.screenshotEvery == 0) return true;
    if (demo_ && !demoFolder_.empty() && next % 60 == 0) return true;
    return !options_.screenshot.empty() && next == lastFrame();
}

void Session::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    if (launched_) {
        if (GameApplication* app = GameApplication::getInstance()) app->applicationDidEnterBackground();
        DataExternalUser::destroyInstance();
        vrk::VRKUserData::destroyInstance();
    }
    if (recordFile_.is_open()) {
        recordFile_.close();
        checkRecordFile();
    }
}

}  // namespace host
