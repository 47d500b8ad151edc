// Owns the scene stack and runs a frame:
//   (1) queued input, key and HTTP-response events are dispatched; (2) actions advance;
//   (3) per-frame steps and scheduled callbacks run; (4) a pending scene change takes effect;
//   (5) the scene is drawn; (6) the autorelease pool is drained.
// Backends (renderer, audio, HTTP) are installed here or on their interfaces at start-up.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/size.h"
#include "engine/events/event.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

class Director {
  public:
    static Director* getInstance();

    // Scenes
    // Starts the first scene at once (enter hooks run now); later calls behave as replaceScene.
    void runWithScene(Scene* scene);
    // Takes effect after the current frame's updates (or at once outside a frame when nothing
    // runs yet). A transition scene is accepted here.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const { return runningScene_; }
    // The scene that will run after the pending change, or null.
    Scene* getNextScene() const { return nextScene_; }
    size_t getSceneCount() const { return stack_.size(); }
    bool isInTransition() const;

    // Main loop
    // One frame of dt seconds. With the animation stopped nothing updates or draws; input is still
    // dropped so a stopped game does not act later on stale touches.
    void mainLoop(float dt);
    void mainLoop();
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
    float getAnimationInterval() const { return animationInterval_; }
    // Keeps drawing but stops updates and actions.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    float getDeltaTime() const { return deltaTime_; }
    unsigned int getTotalFrames() const { return totalFrames_; }
    // Asks the host to quit.
    void end();
    bool isEnding() const { return ending_; }

    // Dispatches queued input now, outside a frame (the test harness does this).
    void dispatchQueuedInput();

    // View and sizes
    GLView* getOpenGLView() const { return view_; }
    void setOpenGLView(GLView* view);
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Size getWinSize() const { return getVisibleSize(); }
    void setClearColor(const Color4B& color) { clearColor_ = color; }

    // Subsystems
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return dispatcher_.get(); }
    TextureCache* getTextureCache() const;
    Renderer* getRenderer() const { return renderer_.get(); }
    // Replaces the renderer; null installs the headless one.
    void setRenderer(std::unique_ptr<Renderer> renderer);
    // Called once per frame after drawing (hosts use it to present, tests to take screenshots).
    void setAfterDrawHook(std::function<void()> hook) {
        afterDraw_ = std::move(hook);
        ++afterDrawChanges_;
    }

    // Back to a fresh state: scenes exited and released, schedules, actions, listeners, queued
    // input and the pool cleared, animation running, headless renderer. The view is kept.
    void reset();

    // Input queue (filled by the view).
    struct InputEvent {
        enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, Key, Mouse, Acceleration };
        Kind kind = Kind::Key;
        int id = 0;
        Vec2 location;
        EventKeyboard::KeyCode key = EventKeyboard::KeyCode::KEY_NONE;
        bool pressed = false;
        EventMouse mouse{EventMouse::MouseEventType::MOUSE_NONE};
        Acceleration acceleration;
    };
    void queueInput(const InputEvent& event);

    ~Director();

  private:
    Director();
    void setNextScene();
    void drawScene();

    std::vector<Scene*> stack_;  // retained
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    GLView* view_ = nullptr;  // retained
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    std::unique_ptr<Renderer> renderer_;
    std::deque<InputEvent> input_;
    std::function<void()> afterDraw_;
    unsigned int afterDrawChanges_ = 0;  // tells a hook that replaced itself from one that did not
    Color4B clearColor_ = Color4B::BLACK;
    float animationInterval_ = 1.f / 60.f;
    float deltaTime_ = 0.f;
    unsigned int totalFrames_ = 0;
    bool animating_ = true;
    bool paused_ = false;
    bool ending_ = false;
    bool inFrame_ = false;
    double lastTime_ = -1.0;
};

}  // namespace eng
