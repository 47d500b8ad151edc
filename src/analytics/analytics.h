// The analytics plug-in: initialise, start a session, log events (category, action, label, value).
//
// Every event reaches the console and is appended as one JSON line to "analytics.jsonl" in the
// writable directory. Events logged before initialise() are held in order and written when it runs,
// so the launch's first event is never lost. A line that cannot be appended is reported to
// eng::reportWriteFailure; the first failure is logged once. Forwarding to a collector over HTTP
// happens only when a collector URL is set (off by default); a failed forward is logged with the
// transport's reason and the line on disk stays. At most kMaxForwardsInFlight forwards wait for an
// answer at once: while a slow collector holds them, further events are not forwarded (one line
// says so) but still reach the file. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace analytics {

constexpr size_t kMaxForwardsInFlight = 8;

struct Event {
    std::string category;
    std::string action;
    std::string label;
    long value = 0;
};

// What the plug-in was asked to do, in call order (tests record this to check the launch order).
struct Call {
    enum class Kind { Event, Initialize, StartSession };
    Kind kind = Kind::Event;
    Event event;  // for Kind::Event
};

void initialize();
void startSession();
void logEvent(const std::string& category, const std::string& action, const std::string& label, long value);

bool isInitialized();
// 0 before the first startSession().
int getSessionNumber();
// Events waiting for initialise().
size_t getPendingCount();

// The collector events are POSTed to as JSON; empty turns forwarding off. Only http:// and
// https:// URLs are accepted; anything else is refused with a log line and leaves forwarding off.
bool setCollectorUrl(const std::string& url);
const std::string& getCollectorUrl();

// Sees every call as it is made; null removes it.
using Observer = std::function<void(const Call&)>;
void setObserver(Observer observer);

// The compact JSON line written for an event (no trailing newline). session 0 means the event came
// before any session started; time is UTC in ISO 8601.
std::string formatEventLine(const Event& event, int session, const std::string& time);

// Back to a fresh, uninitialised plug-in (pending events dropped, collector off, no observer).
void reset();

}  // namespace analytics
