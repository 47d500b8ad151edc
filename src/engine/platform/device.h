// Device switches.
#pragma once

namespace eng {

class Device {
  public:
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
};

}  // namespace eng
