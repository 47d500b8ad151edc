/*
 * Holds one process-wide flag, initially off; setting it does nothing else here.
 */
#include "engine/platform/device.h"

namespace eng {

namespace {
bool gAccelerometer = false;
}

void Device::setAccelerometerEnabled(bool enabled) {
    gAccelerometer = enabled;
}

bool Device::isAccelerometerEnabled() {
    return gAccelerometer;
}

}  // namespace eng
