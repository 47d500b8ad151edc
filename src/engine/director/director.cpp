#include "engine/director/director.h"

#include <algorithm>
#include <chrono>

#include "engine/actions/action_manager.h"
#include "engine/core/autorelease_pool.h"
#include "engine/director/gl_view.h"
#include "engine/director/scheduler.h"
#include "engine/events/event_dispatcher.h"
#include "engine/net/http_client.h"
#include "engine/platform/console.h"
#include "engine/platform/text_input.h"
#include "engine/render/null_renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene.h"

namespace eng {

Director* Director::getInstance() {
    // Never destroyed: nodes may still be released during static destruction.
    static Director* d = new Director();
    return d;
}

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      dispatcher_(new EventDispatcher()),
      renderer_(new NullRenderer()) {}

Director::~Director() {
    safeRelease(view_);
}

TextureCache* Director::getTextureCache() const {
    return TextureCache::getInstance();
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    // Null falls back to the headless renderer, so renderer_ stays non-null.
    renderer_ = renderer ? std::move(renderer) : std::unique_ptr<Renderer>(new NullRenderer());
}

void Director::setOpenGLView(GLView* view) {
    if (view == view_) return;
    if (view) view->retain();
    safeRelease(view_);
    view_ = view;
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size::ZERO;
}

namespace {
// A transition shows other scenes than itself.
bool isTransition(Scene* scene) {
    return scene->getScenesShown().front() != scene;
}
}  // namespace

bool Director::isInTransition() const {
    // Two scenes on stage at once: a fade in progress.
    return runningScene_ && runningScene_->getScenesShown().size() > 1;
}

// ---- scenes ----

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("ENGINE :: runWithScene failed for a null scene");
        return;
    }
    if (runningScene_ || nextScene_ || !stack_.empty()) {
        replaceScene(scene);
        return;
    }
    // Two references: this one belongs to the stack slot, the next to runningScene_. They are
    // dropped separately, the first by a pop or replace, the second by setNextScene.
    scene->retain();
    stack_.push_back(scene);
    scene->retain();
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("ENGINE :: replaceScene failed for a null scene");
        return;
    }
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    if (scene == nextScene_) return;
    // The scene may already be on top of the stack; retaining it first keeps the release below
    // from freeing it.
    scene->retain();
    stack_.back()->release();
    stack_.back() = scene;
    // nextScene_ holds no reference of its own and relies on the stack slot's.
    nextScene_ = scene;
    // With a scene already running, a call from outside a frame waits for the next mainLoop.
    if (!inFrame_ && !runningScene_) setNextScene();
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("ENGINE :: pushScene failed for a null scene");
        return;
    }
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    scene->retain();
    // The scene underneath keeps its slot, which is how setNextScene knows to exit it without
    // cleaning it up.
    stack_.push_back(scene);
    nextScene_ = scene;
}

void Director::popScene() {
    if (stack_.empty()) return;
    stack_.back()->release();
    stack_.pop_back();
    if (stack_.empty()) {
        // There is nothing to go back to, so only the ending flag is set; the popped scene goes on
        // being drawn until the host reacts.
        end();
        return;
    }
    nextScene_ = stack_.back();
}

void Director::popToRootScene() {
    if (stack_.size() <= 1) return;
    while (stack_.size() > 1) {
        Scene* s = stack_.back();
        stack_.pop_back();
        // Scenes below the top were exited when they were pushed over; clean them now.
        if (s != runningScene_) s->cleanup();
        // If this is the running scene, runningScene_ still holds a reference, so setNextScene can
        // exit it properly.
        s->release();
    }
    nextScene_ = stack_.back();
}

void Director::setNextScene() {
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    if (!next || next == runningScene_) return;
    bool nextIsTransition = isTransition(next);
    // A transition hands over to its incoming scene, which already entered (a plain scene's
    // last scene shown is itself, never the next one).
    bool handOver = runningScene_ && runningScene_->getScenesShown().back() == next;
    next->retain();
    if (runningScene_) {
        Scene* old = runningScene_;
        runningScene_ = nullptr;
        if (handOver) {
            old->onExit();  // exits the outgoing scene too
            old->cleanup();
        } else if (!nextIsTransition) {
            old->onExitTransitionDidStart();
            old->onExit();
            // Cleaned up only when it left the stack: several changes asked for in one frame
            // (a push then a replace) may leave it underneath, to come back on a pop.
            if (std::find(stack_.begin(), stack_.end(), old) == stack_.end()) old->cleanup();
        }
        // Before a transition the old scene keeps running; the transition exits it when done.
        old->release();
    }
    runningScene_ = next;
    dispatcher_->cancelAllTouches();
    if (!handOver) next->onEnter();
    // After a fade the incoming scene entered long ago; only its entrance is over now.
    next->onEnterTransitionDidFinish();
}

// ---- main loop ----

void Director::queueInput(const InputEvent& event) {
    input_.push_back(event);
}

void Director::dispatchQueuedInput() {
    while (!input_.empty()) {
        // Copied and removed before dispatch, so a handler may queue more input or clear the
        // queue. Events it queues are handled in this same loop.
        InputEvent e = input_.front();
        input_.pop_front();
        switch (e.kind) {
            case InputEvent::Kind::TouchBegan:
                dispatcher_->dispatchTouchBegan(e.id, e.location);
                break;
            case InputEvent::Kind::TouchMoved:
                dispatcher_->dispatchTouchMoved(e.id, e.location);
                break;
            case InputEvent::Kind::TouchEnded:
                dispatcher_->dispatchTouchEnded(e.id, e.location);
                break;
            case InputEvent::Kind::TouchCancelled:
                dispatcher_->dispatchTouchCancelled(e.id, e.location);
                break;
            case InputEvent::Kind::Key:
                dispatcher_->dispatchKey(e.key, e.pressed);
                break;
            case InputEvent::Kind::Mouse:
                dispatcher_->dispatchMouse(e.mouse);
                break;
            case InputEvent::Kind::Acceleration:
                dispatcher_->dispatchAcceleration(e.acceleration);
                break;
        }
    }
}

void Director::mainLoop() {
    double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // A negative lastTime_ means there is no earlier frame to measure from, so one nominal
    // interval is used. With the default interval, a gap of 0.4 s also advances the game by only
    // 1/60 s.
    float dt = lastTime_ < 0.0 ? animationInterval_ : float(now - lastTime_);
    lastTime_ = now;
    // A long stall (debugger, sleep) must not fling everything forward.
    if (dt > 0.25f) dt = animationInterval_;
    mainLoop(dt);
}

void Director::mainLoop(float dt) {
    if (!animating_) {
        input_.clear();
        return;
    }
    if (dt < 0.f) dt = 0.f;
    deltaTime_ = dt;
    // While set, replaceScene only records its scene, even when nothing is running yet.
    inFrame_ = true;
    scheduler_->runPendingFunctions();
    HttpClient::getInstance()->dispatchResponses();
    dispatchQueuedInput();
    // Posted functions, HTTP responses and input were handled above regardless of the pause, so a
    // touch can still resume the game.
    if (!paused_) {
        actionManager_->update(dt);
        scheduler_->update(dt);
    }
    inFrame_ = false;
    if (nextScene_) setNextScene();
    drawScene();
    // Drained after drawing, so objects autoreleased during this frame stay valid until here.
    AutoreleasePool::getInstance()->clear();
    ++totalFrames_;
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginFrame(getVisibleSize(), clearColor_);
    if (runningScene_) runningScene_->visit(renderer_.get(), AffineTransform::IDENTITY, 0);
    renderer_->endFrame();
    if (!afterDraw_) return;
    // The hook may replace or clear itself; keep the running one alive until it returns.
    std::function<void()> hook = std::move(afterDraw_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    afterDraw_ = nullptr;
    unsigned int changes = afterDrawChanges_;
    hook();
    // A hook that sets itself to null also changes the counter, so the removal sticks. An empty
    // afterDraw_ alone would look the same as a hook that changed nothing.
    if (afterDrawChanges_ == changes) afterDraw_ = std::move(hook);
}

void Director::startAnimation() {
    animating_ = true;
    // Forgets the last frame time, so the time spent stopped does not arrive as one large step.
    lastTime_ = -1.0;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
    lastTime_ = -1.0;
}

void Director::end() {
    ending_ = true;
}

void Director::reset() {
    input_.clear();
    dispatcher_->cancelAllTouches();
    nextScene_ = nullptr;
    if (runningScene_) {
        Scene* s = runningScene_;
        runningScene_ = nullptr;
        s->onExitTransitionDidStart();
        s->onExit();
        s->cleanup();
        s->release();
    }
    // A scene that was running and is still stacked passes through here again, this time for the
    // stack's reference.
    for (Scene* s : stack_) {
        s->cleanup();
        s->release();
    }
    stack_.clear();
    if (TextInput::attached()) TextInput::detach(TextInput::attached());
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    // Freed objects may autorelease others while going.
    AutoreleasePool* pool = AutoreleasePool::getInstance();
    // The bound ends the loop even if destructors keep adding objects.
    for (int i = 0; i < 16 && pool->size() > 0; ++i) pool->clear();
    dispatcher_->removeAllEventListeners();
    // Functions still queued are run, not dropped.
    scheduler_->runPendingFunctions();
    renderer_.reset(new NullRenderer());
    afterDraw_ = nullptr;
    // The flags and counters return to their initial values; animationInterval_ is left as set.
    animating_ = true;
    paused_ = false;
    ending_ = false;
    inFrame_ = false;
    totalFrames_ = 0;
    deltaTime_ = 0.f;
    lastTime_ = -1.0;
    clearColor_ = Color4B::BLACK;
}

}  // namespace eng
