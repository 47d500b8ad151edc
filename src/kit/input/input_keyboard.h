// Key adapter: attaches a keyboard listener to a node and records the keys held. Screens that
// react to the back key (code 6) inherit it as a second base, call assemble(this) while building
// and act in the pressed callback.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/events/event.h"

namespace eng {
class Node;
}

namespace vrk {

class VRKInputKeyboard {
  public:
    using KeyCode = eng::EventKeyboard::KeyCode;
    using KeyCallback = std::function<void(KeyCode)>;

    VRKInputKeyboard();
    virtual ~VRKInputKeyboard();
    VRKInputKeyboard(const VRKInputKeyboard&) = delete;
    VRKInputKeyboard& operator=(const VRKInputKeyboard&) = delete;

    // Keys held, in the order pressed; a key reported pressed twice is listed twice.
    virtual std::vector<KeyCode> getPressedKeys();
    // While disabled, key events are ignored completely.
    virtual void setKeyboardEnabled(bool enabled);
    virtual bool getKeyboardEnabled();
    virtual void setOnKeyboardPressed(const KeyCallback& callback);
    virtual KeyCallback getOnKeyboardPressed();
    virtual void setOnKeyboardReleased(const KeyCallback& callback);
    virtual KeyCallback getOnKeyboardReleased();

    // Creates the listener, bound to node (scene-graph priority). Once per node.
    void assemble(eng::Node* node);

  protected:
    void keyPressed(KeyCode code);
    void keyReleased(KeyCode code);

    std::vector<KeyCode> pressedKeys_;
    bool keyboardEnabled_ = true;
    KeyCallback on_pressed = [](KeyCode) {};
    KeyCallback on_released = [](KeyCode) {};

  private:
    // The listener may outlive this adapter (it belongs to the dispatcher); it checks this first.
    std::shared_ptr<bool> alive_;
};

}  // namespace vrk
