// One touch at a time. Returning true from onTouchBegan claims the touch: its moves and end come
// here. A swallowing claimer hides the touch from listeners below it; the flag is read after
// onTouchBegan returns, so a listener may change it while deciding.
#pragma once

#include <functional>

#include "engine/events/event_listener.h"

namespace eng {

class Touch;

class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    EventListenerTouchOneByOne* clone() const override;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool swallow_ = false;
};

}  // namespace eng
