/*
 * Turns the engine's key events into two replaceable callbacks and a list of the keys held.
 * assemble() hooks a listener to a node, and its two lambdas hand the key code to keyPressed() and
 * keyReleased(). Both run the user's callback first and update pressedKeys_ afterwards. A callback
 * may destroy the adapter, so they watch alive_ through a weak pointer and leave without touching
 * members once it has expired.
 */
#include "kit/input/input_keyboard.h"

#include <algorithm>

#include "engine/core/ref.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_keyboard.h"
#include "engine/scene/node.h"

namespace vrk {

VRKInputKeyboard::VRKInputKeyboard() : alive_(std::make_shared<bool>(true)) {}

VRKInputKeyboard::~VRKInputKeyboard() = default;

std::vector<VRKInputKeyboard::KeyCode> VRKInputKeyboard::getPressedKeys() {
    return pressedKeys_;
}
// Switches the gate the two handlers test; pressedKeys_ is left as it is.
void VRKInputKeyboard::setKeyboardEnabled(bool enabled) {
    keyboardEnabled_ = enabled;
}
bool VRKInputKeyboard::getKeyboardEnabled() {
    return keyboardEnabled_;
}
// The callback is called without a test for emptiness, and an empty std::function throws when
// called. Pass a do-nothing lambda to switch it off, as the defaults do.
void VRKInputKeyboard::setOnKeyboardPressed(const KeyCallback& callback) {
    on_pressed = callback;
}
VRKInputKeyboard::KeyCallback VRKInputKeyboard::getOnKeyboardPressed() {
    return on_pressed;
}
void VRKInputKeyboard::setOnKeyboardReleased(const KeyCallback& callback) {
    on_released = callback;
}
VRKInputKeyboard::KeyCallback VRKInputKeyboard::getOnKeyboardReleased() {
    return on_released;
}

void VRKInputKeyboard::assemble(eng::Node* node) {
    eng::EventListenerKeyboard* listener = eng::EventListenerKeyboard::create();
    std::weak_ptr<bool> alive = alive_;
    // The node is kept for the handler's length: a back-key handler often removes its own screen.
    listener->onKeyPressed = [this, alive, node](KeyCode code, eng::Event*) {
        // Tested before the node is touched: when the adapter is a base of the node, both die
        // together and the captured pointer is no longer usable.
        if (alive.expired()) return;
        eng::RefPtr<eng::Node> keep(node);
        keyPressed(code);
    };
    listener->onKeyReleased = [this, alive, node](KeyCode code, eng::Event*) {
        if (alive.expired()) return;
        eng::RefPtr<eng::Node> keep(node);
        keyReleased(code);
    };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void VRKInputKeyboard::keyPressed(KeyCode code) {
    if (!keyboardEnabled_) return;
    std::weak_ptr<bool> alive = alive_;
    // Run from a copy, since the callback may call setOnKeyboardPressed() and so replace the
    // function being executed.
    KeyCallback callback = on_pressed;
    callback(code);
    if (alive.expired()) return;
    // Added after the callback, so inside it getPressedKeys() does not yet show this key.
    pressedKeys_.push_back(code);
}

void VRKInputKeyboard::keyReleased(KeyCode code) {
    if (!keyboardEnabled_) return;
    // A key pressed while disabled was never listed, so its release calls nothing.
    if (std::find(pressedKeys_.begin(), pressedKeys_.end(), code) == pressedKeys_.end()) return;
    std::weak_ptr<bool> alive = alive_;
    KeyCallback callback = on_released;
    callback(code);
    if (alive.expired()) return;
    // Searched anew, as the callback may have changed the list. One entry goes per release:
    // releasing A from [A, B, A] leaves [B, A].
    auto it = std::find(pressedKeys_.begin(), pressedKeys_.end(), code);
    if (it != pressedKeys_.end()) pressedKeys_.erase(it);
}

}  // namespace vrk
