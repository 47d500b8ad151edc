// Delivers input to listeners. Touches: scene-graph listeners top-most first (the node drawn
// last is asked first), skipping nodes off stage or under an invisible ancestor; fixed
// priorities below 0 come before them and above 0 after. Listeners added or removed during a
// dispatch take effect without disturbing it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/deferred_removal.h"
#include "engine/events/event.h"

namespace eng {

class EventListener;
class EventListenerTouchOneByOne;
class Node;
class Touch;

class EventDispatcher {
  public:
    ~EventDispatcher();

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority must not be 0 (0 is the scene graph).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    size_t getListenerCount() const;

    // Raw input, world points. The director calls these for queued events at the start of a frame.
    void dispatchTouchBegan(int id, const Vec2& location);
    void dispatchTouchMoved(int id, const Vec2& location);
    void dispatchTouchEnded(int id, const Vec2& location);
    void dispatchTouchCancelled(int id, const Vec2& location);
    void dispatchKey(EventKeyboard::KeyCode code, bool pressed);
    void dispatchMouse(EventMouse& event);
    void dispatchAcceleration(const Acceleration& acc);
    // Forgets every touch in progress (scene changes, tests).
    void cancelAllTouches();
    // The touches currently down, by id.
    const std::map<int, Touch*>& getActiveTouches() const { return touches_; }

  private:
    struct Claim {
        std::vector<EventListenerTouchOneByOne*> claimers;  // retained
    };
    // Listeners of the given type in delivery order.
    std::vector<EventListener*> ordered(int type, bool forTouch);
    // The one delivery loop, for every kind of event: see the definition.
    template <class HandlerOf, class Call>
    void deliver(std::vector<EventListener*> listeners, Event& event, bool mustBeShown, HandlerOf handlerOf,
                 Call call);
    void endTouch(int id, const Vec2& location, bool cancelled);
    // Registers and retains; false (with a log line) when the listener is already registered.
    bool adopt(EventListener* listener, Node* node, int fixedPriority);
    void forget(EventListener* listener);
    void sweep();

    std::vector<EventListener*> listeners_;  // retained
    std::map<int, Touch*> touches_;          // retained
    std::map<int, Claim> claims_;
    uint64_t nextOrder_ = 1;
    bool enabled_ = true;
    DeferredRemoval removal_{[this] { sweep(); }};
};

}  // namespace eng
