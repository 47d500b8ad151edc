/*
 * Receives accelerometer readings through a listener bound to a node and keeps the latest one,
 * with a tilt derived from it. assemble() enables the sensor and registers the listener; from then
 * on each reading goes through motion(), which overwrites the five stored values and then calls
 * on_motion. The callback takes no arguments, so its receiver reads the values through the
 * getters.
 */
#include "kit/input/input_motion.h"

#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_acceleration.h"
#include "engine/platform/device.h"
#include "engine/scene/node.h"

namespace vrk {

VRKInputMotion::VRKInputMotion() : alive_(std::make_shared<bool>(true)) {}

VRKInputMotion::~VRKInputMotion() = default;

float VRKInputMotion::getAccelerationX() {
    return acceleration_x;
}
float VRKInputMotion::getAccelerationY() {
    return acceleration_y;
}
float VRKInputMotion::getAccelerationZ() {
    return acceleration_z;
}
float VRKInputMotion::getTiltX() {
    return tilt_x;
}
float VRKInputMotion::getTiltY() {
    return tilt_y;
}
void VRKInputMotion::setOnMotion(const MotionCallback& callback) {
    on_motion = callback;
}

void VRKInputMotion::assemble(eng::Node* node) {
    eng::Device::setAccelerometerEnabled(true);
    std::weak_ptr<bool> alive = alive_;
    eng::EventListenerAcceleration* listener = eng::EventListenerAcceleration::create(
        [this, alive, node](eng::Acceleration* acceleration, eng::Event*) {
            // The adapter is tested before the node is retained, because a node that is also the
            // adapter is gone once alive has expired.
            if (alive.expired() || !acceleration) return;
            eng::RefPtr<eng::Node> keep(node);
            motion(*acceleration);
        });
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void VRKInputMotion::motion(const eng::Acceleration& acceleration) {
    acceleration_x = float(acceleration.x);
    acceleration_y = float(acceleration.y);
    acceleration_z = float(acceleration.z);
    // A linear scale, not an arcsine, and not clamped: 0.5 gives 45, -1 gives -90 and 1.2 gives
    // 108.
    tilt_x = acceleration_x * 90.f;
    tilt_y = acceleration_y * 90.f;
    // The copy lets the callback replace itself through setOnMotion(). No member is used after the
    // call, so no second test of alive_ is needed here; add one if code follows it.
    MotionCallback callback = on_motion;
    callback();
}

}  // namespace vrk
