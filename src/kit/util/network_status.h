// Whether the internet is reachable: one GET to the reachability address (network_settings.h).
// The answer's content is ignored; any 2xx is online, anything else (no connection, an HTTP error,
// the timeout) offline. The callback runs on the main thread during a frame.
#pragma once

#include <functional>

namespace vrk {

// Exactly one of the two is called, once. An empty one throws std::bad_function_call when its turn
// comes.
void checkNetworkStatus(std::function<void()> onOnline, std::function<void()> onOffline);

}  // namespace vrk
