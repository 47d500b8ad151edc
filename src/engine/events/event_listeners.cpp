// create() and clone() of the listener kinds.
#include "engine/core/create.h"
#include "engine/events/event_listener_acceleration.h"
#include "engine/events/event_listener_keyboard.h"
#include "engine/events/event_listener_mouse.h"
#include "engine/events/event_listener_touch_one_by_one.h"

namespace eng {

// The constructor already leaves a listener with no handlers and swallowing off, so the init step
// has nothing to set up and just reports true.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createWith(new (std::nothrow) EventListenerTouchOneByOne(),
                      [](EventListenerTouchOneByOne&) { return true; });
}

// Copies the swallow flag and the handlers but no base-class state: enabled, paused, priority and
// node keep their defaults, so a clone of a disabled listener starts enabled and must be
// registered on its own.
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
    return createWith(new (std::nothrow) EventListenerKeyboard(),
                      [](EventListenerKeyboard&) { return true; });
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    auto* l = create();
    l->onKeyPressed = onKeyPressed;
    l->onKeyReleased = onKeyReleased;
    return l;
}

EventListenerMouse* EventListenerMouse::create() {
    return createWith(new (std::nothrow) EventListenerMouse(), [](EventListenerMouse&) { return true; });
}

EventListenerMouse* EventListenerMouse::clone() const {
    auto* l = create();
    l->onMouseDown = onMouseDown;
    l->onMouseUp = onMouseUp;
    l->onMouseMove = onMouseMove;
    l->onMouseScroll = onMouseScroll;
    return l;
}

// The init step holds callback by reference, so it has to run before create returns.
EventListenerAcceleration* EventListenerAcceleration::create(
    const std::function<void(Acceleration*, Event*)>& callback) {
    return createWith(new (std::nothrow) EventListenerAcceleration(), [&](EventListenerAcceleration& l) {
        l.onAccelerationEvent = callback;
        return true;
    });
}

// The handler is the one thing this kind adds to its base, so passing it through create copies all
// a clone needs.
EventListenerAcceleration* EventListenerAcceleration::clone() const {
    return create(onAccelerationEvent);
}

}  // namespace eng
