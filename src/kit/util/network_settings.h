// Where the kit's network services send their requests and how long they wait. The addresses start
// as the build settings (GP_TIME_SERVICE_ADDRESS, GP_REACHABILITY_ADDRESS, both HTTPS; the engine's
// client verifies certificates and host names); tests point them at a server on 127.0.0.1.
// Read when a request is sent, so a change applies to the next request. Main thread only.
#pragma once

#include <string>

namespace vrk {

struct VRKNetworkSettings {
    // Scheme, host and optional port; the time tracker appends its path and query.
    std::string timeServiceAddress;
    // Any page; only whether it answers matters.
    std::string reachabilityAddress;
    // A request without an answer by then fails.
    float timeoutSeconds = 10.f;
};

// The build settings with the default timeout.
VRKNetworkSettings defaultNetworkSettings();
const VRKNetworkSettings& getNetworkSettings();
void setNetworkSettings(const VRKNetworkSettings& settings);

}  // namespace vrk
