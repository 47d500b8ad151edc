/*
 * Turns one HTTP request into a call of one of two callbacks, taking address and timeout from the
 * settings current at the call.
 */
#include "kit/util/network_status.h"

#include "engine/net/http_client.h"
#include "kit/util/network_settings.h"

namespace vrk {

void checkNetworkStatus(std::function<void()> onOnline, std::function<void()> onOffline) {
    const VRKNetworkSettings& settings = getNetworkSettings();
    eng::HttpRequest request;
    request.url = settings.reachabilityAddress;
    request.timeoutSeconds = settings.timeoutSeconds;
    request.tag = "vrk_network_status";
    // The lambda owns both callbacks because the answer arrives after this function has returned.
    eng::HttpClient::getInstance()->send(
        request,
        [onOnline = std::move(onOnline), onOffline = std::move(onOffline)](const eng::HttpResponse& r) {
            if (r.succeed)
                onOnline();
            else
                onOffline();
        });
}

}  // namespace vrk
