// Listeners are bound to a node (scene-graph priority: top-most first) or to a fixed priority.
#pragma once

#include <functional>

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/events/event.h"

namespace eng {

class Node;

class EventListener : public Ref {
  public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, MOUSE, ACCELERATION };

    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The bound node, or null for fixed-priority listeners / after removal.
    Node* getAssociatedNode() const { return node_; }
    bool isRegistered() const { return registered_; }
    virtual EventListener* clone() const = 0;

  protected:
    explicit EventListener(Type type) : type_(type) {}

  private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    int fixedPriority_ = 0;
    uint64_t orderAdded_ = 0;
    Node* node_ = nullptr;
};

}  // namespace eng
