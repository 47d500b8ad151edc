/*
 * Turns each logged event into one JSON line, appends it to a file and, when a collector URL is
 * set, posts the same line over HTTP. logEvent() queues events until initialize() drains the queue
 * through deliver(), the path later events take directly. All of this works on one shared State,
 * whose counters let a run of failures or skipped forwards be logged once at its start and once,
 * with a total, at its end. The answers to forwards arrive in a callback that updates the same
 * State.
 */
#include "analytics/analytics.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>

#include "engine/net/http_client.h"
#include "engine/platform/console.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/write_failures.h"

namespace analytics {

namespace {

constexpr char kFileName[] = "analytics.jsonl";

// Everything reset() clears. The generation counter is kept outside, because it has to survive a
// reset to tell old answers from new ones.
struct State {
    bool initialized = false;
    int session = 0;
    std::string collectorUrl;
    std::deque<std::pair<Event, int>> pending;  // events and the session they were logged in
    Observer observer;
    // Forwards sent and not yet answered; past kMaxForwardsInFlight events are not forwarded.
    size_t forwardsInFlight = 0;
    size_t forwardsDropped = 0;  // since the collector fell behind
    // Lines that did not reach analytics.jsonl since the first failure was said.
    size_t linesLost = 0;
};

// Bumped by reset(), so answers to an earlier plug-in's forwards change nothing.
unsigned gGeneration = 0;

State& state() {
    static State s;
    return s;
}

std::string utcNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    // The formatted time takes 20 characters and a terminator, so 32 bytes are enough.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buffer;
}

void notify(const Call& call) {
    // Copy first: an observer may replace itself.
    Observer observer = state().observer;
    if (observer) observer(call);
}

// Opens, writes and closes the file on every call, so no descriptor is held between events and a
// file removed meanwhile is created again. On failure, why names the step that failed and the
// system's reason.
bool appendAll(const std::string& path, const std::string& text, std::string& why) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::string("open: ") + std::strerror(errno);
        return false;
    }
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        // A signal arrived before anything was written; the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The reason is taken before close(), which may change errno.
            why = std::string("write: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        // write() may accept only part of the text. If it takes 50 of 120 bytes, data moves on by
        // 50 and the loop goes round again for the remaining 70.
        data += n;
        left -= size_t(n);
    }
    // Some file systems report a failed write only at close, so its result counts as well.
    if (::close(fd) != 0) {
        why = std::string("close: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// A failing file is said once; the lines lost meanwhile are counted and named when it works again.
void appendLine(const std::string& line) {
    State& s = state();
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + kFileName;
    std::string why;
    if (!appendAll(path, line + "\n", why)) {
        // The old count is tested, so only the first lost line of a run is logged; with three
        // failures in a row linesLost ends at 3. The report below is still made for each of them.
        if (s.linesLost++ == 0) {
            eng::log(
                "ANALYTICS :: Append failed for file %s (%s); events are lost from it until it works again.",
                path.c_str(), why.c_str());
        }
        eng::reportWriteFailure(path, why);
        return;
    }
    if (s.linesLost > 0) {
        eng::log("ANALYTICS :: Append works again for file %s; %zu event(s) were lost from it.", path.c_str(),
                 s.linesLost);
        // Back to zero, so that a later failure is logged as a new one.
        s.linesLost = 0;
    }
}

void forward(const Event& event, const std::string& line) {
    State& s = state();
    const std::string& url = s.collectorUrl;
    if (url.empty()) return;
    const std::string what = event.category + "/" + event.action;
    // With 8 forwards unanswered, the ninth event is counted in forwardsDropped and logged, and a
    // tenth only raises the count to 2. Dropped events are not queued for a later try.
    if (s.forwardsInFlight >= kMaxForwardsInFlight) {
        if (s.forwardsDropped++ == 0) {
            eng::log(
                "ANALYTICS :: Forwarding behind for collector %s: %zu events unanswered; later events "
                "stay in %s only until it answers.",
                url.c_str(), s.forwardsInFlight, kFileName);
        }
        return;
    }
    eng::HttpRequest request;
    request.type = eng::HttpRequest::Type::POST;
    request.url = url;
    request.headers = {"Content-Type: application/json"};
    request.body = line;
    request.tag = "analytics";
    // Counted before send(), so the count already includes this forward whenever its answer comes.
    ++s.forwardsInFlight;
    // Copied into the callback, to be compared with the current value when the answer arrives.
    const unsigned generation = gGeneration;
    eng::HttpClient::getInstance()->send(request, [what, generation](const eng::HttpResponse& response) {
        if (!response.succeed) {
            const std::string why = !response.errorBuffer.empty() ? response.errorBuffer
                                    : response.responseCode != 0
                                        ? "HTTP status " + std::to_string(response.responseCode)
                                        : std::string("no answer");
            eng::log("ANALYTICS :: Forward failed for event %s (%s).", what.c_str(), why.c_str());
        }
        // After a reset() the in-flight count started again from zero, so an old answer must not
        // lower it for forwards it does not belong to. The failure above is logged either way.
        if (generation != gGeneration) return;
        State& now = state();
        if (now.forwardsInFlight > 0) --now.forwardsInFlight;
        // Forwarding resumes as soon as one slot is free, but the total is logged only when no
        // forward is left unanswered. Until then further drops add to the same count without a
        // second "behind" line.
        if (now.forwardsDropped > 0 && now.forwardsInFlight == 0) {
            eng::log("ANALYTICS :: Forwarding caught up; %zu event(s) were not forwarded.",
                     now.forwardsDropped);
            now.forwardsDropped = 0;
        }
    });
}

void deliver(const Event& event, int session) {
    eng::log("ANALYTICS :: Event %s / %s / %s / %ld", event.category.c_str(), event.action.c_str(),
             event.label.c_str(), event.value);
    // Formatted once, so the file and the collector get the same text. The time is that of
    // delivery: an event that waited for initialize() carries the time it was written.
    const std::string line = formatEventLine(event, session, utcNow());
    appendLine(line);
    forward(event, line);
}

bool hasScheme(const std::string& url, const std::string& scheme) {
    return url.size() > scheme.size() && url.compare(0, scheme.size(), scheme) == 0;
}

}  // namespace

void initialize() {
    State& s = state();
    Call call;
    call.kind = Call::Kind::Initialize;
    notify(call);
    // A repeated call still reaches the observer above, but does nothing more.
    if (s.initialized) return;
    s.initialized = true;
    eng::log("ANALYTICS :: Initialised, %zu event(s) waiting.", s.pending.size());
    while (!s.pending.empty()) {
        // The binding copies the entry, so it stays valid after pop_front().
        auto [event, session] = s.pending.front();
        s.pending.pop_front();
        deliver(event, session);
    }
}

void startSession() {
    State& s = state();
    Call call;
    call.kind = Call::Kind::StartSession;
    notify(call);
    // The first session is number 1. Events already queued keep the number stored with them.
    ++s.session;
    eng::log("ANALYTICS :: Session %d started.", s.session);
}

void logEvent(const std::string& category, const std::string& action, const std::string& label, long value) {
    State& s = state();
    Call call;
    call.kind = Call::Kind::Event;
    call.event = Event{category, action, label, value};
    notify(call);
    if (!s.initialized) {
        // The session is stored now because startSession() may run before the queue is drained.
        s.pending.emplace_back(call.event, s.session);
        return;
    }
    deliver(call.event, s.session);
}

bool isInitialized() {
    return state().initialized;
}

int getSessionNumber() {
    return state().session;
}

size_t getPendingCount() {
    return state().pending.size();
}

bool setCollectorUrl(const std::string& url) {
    State& s = state();
    if (url.empty()) {
        s.collectorUrl.clear();
        return true;
    }
    if (!hasScheme(url, "http://") && !hasScheme(url, "https://")) {
        eng::log("ANALYTICS :: Collector refused for URL %s: only http:// and https:// are used.",
                 url.c_str());
        // A refused URL also drops the one set before.
        s.collectorUrl.clear();
        return false;
    }
    s.collectorUrl = url;
    return true;
}

const std::string& getCollectorUrl() {
    return state().collectorUrl;
}

void setObserver(Observer observer) {
    state().observer = std::move(observer);
}

// The writer escapes quotes and line breaks inside the texts, which keeps each event on a single
// line. The launch event ends as
// "session":0,"category":"START_GAME","action":"START","label":"0","value":0}.
std::string formatEventLine(const Event& event, int session, const std::string& time) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("time");
    writer.String(time.c_str(), static_cast<rapidjson::SizeType>(time.size()));
    writer.Key("session");
    writer.Int(session);
    writer.Key("category");
    writer.String(event.category.c_str(), static_cast<rapidjson::SizeType>(event.category.size()));
    writer.Key("action");
    writer.String(event.action.c_str(), static_cast<rapidjson::SizeType>(event.action.size()));
    writer.Key("label");
    writer.String(event.label.c_str(), static_cast<rapidjson::SizeType>(event.label.size()));
    writer.Key("value");
    writer.Int64(event.value);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void reset() {
    // Assigns into the same static object, so references obtained from state() stay valid.
    state() = State{};
    ++gGeneration;
}

}  // namespace analytics
