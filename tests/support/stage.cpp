/*
 * Hosts the engine for a test: the constructor resets its singletons, installs a renderer, audio
 * engine and HTTP client that tests can inspect, and points file access at the package and a
 * temporary writable directory; the destructor takes these down again. Frames are stepped by hand,
 * each lasting kFrame, while touches and keys are dispatched at once without a frame. Because this
 * state is shared by the whole process, only one Stage may exist at a time, which gStageAlive
 * asserts.
 */
#include "support/stage.h"

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/autorelease_pool.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/console.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/random.h"
#include "engine/platform/text_input.h"
#include "engine/scene/scene.h"
#include "support/package.h"

namespace {
bool gStageAlive = false;

std::string packageDir() {
    std::string p = support::packageDir();
    // The constructor appends the quality name directly, so the path has to end in a slash.
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}
}  // namespace

Stage::Stage(eng::Size frameSize, const std::string& quality) : frameSize_(frameSize) {
    assert(!gStageAlive && "one Stage at a time");
    gStageAlive = true;
    eng::Console::setSink([this](const std::string& line) { log_.push_back(line); });

    eng::Director* d = eng::Director::getInstance();
    d->reset();
    if (!d->getOpenGLView()) d->setOpenGLView(eng::GLView::create("stage"));
    d->getOpenGLView()->setFrameSize(frameSize.width, frameSize.height);

    auto renderer = std::make_unique<eng::NullRenderer>();
    // Ownership moves to the director on the next line, so a plain pointer is kept for renderer();
    // audio and HTTP follow the same pattern.
    renderer_ = renderer.get();
    d->setRenderer(std::move(renderer));
    auto audio = std::make_unique<eng::RecordingAudioEngine>();
    audio_ = audio.get();
    eng::AudioEngine::setInstance(std::move(audio));
    auto http = std::make_unique<eng::ScriptedHttpClient>();
    http_ = http.get();
    eng::HttpClient::setInstance(std::move(http));

    eng::FileUtils* fu = eng::FileUtils::getInstance();
    fu->reset();
    std::string pkg = packageDir();
    fu->setDefaultResourceRootPath(pkg);
    fu->setSearchPaths({pkg + quality, pkg});

    std::string tmpl = (std::filesystem::temp_directory_path() / "gp_stage_XXXXXX").string();
    // mkdtemp() replaces the X characters in place, so it needs a writable, null-terminated copy
    // of the path.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const char* made = ::mkdtemp(buf.data());
    writable_ = made ? std::string(made) + "/" : std::string("/tmp/");
    fu->setWritablePath(writable_);

    // The fixed seed and the disabled accelerometer give each test the same starting state.
    eng::setRandomSeed(1);
    eng::Device::setAccelerometerEnabled(false);
}

Stage::~Stage() {
    eng::Director::getInstance()->reset();
    eng::AudioEngine::setInstance(nullptr);
    eng::HttpClient::setInstance(nullptr);
    eng::FileUtils::getInstance()->reset();
    std::error_code ec;
    // Only a directory made by the constructor is removed: if mkdtemp() failed, writable_ is
    // "/tmp/", which lacks the prefix and is left alone.
    if (writable_.rfind((std::filesystem::temp_directory_path() / "gp_stage_").string(), 0) == 0)
        std::filesystem::remove_all(writable_, ec);
    // The sink captured this, so it must not outlive the stage.
    eng::Console::setSink(nullptr);
    gStageAlive = false;
}

void Stage::run(eng::Scene* scene) {
    eng::Director* d = director();
    if (!d->getRunningScene()) {
        d->runWithScene(scene);
    } else {
        // A replacement gets one frame here, whereas the first scene is started without one and
        // its caller steps when needed.
        d->replaceScene(scene);
        step();
    }
}

void Stage::step() {
    director()->mainLoop(kFrame);
}

void Stage::advance(float seconds) {
    if (seconds <= 0.f) return;
    // 0.6 seconds becomes 36 frames; 0.001 rounds to 0 and is raised to 1, so a positive time
    // steps at least one frame.
    int n = int(std::lround(double(seconds) * 60.0));
    frames(n < 1 ? 1 : n);
}

void Stage::frames(int count) {
    for (int i = 0; i < count; ++i) step();
}

void Stage::touchDown(int id, eng::Vec2 point) {
    // Dispatching right after the view has taken the touch lets handlers run before this returns,
    // with no frame stepped. The other touch and key calls work the same way.
    director()->getOpenGLView()->handleTouchBegan(id, point);
    director()->dispatchQueuedInput();
}

void Stage::touchMove(int id, eng::Vec2 point) {
    director()->getOpenGLView()->handleTouchMoved(id, point);
    director()->dispatchQueuedInput();
}

void Stage::touchUp(int id, eng::Vec2 point) {
    director()->getOpenGLView()->handleTouchEnded(id, point);
    director()->dispatchQueuedInput();
}

void Stage::touchCancel(int id, eng::Vec2 point) {
    director()->getOpenGLView()->handleTouchCancelled(id, point);
    director()->dispatchQueuedInput();
}

void Stage::tap(eng::Vec2 point, int id) {
    touchDown(id, point);
    touchUp(id, point);
}

void Stage::key(eng::EventKeyboard::KeyCode code) {
    keyDown(code);
    keyUp(code);
}

void Stage::keyDown(eng::EventKeyboard::KeyCode code) {
    director()->getOpenGLView()->handleKey(code, true);
    director()->dispatchQueuedInput();
}

void Stage::keyUp(eng::EventKeyboard::KeyCode code) {
    director()->getOpenGLView()->handleKey(code, false);
    director()->dispatchQueuedInput();
}

void Stage::typeText(const std::string& text) {
    eng::TextInput::insertText(text);
}

eng::RecordingAudioEngine& Stage::audio() {
    return *audio_;
}
eng::ScriptedHttpClient& Stage::http() {
    return *http_;
}
eng::NullRenderer& Stage::renderer() {
    return *renderer_;
}
eng::Director* Stage::director() const {
    return eng::Director::getInstance();
}
eng::Scene* Stage::scene() const {
    return director()->getRunningScene();
}

bool Stage::logContains(const std::string& fragment) const {
    for (const auto& l : log_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}
