// Mouse adapter: attaches a mouse listener to a node and records held buttons, cursor and wheel.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace eng {
class Node;
class EventMouse;
}  // namespace eng

namespace vrk {

class VRKInputMouse {
  public:
    // Takes the button number (0 left, 1 right, 2 middle).
    using MouseCallback = std::function<void(int)>;

    VRKInputMouse();
    virtual ~VRKInputMouse();
    VRKInputMouse(const VRKInputMouse&) = delete;
    VRKInputMouse& operator=(const VRKInputMouse&) = delete;

    // Held buttons, in the order pressed.
    virtual std::vector<int> getMouseButtons();
    // While disabled, every mouse event is ignored.
    virtual void setMouseEnabled(bool enabled);
    virtual bool getMouseEnabled();
    virtual float getCursorX();
    virtual float getCursorY();
    virtual float getScrollX();
    virtual float getScrollY();
    virtual void setOnMousePressed(const MouseCallback& callback);
    virtual void setOnMouseReleased(const MouseCallback& callback);

    // Creates the listener, bound to node (scene-graph priority). Once per node.
    void assemble(eng::Node* node);

  protected:
    void mouseDown(const eng::EventMouse& event);
    void mouseUp(const eng::EventMouse& event);
    void mouseMove(const eng::EventMouse& event);
    void mouseScroll(const eng::EventMouse& event);

    std::vector<int> buttons_;
    bool enabled_ = true;
    float cursor_x = 0.f;
    float cursor_y = 0.f;
    float scroll_x = 0.f;
    float scroll_y = 0.f;
    MouseCallback on_pressed = [](int) {};
    MouseCallback on_released = [](int) {};

  private:
    std::shared_ptr<bool> alive_;
};

}  // namespace vrk
