/*
 * Follows the mouse over a listener bound to a node: buttons held, last cursor position and last
 * wheel movement. assemble() wraps the four handlers in the same guard and gives them to the
 * listener. Button events run a callback and then change buttons_, while moves and scrolls just
 * overwrite stored values for callers to poll. The button callbacks may destroy the adapter, so
 * those handlers check alive_ before they go on.
 */
#include "kit/input/input_mouse.h"

#include <algorithm>

#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_mouse.h"
#include "engine/scene/node.h"
#include "kit/util/device.h"

namespace vrk {

VRKInputMouse::VRKInputMouse() : alive_(std::make_shared<bool>(true)) {}

VRKInputMouse::~VRKInputMouse() = default;

std::vector<int> VRKInputMouse::getMouseButtons() {
    return buttons_;
}
void VRKInputMouse::setMouseEnabled(bool enabled) {
    enabled_ = enabled;
}
bool VRKInputMouse::getMouseEnabled() {
    return enabled_;
}
float VRKInputMouse::getCursorX() {
    return cursor_x;
}
float VRKInputMouse::getCursorY() {
    return cursor_y;
}
float VRKInputMouse::getScrollX() {
    return scroll_x;
}
float VRKInputMouse::getScrollY() {
    return scroll_y;
}
// An empty function would throw at the next press; use a do-nothing lambda to remove a callback.
void VRKInputMouse::setOnMousePressed(const MouseCallback& callback) {
    on_pressed = callback;
}
void VRKInputMouse::setOnMouseReleased(const MouseCallback& callback) {
    on_released = callback;
}

void VRKInputMouse::assemble(eng::Node* node) {
    eng::EventListenerMouse* listener = eng::EventListenerMouse::create();
    std::weak_ptr<bool> alive = alive_;
    // Builds the guarded lambda for one handler, given as a member pointer, so the four events
    // share the same checks. The inner lambda captures by value because it outlives both bind and
    // this call.
    auto bind = [this, alive, node](void (VRKInputMouse::*handler)(const eng::EventMouse&)) {
        return [this, alive, node, handler](eng::EventMouse* event) {
            // This test comes before the node is retained and before the handler is called through
            // this, as both may be gone when alive has expired.
            if (alive.expired() || !event) return;
            eng::RefPtr<eng::Node> keep(node);
            (this->*handler)(*event);
        };
    };
    listener->onMouseDown = bind(&VRKInputMouse::mouseDown);
    listener->onMouseUp = bind(&VRKInputMouse::mouseUp);
    listener->onMouseMove = bind(&VRKInputMouse::mouseMove);
    listener->onMouseScroll = bind(&VRKInputMouse::mouseScroll);
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void VRKInputMouse::mouseDown(const eng::EventMouse& event) {
    if (!enabled_) return;
    const int button = int(event.getMouseButton());
    std::weak_ptr<bool> alive = alive_;
    MouseCallback callback = on_pressed;
    callback(button);
    if (alive.expired()) return;
    // Listed after the callback, so getMouseButtons() called from within it does not yet include
    // this button.
    buttons_.push_back(button);
}

void VRKInputMouse::mouseUp(const eng::EventMouse& event) {
    if (!enabled_) return;
    const int button = int(event.getMouseButton());
    // A button that went down while the adapter was disabled is not in the list, so its release is
    // dropped without a callback.
    if (std::find(buttons_.begin(), buttons_.end(), button) == buttons_.end()) return;
    std::weak_ptr<bool> alive = alive_;
    MouseCallback callback = on_released;
    callback(button);
    if (alive.expired()) return;
    // The earlier search result is not reused, since the callback may have altered the list.
    auto it = std::find(buttons_.begin(), buttons_.end(), button);
    if (it != buttons_.end()) buttons_.erase(it);
}

void VRKInputMouse::mouseMove(const eng::EventMouse& event) {
    if (!enabled_) return;
    cursor_x = event.getCursorX();
    // The event's y is shifted up by the device height: on a device 720 high, an event y of -100
    // is stored as 620.
    cursor_y = getDeviceSize().height + event.getCursorY();
}

void VRKInputMouse::mouseScroll(const eng::EventMouse& event) {
    if (!enabled_) return;
    // The last event's values, not a running total; they stay until the next scroll event replaces
    // them.
    scroll_x = event.getScrollX();
    scroll_y = event.getScrollY();
}

}  // namespace vrk
