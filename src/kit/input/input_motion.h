// Accelerometer adapter: switches the accelerometer on and records the last reading.
#pragma once

#include <functional>
#include <memory>

namespace eng {
class Node;
struct Acceleration;
}  // namespace eng

namespace vrk {

class VRKInputMotion {
  public:
    using MotionCallback = std::function<void()>;

    VRKInputMotion();
    virtual ~VRKInputMotion();
    VRKInputMotion(const VRKInputMotion&) = delete;
    VRKInputMotion& operator=(const VRKInputMotion&) = delete;

    // In g, as the engine reports them.
    virtual float getAccelerationX();
    virtual float getAccelerationY();
    virtual float getAccelerationZ();
    // Acceleration x / y times 90.
    virtual float getTiltX();
    virtual float getTiltY();
    // Called after every reading is stored.
    virtual void setOnMotion(const MotionCallback& callback);

    // Switches the accelerometer on and creates the listener, bound to node. Once per node.
    void assemble(eng::Node* node);

  protected:
    void motion(const eng::Acceleration& acceleration);

    float acceleration_x = 0.f;
    float acceleration_y = 0.f;
    float acceleration_z = 0.f;
    float tilt_x = 0.f;
    float tilt_y = 0.f;
    MotionCallback on_motion = [] {};

  private:
    std::shared_ptr<bool> alive_;
};

}  // namespace vrk
