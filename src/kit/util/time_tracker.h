// Server time. sync() asks the time service (network_settings.h) for its Unix time and keeps the
// difference to the device clock, so timed rewards can be measured against a clock the player
// cannot wind forward. Callbacks run on the main thread during a frame. Main thread only.
//
// Only the newest sync counts: an older one still in flight reports failure when it lands and
// changes nothing. An answer that holds no plausible time is a failed sync with difference 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vrk {

// The server time in an answer of the time service: 10 decimal digits at offset 17 of the body.
// Empty when the body is shorter than that, longer than kMaxTimeAnswerBytes (no time service
// answers at that length), or holds anything but the digits '0'-'9' there.
inline constexpr size_t kMaxTimeAnswerBytes = 4096;
std::optional<int64_t> readServerTime(const std::string& body);

class VRKTimeTracker : public std::enable_shared_from_this<VRKTimeTracker> {
  public:
    using Clock = std::function<int64_t()>;

    static std::shared_ptr<VRKTimeTracker> getInstance();
    // Drops the shared instance; the next getInstance() starts unsynced. For tests.
    static void destroyInstance();

    // Use getInstance(): sync() needs the tracker held by a shared pointer.
    VRKTimeTracker();
    virtual ~VRKTimeTracker() = default;

    virtual void setTimerSynced(bool synced) { synced_ = synced; }
    virtual bool getTimerSynced() const { return synced_; }

    // Clears the synced flag and asks the time service. Exactly one callback runs, once, when the
    // answer lands; an empty one throws std::bad_function_call then.
    void sync(std::function<void()> onSuccess, std::function<void()> onFailure);
    // Device Unix time plus the difference (synced or not).
    int64_t getCurrentTime() const;
    // Seconds left of a span that began at start (Unix seconds) and lasts duration: -1 while not
    // synced, otherwise never below 0.
    int64_t getRemainingTime(int64_t start, int64_t duration) const;

    // The device clock in Unix seconds; tests fix it. An empty clock restores the system's.
    void setDeviceClock(Clock clock);

  private:
    void onAnswer(uint64_t sync, bool succeed, const std::string& body, const std::string& error,
                  const std::function<void()>& onSuccess, const std::function<void()>& onFailure);
    int64_t deviceTime() const;

    int32_t difference_ = 0;  // server minus device, seconds
    bool synced_ = false;
    uint64_t lastSync_ = 0;  // numbers the syncs, so a late answer of an older one is recognised
    Clock clock_;
};

}  // namespace vrk
