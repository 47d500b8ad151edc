/*
 * Reads and writes the text form of input events and converts between event times and frame
 * numbers. parseReplay turns the text into events in order, or into an error with no events at
 * all. The header readers scan the same text separately and look just at the comment lines before
 * the first event, which parseReplay skips. A session writes lines with formatReplayEvent and uses
 * frameForTime to decide when an event is due, so the written precision and the rounding there
 * have to fit together.
 */
#include "host/replay.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace host {

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr long kMaxFingers = 10;

// The whole word must be a number. strtod also understands "inf" and "nan" and returns infinity
// for "1e999"; the finite test refuses these. A NaN time would otherwise slip past the order
// checks, since comparisons with it are false.
bool readNumber(std::istringstream& in, double& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Nine digits at most, so the largest value is 999999999 and stoi cannot overflow. With no sign
// allowed, finger ids and key codes from a file are never negative.
bool readInt(std::istringstream& in, int& out) {
    std::string word;
    if (!(in >> word) || word.empty() || word.size() > 9) return false;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
    }
    out = std::stoi(word);
    return true;
}

// Without a '#', find returns npos and substr keeps the whole line. Removing '\r' lets files with
// Windows line endings parse the same way.
std::string trimmed(const std::string& line) {
    auto hash = line.find('#');
    std::string s = line.substr(0, hash);
    auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

}  // namespace

ReplayParse parseReplay(const std::string& text) {
    ReplayParse result;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    double last = 0.0;
    while (std::getline(lines, raw)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // what an editor shows.
        ++number;
        std::string line = trimmed(raw);
        if (line.empty()) continue;
        auto bad = [&](const std::string& why) {
            result.error = "line " + std::to_string(number) + ": " + why + " in '" + line + "'";
            // Drops the events read so far; a caller gets a complete replay or none.
            result.events.clear();
            return result;
        };
        std::istringstream in(line);
        InputEvent e;
        std::string kind;
        if (!readNumber(in, e.time) || e.time < 0.0) return bad("expected a time in seconds, at least 0");
        // Equal times are allowed and keep their file order, which matters for a down and an up in
        // the same frame. Session::frame relies on this order to walk the events with a single
        // index.
        if (e.time < last) return bad("time goes backwards");
        if (!(in >> kind)) return bad("expected an event after the time");
        if (kind == "down" || kind == "move" || kind == "up") {
            e.kind = kind == "down"   ? InputEvent::Kind::Down
                     : kind == "move" ? InputEvent::Kind::Move
                                      : InputEvent::Kind::Up;
            double x = 0, y = 0;
            if (!readInt(in, e.id) || e.id >= kMaxFingers) return bad("expected a finger id from 0 to 9");
            if (!readNumber(in, x) || !readNumber(in, y)) return bad("expected X and Y in pixels");
            e.x = static_cast<float>(x);
            e.y = static_cast<float>(y);
        } else if (kind == "key") {
            e.kind = InputEvent::Kind::Key;
            if (!readInt(in, e.code)) return bad("expected a key code");
        } else if (kind == "background") {
            e.kind = InputEvent::Kind::Background;
        } else if (kind == "foreground") {
            e.kind = InputEvent::Kind::Foreground;
        } else {
            return bad("unknown event '" + kind + "' (down, move, up, key, background, foreground)");
        }
        std::string extra;
        // Catches surplus words, such as coordinates after "background", instead of silently
        // dropping them.
        if (in >> extra) return bad("unexpected '" + extra + "' at the end");
        last = e.time;
        result.events.push_back(e);
    }
    return result;
}

std::string formatReplayEvent(const InputEvent& e) {
    char buffer[96];
    switch (e.kind) {
        case InputEvent::Kind::Down:
        case InputEvent::Kind::Move:
        case InputEvent::Kind::Up: {
            const char* kind = e.kind == InputEvent::Kind::Down   ? "down"
                               : e.kind == InputEvent::Kind::Move ? "move"
                                                                  : "up";
            std::snprintf(buffer, sizeof buffer, "%.4f %s %d %.1f %.1f", e.time, kind, e.id, e.x, e.y);
            break;
        }
        case InputEvent::Kind::Key:
            std::snprintf(buffer, sizeof buffer, "%.4f key %d", e.time, e.code);
            break;
        case InputEvent::Kind::Background:
            std::snprintf(buffer, sizeof buffer, "%.4f background", e.time);
            break;
        case InputEvent::Kind::Foreground:
            std::snprintf(buffer, sizeof buffer, "%.4f foreground", e.time);
            break;
    }
    return buffer;
}

std::optional<uint32_t> replaySeed(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string content = trimmed(line);
        if (!content.empty()) break;  // the events have started
        // Here the line is blank or a comment, so any text found follows a '#'. Reading after
        // "seed " stops at the first non-digit: "seed 7, start bonus" gives 7. A number above 32
        // bits is passed over and the search goes on with the next line.
        auto at = line.find("seed ");
        if (line.find('#') == std::string::npos || at == std::string::npos) continue;
        std::istringstream in(line.substr(at + 5));
        unsigned long long seed = 0;
        if (in >> seed && seed <= 0xffffffffull) return static_cast<uint32_t>(seed);
    }
    return std::nullopt;
}

// The seed comes from its own pass and the first usable one wins. For size and start, a later
// mention replaces an earlier one.
ReplayHeader replayHeader(const std::string& text) {
    ReplayHeader header;
    header.seed = replaySeed(text);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!trimmed(line).empty()) break;  // the events have started
        const auto hash = line.find('#');
        if (hash == std::string::npos) continue;
        std::string words = line.substr(hash + 1);
        // Blanks in place of commas let "540x960," be read as a plain word.
        for (char& c : words) {
            if (c == ',') c = ' ';
        }
        std::istringstream in(words);
        std::string word;
        while (in >> word) {
            std::string value;
            if (word == "size" && in >> value) {
                const auto x = value.find('x');
                int w = 0, h = 0;
                // With no 'x' in the value both streams are empty, so readInt fails and neither
                // side is set.
                std::istringstream a(value.substr(0, x == std::string::npos ? 0 : x));
                std::istringstream b(x == std::string::npos ? "" : value.substr(x + 1));
                if (readInt(a, w) && readInt(b, h) && w > 0 && h > 0) {
                    header.width = w;
                    header.height = h;
                }
            } else if (word == "start" && in >> value) {
                // Any word is accepted as a name here; adoptReplayHeader compares it with the
                // known scenes.
                header.start = value;
            }
        }
    }
    return header;
}

// Frame 1 starts at 0.016667 s and is written as 0.0167, which is 1.002 frames; plain rounding up
// would deliver it at frame 2, while 0.752 rounds up to 1. Time 0 gives frame 0.
long frameForTime(double time) {
    // A quarter frame of slack absorbs the four decimals a recorded time is written with.
    return static_cast<long>(std::ceil(time / kStep - 0.25));
}

// Start time of a frame. Passing it through frameForTime returns the same frame, also after
// rounding to four decimals.
double timeForFrame(long frame) {
    return frame * kStep;
}

}  // namespace host
