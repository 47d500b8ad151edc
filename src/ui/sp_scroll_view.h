// A clipped panel that scrolls one large content node, the container, along one axis. The finger
// drags an invisible tracking sprite; the container is placed from it, damped past an edge (the
// rubber band: 0.35 of the overshoot, at most 1000 points). After the release the content glides
// on its inertia and springs back to the edge it was pulled past.
//
// What to know:
// - the physics are stepped per frame and tuned for 60 frames a second: the touch timers add 0.016 s
//   a frame whatever the frame time and the glide loses 3.5 % a frame; only the spring-back uses
//   the frame time.
// - the container hangs from its top-left corner: its y runs from the view height (top of the
//   content shown) to the container height (bottom shown); its x from 0 to view width − its width.
// - only the first finger scrolls, inside the view's box centred on its position (keep the centred
//   anchor); the listener swallows what it takes.
// - clipping is the GL view's scissor, switched on and off around the children by render commands,
//   so nested clipped views intersect.
#pragma once

#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/render/render_command.h"
#include "engine/scene/sprite.h"
#include "ui/sp_property.h"

namespace eng {
class Event;
class Touch;
}  // namespace eng

class SPScrollView;

namespace SPSCROLLVIEW {
// A plain enum: any other value scrolls in neither direction.
enum DIRECTION : int { VERTICAL = 0, HORIZONTAL = 1 };
}  // namespace SPSCROLLVIEW

// Observer of the touches a scroll view takes; never owned by the view.
class SPScrollViewEventsDelegate {
  public:
    virtual void scrollViewTouchBegan(SPScrollView* view, eng::Touch* touch) = 0;
    // Before the view moves the content.
    virtual void scrollViewTouchMoved(SPScrollView* view, eng::Touch* touch) = 0;
    // Ended or cancelled.
    virtual void scrollViewTouchEnded(SPScrollView* view, eng::Touch* touch) = 0;
    // Right after scrollViewTouchEnded, for a touch that never moved.
    virtual void scrollViewTapped(SPScrollView* view, eng::Touch* touch) = 0;

  protected:
    ~SPScrollViewEventsDelegate() = default;
};

// Observer of every placement of the container; never owned by the view.
class SPScrollViewContainerDelegate {
  public:
    virtual void scrollViewContainerMoved(SPScrollView* view, eng::Vec2 position) = 0;

  protected:
    ~SPScrollViewContainerDelegate() = default;
};

class SPScrollView : public eng::Sprite {
  public:
    // Null when initialisation fails. The view is transparent; its size is the visible window.
    static SPScrollView* createWithSize(const eng::Size& size);

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void visit(eng::Renderer* renderer, const eng::AffineTransform& parentTransform,
               uint32_t parentFlags) override;

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    // The same as ended.
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);

    // Container position at the start of the current frame step.
    SP_PROPERTY(eng::Vec2, PrevContainerPoint, eng::Vec2::ZERO)
    // Previous minus new container position over the last step; (0, 0) at rest.
    SP_PROPERTY(eng::Vec2, ScrollSpeed, eng::Vec2::ZERO)
    SP_PROPERTY(SPSCROLLVIEW::DIRECTION, Direction, SPSCROLLVIEW::VERTICAL)
    // Only the stored pointer (may be null); the non-const getContainer() creates it.
    SP_PROPERTY(eng::Sprite*, Container, nullptr)
    // Freezes the step after the ancestor check (animated deletion uses it).
    SP_PROPERTY(bool, DisableContentUpdate, false)
    SP_PROPERTY(bool, IsTouching, false)
    SP_PROPERTY(bool, TouchEnabled, true)
    // Seconds the current touch had lasted at its last move (at touch start: the last value).
    SP_PROPERTY(float, TimePrevious, 0.f)
    // Seconds since the touch started, counted 0.016 a frame.
    SP_PROPERTY(float, TimeCurrent, 0.f)
    // The visible size when the view was made; the fling limits use its height.
    SP_PROPERTY(eng::Size, ScreenSize, eng::Size::ZERO)
    // Distance still to glide per axis, in points; positive moves the content to smaller coordinates.
    SP_PROPERTY(eng::Vec2, InertionPoint, eng::Vec2::ZERO)
    SP_PROPERTY(eng::Vec2, ControlPoint, eng::Vec2::ZERO)
    SP_PROPERTY(eng::Vec2, DraggBeginContainerPoint, eng::Vec2::ZERO)
    SP_PROPERTY(eng::Vec2, PreviousFramePoint, eng::Vec2::ZERO)
    // Seconds since the last move of the current touch, counted 0.016 a frame.
    SP_PROPERTY(float, PreviousPointDelta, 0.f)
    SP_PROPERTY(bool, TapDetected, false)
    SP_PROPERTY(bool, DidTouchMove, false)
    // Draw the contents without clipping.
    SP_PROPERTY(bool, DontVisit, false)
    SP_PROPERTY(SPScrollViewEventsDelegate*, ScrollViewEventsDelegate, nullptr)
    SP_PROPERTY(SPScrollViewContainerDelegate*, ScollViewContainerDelegate, nullptr)

  public:
    // Creates the container on first use: the view's size, hung from the view's top-left corner.
    eng::Sprite* getContainer();
    // Sizes the content; a width below the view's is raised to it, else a height below the view's.
    void setContainerSize(eng::Size size);
    // Places the container at a raw position, damped past an edge.
    void setContainerPosition(eng::Vec2 position);
    void scrollToTop();
    void scrollToHeight(float y);

    float getMaxLeft() const;
    float getMaxRight() const;
    float getMaxTop() const;
    float getMaxBottom() const;
    bool isDraggingLeft() const;
    bool isDraggingRight() const;
    bool isDraggingTop() const;
    bool isDraggingBottom() const;
    bool startedDraggingFromMaxTop() const;
    bool startedDraggingFromMaxBottom() const;
    bool isDirectionVertical() const;
    bool isDirectionHorizontal() const;

    float Clamp01(float x) const;
    float Lerp(float a, float b, float t) const;
    float EaseIn(float a, float b, float t, float p) const;
    float EaseOut(float a, float b, float t, float p) const;

    void onBeforeVisitScissor();
    void onAfterVisitScissor();

    // For tests and subclasses: the raw scroll position, and the clip in the view's own points.
    eng::Sprite* getTrackingSprite() const { return trackingSprite; }
    const eng::Rect& getClipRect() const { return clipRect; }
    eng::EventListenerTouchOneByOne* getTouchListener() const { return touchListener_.get(); }

  protected:
    SPScrollView() = default;
    // Finishes a create: initialises, sizes, makes transparent and autoreleases (null on failure).
    template <typename View>
    static View* finishCreate(View* view, const eng::Size& size) {
        if (!view || !view->init()) {
            delete view;
            return nullptr;
        }
        view->setContentSize(size);
        view->setOpacity(0);
        view->setColor(eng::Color3B::WHITE);
        view->autorelease();
        return view;
    }
    // The container's size, or the view's before the container exists.
    eng::Size containerSize() const;
    // The world position of a node: its position through its parent (the node itself when orphaned).
    static eng::Vec2 worldPositionOf(const eng::Node* node);

    eng::Rect clipRect;
    bool clippingEnabled = true;
    eng::CustomCommand beforeVisitCommand;
    eng::CustomCommand afterVisitCommand;
    eng::Sprite* trackingSprite = nullptr;  // a child

  private:
    // The spring-back or the glide of one frame step, after the timers.
    void stepInertia(float dt);
    eng::RefPtr<eng::EventListenerTouchOneByOne> touchListener_;
};
