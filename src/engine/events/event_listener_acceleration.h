// Receives every accelerometer reading while its node is on stage.
#pragma once

#include <functional>

#include "engine/events/event_listener.h"

namespace eng {

class EventListenerAcceleration : public EventListener {
  public:
    static EventListenerAcceleration* create(const std::function<void(Acceleration*, Event*)>& callback);
    EventListenerAcceleration* clone() const override;

    std::function<void(Acceleration*, Event*)> onAccelerationEvent;

  private:
    EventListenerAcceleration() : EventListener(Type::ACCELERATION) {}
};

}  // namespace eng
