/*
 * Tracks touches that start on a node and reports began, moved, ended and swipe through callbacks.
 * assemble() must come first, since it stores the node and listener the handlers rely on.
 * touchBegan() adds a record to touches_, touchMoved() and touchEnded() find it again by touch id,
 * and a touch without a record is ignored. Callbacks get a copy of the record and may destroy the
 * adapter, so code that runs after one first checks alive_. Swipes are measured from the start
 * point, not from the previous move.
 */
#include "kit/input/input_touch.h"

#include <algorithm>

#include "engine/core/rect.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/events/touch.h"
#include "engine/scene/node.h"
#include "kit/util/device.h"

namespace vrk {

namespace {

// The engine reports no touch force; both stay 0, so the normalised force is 0 too.
void updateRecord(VRKInputTouch::TouchData& record, const eng::Touch* touch) {
    const eng::Vec2 location = touch->getLocation();
    // The deltas must be taken before the location is overwritten, or they would always be 0. From
    // (100, 200) to (110, 190) they become (10, -10).
    record.delta_x = location.x - record.location_x;
    record.delta_y = location.y - record.location_y;
    record.location_x = location.x;
    record.location_y = location.y;
    record.max_force = 0.f;
    record.force = 0.f;
    record.normalized_force = record.max_force > 0.f ? record.force / record.max_force : 0.f;
}

// The record a touch's events find: the first with its id.
std::vector<VRKInputTouch::TouchData>::iterator findFirst(std::vector<VRKInputTouch::TouchData>& touches,
                                                          int id) {
    return std::find_if(touches.begin(), touches.end(),
                        [id](const VRKInputTouch::TouchData& t) { return t.id == id; });
}

void eraseFirst(std::vector<VRKInputTouch::TouchData>& touches, int id) {
    // Does nothing when the id is not listed, which covers a record already removed during a
    // callback.
    auto it = findFirst(touches, id);
    if (it != touches.end()) touches.erase(it);
}

}  // namespace

VRKInputTouch::VRKInputTouch() : alive_(std::make_shared<bool>(true)) {}

VRKInputTouch::~VRKInputTouch() = default;

std::vector<VRKInputTouch::TouchData> VRKInputTouch::getTouches() {
    return touches_;
}
// Disabling stops new touches from being tracked and silences callbacks, but records that exist
// are still updated and are removed when their touch ends.
void VRKInputTouch::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
}
bool VRKInputTouch::getTouchEnabled() {
    return touchEnabled_;
}
// Governs began, moved and ended, and with them swallowing. Swipe callbacks have their own switch
// and still run while this one is off.
void VRKInputTouch::setTouchCallbacksEnabled(bool enabled) {
    callbacksEnabled_ = enabled;
}
bool VRKInputTouch::getTouchCallbacksEnabled() {
    return callbacksEnabled_;
}
void VRKInputTouch::setTouchSwipeEnabled(bool enabled) {
    swipeEnabled_ = enabled;
}
bool VRKInputTouch::getTouchSwipeEnabled() {
    return swipeEnabled_;
}
// Read when a touch begins, so a change applies from the next touch on.
void VRKInputTouch::setTouchSwallowEnabled(bool enabled) {
    swallow_ = enabled;
}
bool VRKInputTouch::getTouchSwallowEnabled() {
    return swallow_;
}
void VRKInputTouch::setTouchSwipeEndsTracking(bool enabled) {
    swipeEndsTracking_ = enabled;
}
bool VRKInputTouch::getTouchSwipeEndsTracking() {
    return swipeEndsTracking_;
}
void VRKInputTouch::setOnTouchBegan(const TouchCallback& callback) {
    on_began = callback;
}
void VRKInputTouch::setOnTouchEnded(const TouchCallback& callback) {
    on_ended = callback;
}
void VRKInputTouch::setOnTouchMoved(const TouchCallback& callback) {
    on_moved = callback;
}
void VRKInputTouch::setOnTouchSwipe(const TouchCallback& callback) {
    on_swipe = callback;
}
void VRKInputTouch::setOnTouchSwipeUp(const TouchCallback& callback) {
    on_swipe_up = callback;
}
void VRKInputTouch::setOnTouchSwipeDown(const TouchCallback& callback) {
    on_swipe_down = callback;
}
void VRKInputTouch::setOnTouchSwipeLeft(const TouchCallback& callback) {
    on_swipe_left = callback;
}
void VRKInputTouch::setOnTouchSwipeRight(const TouchCallback& callback) {
    on_swipe_right = callback;
}

float VRKInputTouch::swipeThreshold() {
    const eng::Size device = getDeviceSize();
    // On a 1920 x 1080 device this is 192, in either orientation and for both axes.
    return 0.1f * std::max(device.width, device.height);
}

void VRKInputTouch::assemble(eng::Node* node) {
    node_ = node;
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener_ = listener;
    std::weak_ptr<bool> alive = alive_;
    listener->onTouchBegan = [this, alive, node](eng::Touch* touch, eng::Event*) {
        // False leaves the touch unclaimed, as there is no adapter left to follow it.
        if (alive.expired()) return false;
        eng::RefPtr<eng::Node> keep(node);
        return touchBegan(touch);
    };
    listener->onTouchMoved = [this, alive, node](eng::Touch* touch, eng::Event*) {
        if (alive.expired()) return;
        eng::RefPtr<eng::Node> keep(node);
        touchMoved(touch);
    };
    listener->onTouchEnded = [this, alive, node](eng::Touch* touch, eng::Event*) {
        if (alive.expired()) return;
        eng::RefPtr<eng::Node> keep(node);
        touchEnded(touch);
    };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

bool VRKInputTouch::insideNode(const eng::Touch* touch) const {
    const eng::Node* parent = node_->getParent();
    // The bounding box is in the parent's coordinates, so the world location is converted to that
    // space first. Under an unscaled parent whose origin is at (100, 0), a touch at (130, 20) is
    // tested as (30, 20). Without a parent the world location is used directly.
    const eng::Vec2 point = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return node_->getBoundingBox().containsPoint(point);
}

bool VRKInputTouch::touchBegan(eng::Touch* touch) {
    // The flag belongs to the listener and would carry over from the previous touch. Resetting it
    // first lets touches that miss the node, or arrive while disabled, reach the listeners below.
    listener_->setSwallowTouches(false);
    // Claimed either way; only touches that begin on the node are tracked.
    if (!touchEnabled_ || !insideNode(touch)) return true;

    TouchData record;
    record.id = touch->getId();
    record.start_x = record.location_x = touch->getLocation().x;
    record.start_y = record.location_y = touch->getLocation().y;
    touches_.push_back(record);
    if (callbacksEnabled_) {
        // Set before the callback, which may destroy the adapter; after it no member is used.
        listener_->setSwallowTouches(swallow_);
        TouchCallback callback = on_began;
        callback(record);
    }
    return true;
}

void VRKInputTouch::touchMoved(eng::Touch* touch) {
    const int id = touch->getId();
    auto it = findFirst(touches_, id);
    if (it == touches_.end()) return;
    // Done even while disabled, so that after enabling again the next delta covers one step rather
    // than the whole pause.
    updateRecord(*it, touch);
    if (!touchEnabled_) return;

    // Copied because a callback can change touches_ and invalidate the iterator; the swipe test
    // below uses this same snapshot.
    const TouchData record = *it;
    std::weak_ptr<bool> alive = alive_;
    // Copies: a callback may replace itself or end the adapter's owner.
    auto call = [&alive](TouchCallback callback, const TouchData& data) {
        // The result tells the caller whether the adapter still exists; on false it must return
        // without reading a member.
        callback(data);
        return !alive.expired();
    };
    if (callbacksEnabled_ && !call(on_moved, record)) return;
    if (!swipeEnabled_) return;

    const float threshold = swipeThreshold();
    const float dx = record.location_x - record.start_x;
    const float dy = record.location_y - record.start_y;
    struct Direction {
        bool holds;
        const TouchCallback* callback;
    };
    // Strict comparisons, so a travel of exactly the threshold is no swipe. A diagonal can satisfy
    // two rows: with a threshold of 192, a travel of (200, 250) holds for up and for right, and up
    // comes first.
    const Direction directions[] = {{dy > threshold, &on_swipe_up},
                                    {dy < -threshold, &on_swipe_down},
                                    {dx < -threshold, &on_swipe_left},
                                    {dx > threshold, &on_swipe_right}};
    for (const Direction& direction : directions) {
        if (!direction.holds) continue;
        // The short circuit matters: if on_swipe destroys the adapter, the direction's pointer
        // leads into a dead object and must not be read. For a diagonal, on_swipe runs once per
        // matching direction.
        if (!call(on_swipe, record) || !call(*direction.callback, record)) return;
        // Without this flag the start point stays put, so each further move beyond the threshold
        // reports the swipe again.
        if (swipeEndsTracking_) {
            eraseFirst(touches_, id);
            return;
        }
    }
}

void VRKInputTouch::touchEnded(eng::Touch* touch) {
    const int id = touch->getId();
    auto it = findFirst(touches_, id);
    if (it == touches_.end()) return;
    updateRecord(*it, touch);
    const TouchData record = *it;

    // The end is reported just for a finger lifted over the node. One that slid off gets no
    // callback, but its record is still removed below.
    if (touchEnabled_ && insideNode(touch) && callbacksEnabled_) {
        std::weak_ptr<bool> alive = alive_;
        TouchCallback callback = on_ended;
        callback(record);
        if (alive.expired()) return;
    }
    // Removed after the callback, so getTouches() still lists the touch while on_ended runs. The
    // search by id replaces the iterator, which the callback may have invalidated.
    eraseFirst(touches_, id);
}

}  // namespace vrk
