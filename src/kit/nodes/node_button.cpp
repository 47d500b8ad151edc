/*
 * Turns touches on a sprite into button callbacks and a press animation. onTouchBegan records the
 * finger and hit-tests it; moves and the end then pass through tracks(), so they count only while
 * the button is marked as touched. isInside() gives the hit result and also captures the resting
 * scale that scaleUp() and scaleDown() animate around. assemble() has to run before touches can
 * arrive, since onTouchBegan sets the swallow flag on the listener it stores.
 */
#include "kit/nodes/node_button.h"

#include <cmath>
#include <new>

#include "engine/actions/ease_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/events/touch.h"
#include "kit/util/device.h"

namespace vrk {

namespace {

// Handlers may replace their own callback or remove the button; call a copy on a kept node.
void fire(const ButtonCallback& callback, VRKNodeButton* button) {
    ButtonCallback copy = callback;
    // An emptied std::function throws std::bad_function_call here, so silence an event with a
    // no-op lambda.
    copy(button);
}

}  // namespace

VRKNodeButton::~VRKNodeButton() = default;

void VRKNodeButton::setButtonEnabled(bool enabled) {
    // Read at each touch event: disabling in mid-press makes tracks() drop the remaining moves and
    // the end, so no release callback follows.
    buttonEnabled_ = enabled;
}
bool VRKNodeButton::getButtonEnabled() {
    return buttonEnabled_;
}
void VRKNodeButton::setButtonAnimationEnabled(bool enabled) {
    buttonAnimationEnabled_ = enabled;
}
bool VRKNodeButton::getButtonAnimationEnabled() {
    return buttonAnimationEnabled_;
}
void VRKNodeButton::setButtonMoveCancelEnabled(bool enabled) {
    buttonMoveCancelEnabled_ = enabled;
}
bool VRKNodeButton::getButtonMoveCancelEnabled() {
    return buttonMoveCancelEnabled_;
}
void VRKNodeButton::setButtonBeingAnimated(bool animated) {
    // True means shown pressed, not that an action is running: scaleUp() sets it, and scaleDown()
    // clears it as the release animation starts.
    buttonBeingAnimated_ = animated;
}
bool VRKNodeButton::getButtonBeingAnimated() {
    return buttonBeingAnimated_;
}
void VRKNodeButton::setButtonBeingTouched(bool touched) {
    buttonBeingTouched_ = touched;
}
bool VRKNodeButton::getButtonBeingTouched() {
    return buttonBeingTouched_;
}
void VRKNodeButton::setButtonAnimationTime(float seconds) {
    buttonAnimationTime_ = seconds;
}
float VRKNodeButton::getButtonAnimationTime() {
    return buttonAnimationTime_;
}
void VRKNodeButton::setButtonAnimationScale(float scale) {
    // Used when the next press animation is created; one already running keeps its target.
    buttonAnimationScale_ = scale;
}
float VRKNodeButton::getButtonAnimationScale() {
    return buttonAnimationScale_;
}
void VRKNodeButton::setButtonSwallowEnabled(bool enabled) {
    buttonSwallowEnabled_ = enabled;
}
bool VRKNodeButton::getButtonSwallowEnabled() {
    return buttonSwallowEnabled_;
}
void VRKNodeButton::setButtonMultiTouchEnabled(bool enabled) {
    buttonMultiTouchEnabled_ = enabled;
}
bool VRKNodeButton::getButtonMultiTouchEnabled() {
    return buttonMultiTouchEnabled_;
}
void VRKNodeButton::setButtonTouchScaleX(float scale) {
    buttonTouchScaleX_ = scale;
}
float VRKNodeButton::getButtonTouchScaleX() {
    return buttonTouchScaleX_;
}
void VRKNodeButton::setButtonTouchScaleY(float scale) {
    buttonTouchScaleY_ = scale;
}
float VRKNodeButton::getButtonTouchScaleY() {
    return buttonTouchScaleY_;
}
void VRKNodeButton::setOnButtonPressed(const ButtonCallback& callback) {
    on_button_pressed = callback;
}
ButtonCallback VRKNodeButton::getOnButtonPressed() {
    return on_button_pressed;
}
void VRKNodeButton::setOnButtonPressedOutside(const ButtonCallback& callback) {
    on_button_pressed_outside = callback;
}
ButtonCallback VRKNodeButton::getOnButtonPressedOutside() {
    return on_button_pressed_outside;
}
void VRKNodeButton::setOnButtonPressedMove(const ButtonCallback& callback) {
    on_button_pressed_move = callback;
}
ButtonCallback VRKNodeButton::getOnButtonPressedMove() {
    return on_button_pressed_move;
}
void VRKNodeButton::setOnButtonReleased(const ButtonCallback& callback) {
    on_button_released = callback;
}
ButtonCallback VRKNodeButton::getOnButtonReleased() {
    return on_button_released;
}
void VRKNodeButton::setOnButtonReleasedOutside(const ButtonCallback& callback) {
    on_button_released_outside = callback;
}
ButtonCallback VRKNodeButton::getOnButtonReleasedOutside() {
    return on_button_released_outside;
}

void VRKNodeButton::assemble() {
    if (listener_) return;  // one listener per button
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    // The handlers hold a plain this, so they must not run once the button is gone.
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](eng::Touch* touch, eng::Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](eng::Touch* touch, eng::Event*) { onTouchEnded(touch); };
    listener_ = listener;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool VRKNodeButton::isInside(const eng::Vec2& worldPoint) {
    // onTouchBegan hit-tests before it calls scaleUp(), so the value taken here is the scale
    // before the first press animation.
    if (base_scale_x == -1.f) base_scale_x = getScaleX();
    if (base_scale_y == -1.f) base_scale_y = getScaleY();

    // The box follows the current scale, so it is smaller while pressed.
    const eng::Rect box = getBoundingBox();
    // The factors grow or shrink the box about its middle: a box 200 wide centred at x = 100 with
    // factor 1.5 becomes 300 wide, from -50 to 250.
    const float width = box.size.width * buttonTouchScaleX_;
    const float height = box.size.height * buttonTouchScaleY_;
    const eng::Rect hit(box.getMidX() - width / 2.f, box.getMidY() - height / 2.f, width, height);
    // The bounding box is in the parent's space, so the world point is converted to that space
    // before comparing.
    const eng::Vec2 point = parent_ ? parent_->convertToNodeSpace(worldPoint) : worldPoint;
    return hit.containsPoint(point);
}

void VRKNodeButton::scaleUp() {
    // onTouchMoved calls this on every move over the button; without the flag each move would
    // restart the animation.
    if (buttonBeingAnimated_ || !buttonAnimationEnabled_) return;
    // Called before any hit test there is no resting scale yet; take it now rather than
    // animating towards -0.95 (a mirrored button).
    if (base_scale_x == -1.f) base_scale_x = getScaleX();
    if (base_scale_y == -1.f) base_scale_y = getScaleY();
    buttonBeingAnimated_ = true;
    // A release animation may still be running, and two scale actions would fight over the same
    // property.
    stopActionByTag(kAnimationTag);
    // The target is a factor of the resting scale, not of the current one, so quick taps do not
    // shrink it further: resting 0.8 with factor 0.95 always gives 0.76.
    eng::Action* action = eng::EaseSineOut::create(eng::ScaleTo::create(
        buttonAnimationTime_, buttonAnimationScale_ * base_scale_x, buttonAnimationScale_ * base_scale_y));
    action->setTag(kAnimationTag);
    runAction(action);
}

void VRKNodeButton::scaleDown() {
    if (!buttonBeingAnimated_ || !buttonAnimationEnabled_) return;
    buttonBeingAnimated_ = false;
    stopActionByTag(kAnimationTag);
    eng::Action* action =
        eng::EaseSineOut::create(eng::ScaleTo::create(buttonAnimationTime_, base_scale_x, base_scale_y));
    action->setTag(kAnimationTag);
    runAction(action);
}

bool VRKNodeButton::tracks(const eng::Touch* touch) const {
    const int id = touch->getId();
    // With multi-touch on, the latest finger to begin owns touch_id, so moves and the end of an
    // earlier finger no longer match.
    return (id == 0 || buttonMultiTouchEnabled_) && buttonEnabled_ && buttonBeingTouched_ && id == touch_id;
}

bool VRKNodeButton::onTouchBegan(eng::Touch* touch) {
    // Keeps the button alive until return, even if a handler removes it from its parent.
    eng::RefPtr<VRKNodeButton> keep(this);
    // A second finger is claimed and ignored; it must not take over the id of the finger being
    // followed, or that finger's release is lost (and with it, say, a kick).
    if (touch->getId() != 0 && !buttonMultiTouchEnabled_) return true;
    touch_id = touch->getId();

    // Cleared first, so a touch that begins outside leaves its later moves and end ignored.
    buttonBeingTouched_ = false;
    // Swallowing is decided afresh per touch: off by default, on only for a hit, so touches
    // elsewhere still reach other listeners.
    listener_->setSwallowTouches(false);
    if (buttonEnabled_) {
        if (isInside(touch->getLocation())) {
            buttonBeingTouched_ = true;
            scaleUp();
            // Set before the handler runs, so a handler that changes the listener's flag has the
            // last word.
            if (buttonSwallowEnabled_) listener_->setSwallowTouches(true);
            fire(on_button_pressed, this);
        } else {
            fire(on_button_pressed_outside, this);
        }
        moved = false;
    }
    // Claimed even on a miss or while disabled; the swallow flag, not this result, decides whether
    // others see it.
    return true;
}

void VRKNodeButton::onTouchMoved(eng::Touch* touch) {
    if (!tracks(touch)) return;
    eng::RefPtr<VRKNodeButton> keep(this);

    // Shown pressed only while the finger is over the button.
    if (isInside(touch->getLocation())) {
        scaleUp();
    } else {
        scaleDown();
    }
    // Fires for moves off the button as well, after the animation has been switched.
    fire(on_button_pressed_move, this);

    const eng::Size device = getDeviceSize();
    const eng::Vec2 travel = touch->getLocation() - touch->getStartLocation();
    // One percent of the screen per axis: on a 1000 by 2000 device, more than 10 across or 20
    // along. Once set, moved stays set even if the finger returns, and the move handler above
    // still sees the earlier value.
    if (std::fabs(travel.x) > device.width * 0.01f || std::fabs(travel.y) > device.height * 0.01f) {
        moved = true;
    }
}

void VRKNodeButton::onTouchEnded(eng::Touch* touch) {
    if (!tracks(touch)) return;
    eng::RefPtr<VRKNodeButton> keep(this);

    if (isInside(touch->getLocation())) {
        scaleDown();
        // With move-cancel on, a dragged finger lifted over the button plays the release animation
        // but reports nothing.
        if (!(moved && buttonMoveCancelEnabled_)) fire(on_button_released, this);
    } else {
        // A move off the button has already played the release animation.
        fire(on_button_released_outside, this);
    }
    // Cleared after the callbacks, so a release handler still reads the button as touched.
    buttonBeingTouched_ = false;
}

}  // namespace vrk
