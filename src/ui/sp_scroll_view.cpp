/*
 * Scrolls a content node by keeping two positions: the raw one of a hidden tracking sprite and the
 * damped one of the container. Touch moves and the frame step both move the tracking sprite first
 * and then call setContainerPosition, whose edge tests read that sprite and not the argument, so
 * this order matters. A release scales the last finger step into inertia, which update spends
 * through stepInertia while no finger is down. Drawing wraps the children between two render
 * commands that switch the clip on and off.
 */
#include "ui/sp_scroll_view.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/touch.h"
#include "engine/render/renderer.h"
#include "ui/sp_container_sprite.h"

using eng::Rect;
using eng::Size;
using eng::Vec2;

namespace {
// The touch timers advance by this much per frame step, not by the frame time.
constexpr float kTimerStep = 0.016f;
// Past an edge the content trails the finger at this fraction of the overshoot...
constexpr float kRubberFactor = 0.00035f;
// ...and never more than this many points beyond the edge.
constexpr float kRubberCap = 1000.f;
// A finger resting longer than this after its last move leaves no fling.
constexpr float kRestBeforeRelease = 0.05f;
constexpr float kFlingInside = 20.f;
constexpr float kFlingPastEdge = 3.75f;
constexpr float kGlideDecay = 0.035f;
constexpr float kSpring = 22.5f;
// Inertia at or below this (points) is spent.
constexpr float kInertiaRest = 2.f;
}  // namespace

SPScrollView* SPScrollView::createWithSize(const Size& size) {
    return finishCreate(new (std::nothrow) SPScrollView(), size);
}

bool SPScrollView::init() {
    if (!eng::Sprite::init()) return false;
    ScreenSize_ = eng::Director::getInstance()->getVisibleSize();

    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Through the virtual handlers, so a subclass's overrides are the ones that run.
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    touchListener_ = listener;

    // The view is still 0 x 0 here: the sprite starts empty at (0, 0), and a vertical list that is
    // filled and shown springs up from there (the slide-in of a fresh list).
    trackingSprite = eng::Sprite::create();
    const Size& size = getContentSize();
    trackingSprite->setTextureRect(Rect(0.f, 0.f, size.width / 4.f, size.width / 4.f));
    addChild(trackingSprite, 100);
    // The same corner as the container's, so the two positions can be compared and copied
    // directly.
    trackingSprite->setAnchorPoint(Vec2(0.f, 1.f));
    trackingSprite->setPosition(0.f, size.height);
    trackingSprite->setColor(eng::Color3B::RED);
    trackingSprite->setOpacity(100);
    trackingSprite->setVisible(false);
    return true;
}

void SPScrollView::onEnter() {
    eng::Sprite::onEnter();
    scheduleUpdate();
}

eng::Sprite* SPScrollView::getContainer() {
    if (!Container_) {
        Container_ = SPContainerSprite::create();
        Container_->setContentSize(getContentSize());
        addChild(Container_);
        Container_->setAnchorPoint(Vec2(0.f, 1.f));
        Container_->setPosition(0.f, getContentSize().height);
        Container_->setColor(eng::Color3B::WHITE);
        Container_->setOpacity(0);
    }
    return Container_;
}

Size SPScrollView::containerSize() const {
    return Container_ ? Container_->getContentSize() : getContentSize();
}

Vec2 SPScrollView::worldPositionOf(const eng::Node* node) {
    const eng::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

void SPScrollView::setContainerSize(Size size) {
    const Size& view = getContentSize();
    // In this class the clip changes only here, so after resizing the view this must be called
    // again for the clip to follow.
    clipRect = Rect(0.f, 0.f, view.width, view.height);
    // One side per call: a size small both ways keeps its small height.
    if (size.width < view.width)
        size.width = view.width;
    else if (size.height < view.height)
        size.height = view.height;
    getContainer()->setContentSize(size);
    trackingSprite->setTextureRect(Rect(0.f, 0.f, view.width / 4.f, view.width / 4.f));
}

void SPScrollView::setContainerPosition(Vec2 p) {
    if (isDirectionVertical()) {
        bool top = isDraggingTop(), bottom = isDraggingBottom();
        if (top || bottom) {
            // With a view 400 high and a raw y of 300, d is 100, r is 1000 x 0.035 = 35 and the
            // content is placed at 365.
            float edge = top ? getMaxTop() : getMaxBottom();
            float d = edge - p.y;
            // Content shorter than the view can be past both edges at once. The top edge is then
            // used, d turns negative, EaseOut clamps it to 0, and the content sits at the top
            // without any give.
            if (bottom) d = -d;
            float r = EaseOut(0.f, kRubberCap, d * kRubberFactor, 1.f);
            p.y = top ? getMaxTop() - r : getMaxBottom() + r;
        }
    } else if (isDirectionHorizontal()) {
        bool left = isDraggingLeft(), right = isDraggingRight();
        if (left || right) {
            float edge = left ? getMaxLeft() : getMaxRight();
            float d = edge - p.x;
            if (!right) d = -d;
            float r = EaseOut(0.f, kRubberCap, d * kRubberFactor, 1.f);
            p.x = left ? getMaxLeft() + r : getMaxRight() - r;
        }
    }
    getContainer()->setPosition(p);
    if (ScollViewContainerDelegate_) ScollViewContainerDelegate_->scrollViewContainerMoved(this, p);
}

void SPScrollView::scrollToTop() {
    scrollToHeight(getContentSize().height);
}

// A y equal to the view's height shows the top; in a view 400 high, 600 hides the first 200 points
// of content. A y beyond either end is damped and then springs back frame by frame.
void SPScrollView::scrollToHeight(float y) {
    trackingSprite->setPosition(0.f, y);
    setContainerPosition(trackingSprite->getPosition());
    ScrollSpeed_ = Vec2::ZERO;
    // Left in place, the inertia would carry the content away from y at the next frame step.
    InertionPoint_ = Vec2::ZERO;
}

// ---- bounds ----

float SPScrollView::getMaxLeft() const {
    return 0.f;
}
float SPScrollView::getMaxRight() const {
    // Zero or negative for content at least as wide as the view: 300 - 900 gives -600, where its
    // right edge meets the view's.
    return getContentSize().width - containerSize().width;
}
float SPScrollView::getMaxTop() const {
    return getContentSize().height;
}
float SPScrollView::getMaxBottom() const {
    // The view's heights cancel out, leaving the container's height: there its bottom edge lies at
    // the view's y = 0.
    return getContentSize().height + containerSize().height - getContentSize().height;
}
// All four dragging tests take the raw position and are strict, so content resting exactly on an
// edge is not past it.
bool SPScrollView::isDraggingLeft() const {
    return trackingSprite->getPositionX() > getMaxLeft();
}
bool SPScrollView::isDraggingRight() const {
    return getMaxRight() > trackingSprite->getPositionX();
}
bool SPScrollView::isDraggingTop() const {
    return getMaxTop() > trackingSprite->getPositionY();
}
bool SPScrollView::isDraggingBottom() const {
    return trackingSprite->getPositionY() > getMaxBottom();
}
// Reads the container position saved by onTouchBegan and, unlike the dragging tests, includes the
// edge itself, so a pull from rest at the top counts as having begun there.
bool SPScrollView::startedDraggingFromMaxTop() const {
    return DraggBeginContainerPoint_.y <= getMaxTop();
}
bool SPScrollView::startedDraggingFromMaxBottom() const {
    return DraggBeginContainerPoint_.y >= getMaxBottom();
}
bool SPScrollView::isDirectionVertical() const {
    return Direction_ == SPSCROLLVIEW::VERTICAL;
}
bool SPScrollView::isDirectionHorizontal() const {
    return Direction_ == SPSCROLLVIEW::HORIZONTAL;
}

// ---- easing ----

float SPScrollView::Clamp01(float x) const {
    return x < 0.f ? 0.f : (x > 1.f ? 1.f : x);
}
// Clamping t keeps the result between a and b, which is what caps the rubber band at kRubberCap.
float SPScrollView::Lerp(float a, float b, float t) const {
    return a + (b - a) * Clamp01(t);
}
float SPScrollView::EaseIn(float a, float b, float t, float p) const {
    return Lerp(a, b, std::pow(t, p));
}
float SPScrollView::EaseOut(float a, float b, float t, float p) const {
    return Lerp(a, b, std::pow(t, 1.f / p));
}

// ---- touches ----

bool SPScrollView::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    if (!TouchEnabled_ || !isVisible() || touch->getId() > 0) return false;
    DidTouchMove_ = false;
    // Assumes the centred anchor: the box is centred on the view's position.
    Vec2 centre = worldPositionOf(this);
    Size box = getBoundingBox().size;
    Rect hit(centre.x - box.width / 2.f, centre.y - box.height / 2.f, box.width, box.height);
    if (!hit.containsPoint(touch->getLocation())) return false;

    TapDetected_ = true;
    if (ScrollViewEventsDelegate_) ScrollViewEventsDelegate_->scrollViewTouchBegan(this, touch);
    IsTouching_ = true;
    TimePrevious_ = TimeCurrent_;
    TimeCurrent_ = 0.f;
    // Kept for the release, which must know whether the pull began at an edge.
    DraggBeginContainerPoint_ = getContainer()->getPosition();
    return true;
}

void SPScrollView::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    DidTouchMove_ = true;
    if (ScrollViewEventsDelegate_) ScrollViewEventsDelegate_->scrollViewTouchMoved(this, touch);
    TapDetected_ = false;

    const Vec2 loc = touch->getLocation(), prev = touch->getPreviousLocation();
    Vec2 t = trackingSprite->getPosition();
    float a = 0.f;
    if (isDirectionVertical()) {
        a = prev.y - loc.y;
        // A finger going up from 100 to 110 gives a = -10 and raises y by 10, so the content
        // follows it; x is pinned to 0.
        t = Vec2(0.f, t.y - a);
    } else if (isDirectionHorizontal()) {
        a = prev.x - loc.x;
        t = Vec2(t.x - a, getContentSize().height);
    }
    trackingSprite->setPosition(t);
    setContainerPosition(trackingSprite->getPosition());

    // Twice the last finger step along the axis, less the touch's age past half a second.
    TimePrevious_ = TimeCurrent_;
    // For a = 10 at 0.1 s, b is 10.4 and the inertia along the axis 20.4. The other component gets
    // b as well, but stepInertia glides along Direction_ alone.
    float b = a + 0.5f - TimeCurrent_;
    InertionPoint_ = Vec2(prev.x - loc.x + b, prev.y - loc.y + b);
    PreviousPointDelta_ = 0.f;
}

void SPScrollView::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    DidTouchMove_ = false;
    if (ScrollViewEventsDelegate_) {
        ScrollViewEventsDelegate_->scrollViewTouchEnded(this, touch);
        if (TapDetected_) {
            ScrollViewEventsDelegate_->scrollViewTapped(this, touch);
            TapDetected_ = false;
        }
    }

    // update adds 0.016 a frame while touching: three frames of rest (0.048) still leave a fling,
    // a fourth (0.064) cancels it.
    if (PreviousPointDelta_ > kRestBeforeRelease) {
        InertionPoint_ = Vec2::ZERO;
    } else if (isDraggingBottom() || isDraggingTop() || isDraggingLeft() || isDraggingRight()) {
        // A pull that began at that edge springs back without a fling.
        if ((startedDraggingFromMaxTop() && isDraggingTop()) ||
            (startedDraggingFromMaxBottom() && isDraggingBottom()))
            InertionPoint_ = Vec2::ZERO;
        else if (TimePrevious_ < 1.f)
            InertionPoint_ *= kFlingPastEdge;
    } else {
        // An inertia of 20.4 becomes 408, and a glide that meets no edge covers nearly that many
        // points before it is spent.
        InertionPoint_ *= kFlingInside;
        const float h = ScreenSize_.height;
        // On a screen 800 high the limits are 1600 points vertically and 1200 horizontally; both
        // come from the height.
        InertionPoint_.y = std::clamp(InertionPoint_.y, -2.f * h, 2.f * h);
        InertionPoint_.x = std::clamp(InertionPoint_.x, -1.5f * h, 1.5f * h);
    }
    IsTouching_ = false;
}

void SPScrollView::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    onTouchEnded(touch, event);
}

// ---- frame step ----

void SPScrollView::update(float dt) {
    eng::Sprite* container = getContainer();
    PrevContainerPoint_ = container->getPosition();
    // Content at rest under a hidden ancestor costs nothing.
    if (ScrollSpeed_ == Vec2::ZERO)
        for (const eng::Node* n = getParent(); n; n = n->getParent())
            if (!n->isVisible()) return;
    // Returning before the timers freezes them too and leaves ScrollSpeed_ at its last value.
    if (DisableContentUpdate_) return;

    TimeCurrent_ += kTimerStep;
    if (IsTouching_)
        PreviousPointDelta_ += kTimerStep;
    else
        stepInertia(dt);
    // A drag moves the container between steps, not within one, so this gives (0, 0) while a
    // finger is down.
    ScrollSpeed_ = PrevContainerPoint_ - container->getPosition();
}

// Tries the four spring-backs first and glides only if none applies. The top wins over the bottom
// and the left over the right, which matters for content smaller than the view.
void SPScrollView::stepInertia(float dt) {
    const bool top = isDraggingTop(), bottom = isDraggingBottom();
    const bool left = isDraggingLeft(), right = isDraggingRight();
    const bool vertical = isDirectionVertical(), horizontal = isDirectionHorizontal();
    // The length of one frame's glide. The springs wait until it is 2 points or less, that is,
    // until the inertia is about 57 or less.
    const float sx = std::fabs(InertionPoint_.x * kGlideDecay);
    const float sy = std::fabs(InertionPoint_.y * kGlideDecay);
    const Vec2 at = getContainer()->getPosition();
    const Size content = containerSize(), view = getContentSize();
    Vec2 t = trackingSprite->getPosition();
    auto place = [this](const Vec2& p) {
        trackingSprite->setPosition(p);
        setContainerPosition(trackingSprite->getPosition());
    };

    // Spring-back: the tracking sprite closes 22.5 × dt of the container's distance to the edge.
    if (vertical && top && sy <= kInertiaRest) {
        // With the container 35 points past the edge and dt = 1/60, the tracking sprite moves 35 x
        // 0.375, about 13.1 points. The distance is measured afresh each frame, so the pull
        // weakens as the edge nears.
        place(Vec2(0.f, t.y + (view.height - at.y) * kSpring * dt));
        return;
    }
    if (vertical && !top && bottom && sy <= kInertiaRest) {
        place(Vec2(0.f, t.y - (at.y - content.height) * kSpring * dt));
        return;
    }
    if (horizontal && left && sx <= kInertiaRest) {
        place(Vec2(t.x - at.x * kSpring * dt, t.y));
        return;
    }
    if (horizontal && !left && right && sx <= kInertiaRest) {
        // Past the right edge the bracket is negative, so subtracting it moves the content right
        // again.
        place(Vec2(t.x - (at.x + content.width - view.width) * kSpring * dt, t.y));
        return;
    }

    // Glide: 3.5 % of the inertia a frame; past an edge it is cut hard (× 0.75 and a triple step).
    auto glide = [&](float& inertia, float& coordinate, float step, bool pastEdge) {
        // The old value decides the direction, as inertia may change below. Inside the bounds, 100
        // becomes 96.5 and the content moves 3.5; past an edge it becomes 75 - 10.5 = 64.5 and the
        // content moves 10.5.
        const float v = inertia;
        if (v > kInertiaRest || v < -kInertiaRest) {
            if (pastEdge) {
                inertia = v * 0.75f;
                step *= 3.f;
            }
            if (v > 0.f) {
                inertia -= step;
                coordinate -= step;
            } else if (v < 0.f) {
                inertia += step;
                coordinate += step;
            }
            place(t);
        } else {
            // Clears both axes, including what onTouchMoved left on the unused one.
            InertionPoint_ = Vec2::ZERO;
        }
    };
    if (vertical)
        glide(InertionPoint_.y, t.y, sy, top || bottom);
    else if (horizontal)
        glide(InertionPoint_.x, t.x, sx, left || right);
}

// ---- drawing ----

void SPScrollView::visit(eng::Renderer* renderer, const eng::AffineTransform& parentTransform,
                         uint32_t parentFlags) {
    if (!DontVisit_ && renderer) {
        // The command is a member because the renderer is given its address, which must still be
        // valid when the command runs.
        beforeVisitCommand.init(getGlobalZOrder());
        beforeVisitCommand.func = [this] { onBeforeVisitScissor(); };
        renderer->addCommand(&beforeVisitCommand);
    }
    eng::Sprite::visit(renderer, parentTransform, parentFlags);
    if (!DontVisit_ && renderer) {
        afterVisitCommand.init(getGlobalZOrder());
        afterVisitCommand.func = [this] { onAfterVisitScissor(); };
        // Added after the children's visit, so that it is queued behind the commands they add.
        renderer->addCommand(&afterVisitCommand);
    }
}

void SPScrollView::onBeforeVisitScissor() {
    eng::GLView* glview = eng::Director::getInstance()->getOpenGLView();
    if (!clippingEnabled || !glview) return;
    glview->setScissorEnabled(true);
    float sx = getScaleX(), sy = getScaleY();
    for (const eng::Node* n = getParent(); n; n = n->getParent()) {
        sx *= n->getScaleX();
        sy *= n->getScaleY();
    }
    // The origin is already in world points: only the size takes the accumulated scale.
    Vec2 o = convertToWorldSpace(clipRect.origin);
    glview->setScissorInPoints(o.x, o.y, sx * clipRect.size.width, sy * clipRect.size.height);
}

void SPScrollView::onAfterVisitScissor() {
    eng::GLView* glview = eng::Director::getInstance()->getOpenGLView();
    // Must test the same conditions as onBeforeVisitScissor, or a scissor switched on there could
    // stay on for whatever is drawn next.
    if (!clippingEnabled || !glview) return;
    glview->setScissorEnabled(false);
}
