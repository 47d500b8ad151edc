/*
 * Holds one settings value for the whole program, filled from the build's addresses on first use.
 * Callers get a reference to it, so one they keep shows later changes too.
 */
#include "kit/util/network_settings.h"

#include "network_addresses.h"

namespace vrk {
namespace {

VRKNetworkSettings& current() {
    static VRKNetworkSettings settings = defaultNetworkSettings();
    return settings;
}

}  // namespace

VRKNetworkSettings defaultNetworkSettings() {
    VRKNetworkSettings s;
    s.timeServiceAddress = settings::kTimeServiceAddress;
    s.reachabilityAddress = settings::kReachabilityAddress;
    return s;
}

const VRKNetworkSettings& getNetworkSettings() {
    return current();
}

void setNetworkSettings(const VRKNetworkSettings& settings) {
    current() = settings;
}

}  // namespace vrk
