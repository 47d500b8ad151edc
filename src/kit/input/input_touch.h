// Single-finger touch adapter with swipe detection: attaches a one-by-one touch listener to a
// node and tracks touches that begin on the node's bounding box. Cancelled touches are not handled.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {
class Node;
class Touch;
class EventListenerTouchOneByOne;
}  // namespace eng

namespace vrk {

class VRKInputTouch {
  public:
    // One tracked touch, in world coordinates; copied into every callback.
    struct TouchData {
        int32_t id = 0;
        // Location minus previous location; (0, 0) at touch-began.
        float delta_x = 0.f;
        float delta_y = 0.f;
        float start_x = 0.f;
        float start_y = 0.f;
        float location_x = 0.f;
        float location_y = 0.f;
        float max_force = 0.f;
        float force = 0.f;
        // force / max_force when max_force > 0, else 0.
        float normalized_force = 0.f;
    };
    using TouchCallback = std::function<void(TouchData)>;

    VRKInputTouch();
    virtual ~VRKInputTouch();
    VRKInputTouch(const VRKInputTouch&) = delete;
    VRKInputTouch& operator=(const VRKInputTouch&) = delete;

    virtual std::vector<TouchData> getTouches();
    virtual void setTouchEnabled(bool enabled);
    virtual bool getTouchEnabled();
    virtual void setTouchCallbacksEnabled(bool enabled);
    virtual bool getTouchCallbacksEnabled();
    virtual void setTouchSwipeEnabled(bool enabled);
    virtual bool getTouchSwipeEnabled();
    // Whether a touch that began on the node hides itself from listeners below.
    virtual void setTouchSwallowEnabled(bool enabled);
    virtual bool getTouchSwallowEnabled();
    // When set, the first swipe of a touch stops its tracking (no further swipes, moves or end).
    virtual void setTouchSwipeEndsTracking(bool enabled);
    virtual bool getTouchSwipeEndsTracking();
    virtual void setOnTouchBegan(const TouchCallback& callback);
    virtual void setOnTouchEnded(const TouchCallback& callback);
    virtual void setOnTouchMoved(const TouchCallback& callback);
    // Any direction; called before the direction's own callback.
    virtual void setOnTouchSwipe(const TouchCallback& callback);
    virtual void setOnTouchSwipeUp(const TouchCallback& callback);
    virtual void setOnTouchSwipeDown(const TouchCallback& callback);
    virtual void setOnTouchSwipeLeft(const TouchCallback& callback);
    virtual void setOnTouchSwipeRight(const TouchCallback& callback);

    // Creates the listener, bound to node (scene-graph priority). Once per node.
    void assemble(eng::Node* node);

    // A swipe is a travel from the start beyond this: 10% of the device's longer side.
    static float swipeThreshold();

  protected:
    bool touchBegan(eng::Touch* touch);
    void touchMoved(eng::Touch* touch);
    void touchEnded(eng::Touch* touch);
    bool insideNode(const eng::Touch* touch) const;

    std::vector<TouchData> touches_;
    bool touchEnabled_ = true;
    bool callbacksEnabled_ = true;
    bool swipeEnabled_ = true;
    bool swallow_ = false;
    bool swipeEndsTracking_ = false;
    TouchCallback on_began = [](TouchData) {};
    TouchCallback on_ended = [](TouchData) {};
    TouchCallback on_moved = [](TouchData) {};
    TouchCallback on_swipe = [](TouchData) {};
    TouchCallback on_swipe_up = [](TouchData) {};
    TouchCallback on_swipe_down = [](TouchData) {};
    TouchCallback on_swipe_left = [](TouchData) {};
    TouchCallback on_swipe_right = [](TouchData) {};

  private:
    eng::Node* node_ = nullptr;                            // the node assemble() bound to
    eng::EventListenerTouchOneByOne* listener_ = nullptr;  // valid while alive_ is seen by it
    std::shared_ptr<bool> alive_;
};

}  // namespace vrk
