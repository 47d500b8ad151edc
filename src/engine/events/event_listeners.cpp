// create() and clone() of the listener kinds.
#include "engine/events/event_listener_acceleration.h"
#include "engine/events/event_listener_keyboard.h"
#include "engine/events/event_listener_mouse.h"
#include "engine/events/event_listener_touch_one_by_one.h"

namespace eng {

// The autorelease() call gives up the creating reference, so callers receive a listener they must
// not delete. The other create() functions follow the same pattern.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

// The four callbacks and the swallow flag are copied one by one, so a member added to the class
// must be added here too or clones lose it. Unset callbacks stay empty in the copy.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    auto* l = create();
    l->swallow_ = swallow_;
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

// Both callbacks are copies, so reassigning one on the clone leaves this listener alone; pointers
// they captured still refer to the same objects.
EventListenerKeyboard* EventListenerKeyboard::clone() const {
    auto* l = create();
    l->onKeyPressed = onKeyPressed;
    l->onKeyReleased = onKeyReleased;
    return l;
}

EventListenerMouse* EventListenerMouse::create() {
    auto* l = new EventListenerMouse();
    l->autorelease();
    return l;
}

EventListenerMouse* EventListenerMouse::clone() const {
    auto* l = create();
    l->onMouseDown = onMouseDown;
    l->onMouseUp = onMouseUp;
    l->onMouseMove = onMouseMove;
    l->onMouseScroll = onMouseScroll;
    return l;
}

EventListenerAcceleration* EventListenerAcceleration::create(
    const std::function<void(Acceleration*, Event*)>& callback) {
    auto* l = new EventListenerAcceleration();
    l->onAccelerationEvent = callback;
    l->autorelease();
    return l;
}

// The callback is the sole member this class adds, so passing it to create() copies all of it.
EventListenerAcceleration* EventListenerAcceleration::clone() const {
    return create(onAccelerationEvent);
}

}  // namespace eng
