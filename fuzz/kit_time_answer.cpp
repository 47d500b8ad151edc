// Arbitrary bytes as the time service's answer, through the tracker's whole answer path: it must
// never crash, and it syncs exactly when the answer holds a time whose difference fits, with that
// difference; otherwise it stays unsynced with difference 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/net/scripted_http_client.h"
#include "engine/platform/console.h"
#include "kit/util/network_settings.h"
#include "kit/util/time_tracker.h"

namespace {

constexpr int64_t kNow = 1700000000;

eng::ScriptedHttpClient* setUp() {
    eng::Console::setSink([](const std::string&) {});
    auto client = std::make_unique<eng::ScriptedHttpClient>();
    eng::ScriptedHttpClient* raw = client.get();
    eng::HttpClient::setInstance(std::move(client));
    vrk::VRKNetworkSettings settings = vrk::defaultNetworkSettings();
    settings.timeServiceAddress = "https://time.fuzz";
    vrk::setNetworkSettings(settings);
    vrk::VRKTimeTracker::getInstance()->setDeviceClock([] { return kNow; });
    return raw;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static eng::ScriptedHttpClient* http = setUp();
    const std::string body(reinterpret_cast<const char*>(bytes), size);
    http->clear();
    http->scriptOk("https://time.fuzz/actualtime.cgi?lzbc=gpkick", body);

    auto tracker = vrk::VRKTimeTracker::getInstance();
    int succeeded = 0, failed = 0;
    tracker->sync([&] { ++succeeded; }, [&] { ++failed; });
    http->dispatchResponses();

    const std::optional<int64_t> server = vrk::readServerTime(body);
    const bool fits = server && *server - kNow >= std::numeric_limits<int32_t>::min() &&
                      *server - kNow <= std::numeric_limits<int32_t>::max();
    if (succeeded + failed != 1 || tracker->getTimerSynced() != fits || (succeeded == 1) != fits)
        std::abort();
    if (tracker->getCurrentTime() != (fits ? *server : kNow)) std::abort();
    if (fits && tracker->getRemainingTime(*server, 10) != 10) std::abort();
    return 0;
}
