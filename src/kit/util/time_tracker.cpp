/*
 * Keeps a clock that follows a server's time by storing one number, the server's seconds minus the
 * device's. A sync clears the synced flag, sends an HTTP request and returns; the answer later
 * passes through a parser and a range check before the difference is stored and the flag set
 * again. Time queries then need no network, as they add the stored difference to the device clock.
 * Remaining-time queries depend on the flag, so they give -1 from the start of a sync until it
 * succeeds.
 */
#include "kit/util/time_tracker.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "engine/net/http_client.h"
#include "kit/util/log.h"
#include "kit/util/network_settings.h"

namespace vrk {
namespace {

constexpr char kTimePath[] = "/actualtime.cgi?lzbc=gpkick";
constexpr size_t kTimeOffset = 17;
constexpr size_t kTimeDigits = 10;

// Returned by reference, so that callers can fill or empty the shared slot itself.
std::shared_ptr<VRKTimeTracker>& instanceSlot() {
    static std::shared_ptr<VRKTimeTracker> instance;
    return instance;
}

void logFailure(const std::string& why) {
    vrklog("VRK TIME TRACKER :: time sync failed: " + why, false);
}

}  // namespace

std::optional<int64_t> readServerTime(const std::string& body) {
    // The shortest accepted body is 17 + 10 = 27 bytes, which keeps the loop below inside the
    // string.
    if (body.size() < kTimeOffset + kTimeDigits || body.size() > kMaxTimeAnswerBytes) return std::nullopt;
    int64_t seconds = 0;
    for (size_t i = kTimeOffset; i < kTimeOffset + kTimeDigits; ++i) {
        const char c = body[i];
        if (c < '0' || c > '9') return std::nullopt;
        // Ten digits reach 9999999999, which needs 64 bits.
        seconds = seconds * 10 + (c - '0');
    }
    return seconds;
}

std::shared_ptr<VRKTimeTracker> VRKTimeTracker::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_shared<VRKTimeTracker>();
    return slot;
}

void VRKTimeTracker::destroyInstance() {
    instanceSlot().reset();
}

VRKTimeTracker::VRKTimeTracker() = default;

void VRKTimeTracker::setDeviceClock(Clock clock) {
    clock_ = std::move(clock);
}

int64_t VRKTimeTracker::deviceTime() const {
    return clock_ ? clock_() : static_cast<int64_t>(std::time(nullptr));
}

int64_t VRKTimeTracker::getCurrentTime() const {
    return deviceTime() + difference_;
}

int64_t VRKTimeTracker::getRemainingTime(int64_t start, int64_t duration) const {
    if (!getTimerSynced()) return -1;
    // With start 900, duration 200 and a current time of 1000, 100 seconds remain; from 1100 on
    // the result is 0.
    return std::max<int64_t>(0, start + duration - getCurrentTime());
}

void VRKTimeTracker::sync(std::function<void()> onSuccess, std::function<void()> onFailure) {
    setTimerSynced(false);
    // Numbered before sending, so the callback carries this sync's own number to compare with the
    // newest.
    const uint64_t sync = ++lastSync_;
    const VRKNetworkSettings& settings = getNetworkSettings();
    eng::HttpRequest request;
    request.url = settings.timeServiceAddress + kTimePath;
    request.timeoutSeconds = settings.timeoutSeconds;
    request.tag = "vrk_time_tracker";
    // The tracker stays alive until its answer lands, even past destroyInstance().
    eng::HttpClient::getInstance()->send(
        request, [self = shared_from_this(), sync, onSuccess = std::move(onSuccess),
                  onFailure = std::move(onFailure)](const eng::HttpResponse& r) {
            self->onAnswer(sync, r.succeed, r.body, r.errorBuffer, onSuccess, onFailure);
        });
}

void VRKTimeTracker::onAnswer(uint64_t sync, bool succeed, const std::string& body, const std::string& error,
                              const std::function<void()>& onSuccess,
                              const std::function<void()>& onFailure) {
    // Checked before anything else, so an outdated answer touches neither the difference nor the
    // flag.
    if (sync != lastSync_) {
        logFailure("a newer sync was started");
        onFailure();
        return;
    }
    if (!succeed) {
        logFailure(error.empty() ? std::string("no answer") : error);
        onFailure();
        return;
    }
    // Reading past a short answer, or trusting one that is not a time, would move the clock by an
    // arbitrary amount: such an answer leaves no difference and counts as a failure.
    const std::optional<int64_t> server = readServerTime(body);
    // Server 1000 and device 940 give +60. Without a server time the 0 would pass the range check,
    // hence the separate test of server.
    const int64_t difference = server ? *server - deviceTime() : 0;
    if (!server || difference < std::numeric_limits<int32_t>::min() ||
        difference > std::numeric_limits<int32_t>::max()) {
        difference_ = 0;
        logFailure(server ? "the server time is out of range" : "the answer holds no server time");
        onFailure();
        return;
    }
    difference_ = static_cast<int32_t>(difference);
    // Set before onSuccess runs, so that callback can already ask for remaining time.
    setTimerSynced(true);
    onSuccess();
    vrklog("VRK TIME TRACKER :: time synced with time difference from server " + std::to_string(difference_),
           true);
}

}  // namespace vrk
