// The platform view: frame size in pixels (= points), the GL context attributes asked for,
// the scissor rectangle and the entry point for raw input (queued for the next frame).
#pragma once

#include <string>
#include <vector>

#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "engine/events/event.h"

namespace eng {

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

class GLView : public Ref {
  public:
    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& rect);

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return viewName_; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    // The pixels the frame is really shown on when a window scales it down to fit the screen;
    // zero (the default) when it is shown whole. The art quality follows it.
    void setShownSize(const Size& size) { shownSize_ = size; }
    const Size& getShownSize() const { return shownSize_; }
    // No design resolution: the visible size is the frame size.
    Size getVisibleSize() const { return frameSize_; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }

    // Scissor in world points. Each enable opens a level that the next rectangle applies to;
    // disabling closes it, so nested clipped views restore the outer clip.
    void setScissorEnabled(bool enabled);
    bool isScissorEnabled() const { return !scissorLevels_.empty(); }
    void setScissorInPoints(float x, float y, float w, float h);
    const Rect& getScissorRect() const { return scissorRect_; }

    // Raw input in world points (origin bottom-left). Queued, dispatched at the next frame start.
    void handleTouchBegan(int id, const Vec2& location);
    void handleTouchMoved(int id, const Vec2& location);
    void handleTouchEnded(int id, const Vec2& location);
    void handleTouchCancelled(int id, const Vec2& location);
    void handleKey(EventKeyboard::KeyCode code, bool pressed);
    void handleMouse(const EventMouse& event);
    void handleAcceleration(const Acceleration& acc);

    // The on-screen keyboard (text input); the host shows / hides it.
    void setIMEKeyboardState(bool open);
    bool isIMEKeyboardOpen() const { return imeOpen_; }

    // The window asked to close (the host watches this).
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

  private:
    GLView() = default;
    std::string viewName_;
    Size frameSize_{960.f, 640.f};
    Size shownSize_;
    // One level per enable; true once that level pushed a rectangle to the renderer.
    std::vector<bool> scissorLevels_;
    Rect scissorRect_;
    bool imeOpen_ = false;
    bool ended_ = false;
};

}  // namespace eng
