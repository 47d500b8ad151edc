/*
 * Turns each event into a console line, a JSON line on disk and, when a collector is set, an HTTP
 * POST of that same JSON. All functions share one State. logEvent() queues events until
 * initialize() has run and delivers them at once afterwards; initialize() drains the queue through
 * the same deliver(), oldest first. The observer is told of a call before that call changes any
 * state.
 */
#include "analytics/analytics.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <ctime>
#include <deque>
#include <fstream>

#include "engine/net/http_client.h"
#include "engine/platform/console.h"
#include "engine/platform/file_utils.h"

namespace analytics {

namespace {

constexpr char kFileName[] = "analytics.jsonl";

struct State {
    bool initialized = false;
    int session = 0;
    std::string collectorUrl;
    std::deque<std::pair<Event, int>> pending;  // events and the session they were logged in
    Observer observer;
};

// Built on first use, so it is ready even for a call made during static initialisation. reset()
// assigns to this same object, so references to it stay valid.
State& state() {
    static State s;
    return s;
}

std::string utcNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buffer;
}

void notify(const Call& call) {
    // Copy first: an observer may replace itself.
    Observer observer = state().observer;
    if (observer) observer(call);
}

// Opens and closes the file for each line, so no handle is held between events. The last test
// covers a failed open as well as a failed write, and the event is not retried.
void appendLine(const std::string& line) {
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + kFileName;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
    if (!out) eng::log("ANALYTICS :: Append failed for file %s.", path.c_str());
}

void forward(const Event& event, const std::string& line) {
    const std::string& url = state().collectorUrl;
    if (url.empty()) return;
    eng::HttpRequest request;
    request.type = eng::HttpRequest::Type::POST;
    request.url = url;
    request.headers = {"Content-Type: application/json"};
    request.body = line;
    request.tag = "analytics";
    const std::string what = event.category + "/" + event.action;
    // The name is captured by value because the response may arrive after the event is gone.
    eng::HttpClient::getInstance()->send(request, [what](const eng::HttpResponse& response) {
        if (!response.succeed) {
            eng::log("ANALYTICS :: Forward failed for event %s (status %ld).", what.c_str(),
                     response.responseCode);
        }
    });
}

void deliver(const Event& event, int session) {
    eng::log("ANALYTICS :: Event %s / %s / %s / %ld", event.category.c_str(), event.action.c_str(),
             event.label.c_str(), event.value);
    // The time is taken at delivery, so a queued event carries the moment initialize() ran, while
    // its session number is the one from when it was logged.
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
    // A repeated call is still reported to the observer but does nothing else.
    if (s.initialized) return;
    s.initialized = true;
    eng::log("ANALYTICS :: Initialised, %zu event(s) waiting.", s.pending.size());
    while (!s.pending.empty()) {
        // The binding holds a copy of the entry, so it outlives the pop on the next line.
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
    // Raised after the observer was told, so an observer that reads getSessionNumber() sees the
    // previous number. The first session is 1.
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
        // Storing the session here keeps it right when startSession() runs before the queue is
        // drained.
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
        // A refused URL also drops the one accepted earlier, so events do not keep going to the
        // old collector.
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

// The writer escapes quotes and line breaks inside the strings, which keeps one event on one line.
// Lengths are passed explicitly, so a string with a zero byte is not cut short. Apart from the
// time, the launch event in session 0 reads
// "session":0,"category":"START_GAME","action":"START","label":"0","value":0.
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

// Also sets the session number back to 0. Lines already written to disk stay.
void reset() {
    state() = State{};
}

}  // namespace analytics
