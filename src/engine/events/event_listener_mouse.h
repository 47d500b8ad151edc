// Receives every mouse event while its node is on stage.
#pragma once

#include <functional>

#include "engine/events/event_listener.h"

namespace eng {

class EventListenerMouse : public EventListener {
  public:
    static EventListenerMouse* create();
    EventListenerMouse* clone() const override;

    std::function<void(EventMouse*)> onMouseDown;
    std::function<void(EventMouse*)> onMouseUp;
    std::function<void(EventMouse*)> onMouseMove;
    std::function<void(EventMouse*)> onMouseScroll;

  private:
    EventListenerMouse() : EventListener(Type::MOUSE) {}
};

}  // namespace eng
