/*
 * Turns input events into lines of text and back. Reading takes a file through size and
 * line-length checks into one string, which is parsed for its events and scanned separately for
 * the settings in its leading comment lines. Writing goes one event at a time: boundedEvent and
 * recordable hold an event to the limits the parser applies, so a formatted line can be read back
 * as long as the times do not run backwards. The last two functions convert between seconds and
 * frames.
 */
#include "host/replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "engine/platform/file_utils.h"

namespace host {

namespace {

constexpr double kStep = 1.0 / 60.0;
// Shared by the parser and recordable: finger ids run from 0 to 9.
constexpr long kMaxFingers = 10;

// Takes a whole word and wants all of it used, so "1.5s" fails. strtod also accepts "nan" and
// "inf" and overflows to infinity; the finite check turns those away.
bool readNumber(std::istringstream& in, double& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Digits only, so no sign is accepted. Nine of them reach 999999999, which fits an int, so stoi
// cannot throw.
bool readInt(std::istringstream& in, int& out) {
    std::string word;
    if (!(in >> word) || word.empty() || word.size() > 9) return false;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
    }
    out = std::stoi(word);
    return true;
}

// The start of a bad line as it can be shown on a console: control bytes and bytes past ASCII
// (a binary file) as '?'.
std::string quoted(const std::string& line) {
    std::string out;
    for (size_t i = 0; i < line.size() && i < kMaxQuotedLine; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        out.push_back(c >= 0x20 && c < 0x7f ? char(c) : '?');
    }
    if (line.size() > kMaxQuotedLine) out += "...";
    return out;
}

// Formats twice: once to measure, once to write. The first pass uses up its argument list, so the
// second needs the copy. The extra byte in the size is for the terminator, which lands on the
// string's own.
std::string printed(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out(n > 0 ? size_t(n) : 0, '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
    va_end(again);
    return out;
}

bool withinCoordinates(double v) {
    return std::fabs(v) <= kMaxReplayCoordinate;
}

// NaN has to be caught first, because fmax and fmin would turn it into a limit; infinities do end
// at the limits.
float boundedCoordinate(float v) {
    if (std::isnan(v)) return 0.f;
    const float limit = static_cast<float>(kMaxReplayCoordinate);
    return std::fmin(std::fmax(v, -limit), limit);
}

// Without a '#' the position is npos and substr keeps the whole line. Stripping '\r' lets files
// with Windows line ends parse.
std::string trimmed(const std::string& line) {
    auto hash = line.find('#');
    std::string s = line.substr(0, hash);
    auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

}  // namespace

// Stops at the first bad line. Blank and comment lines are skipped but still counted, so the
// number in an error matches the file.
ReplayParse parseReplay(const std::string& text) {
    ReplayParse result;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    double last = 0.0;
    while (std::getline(lines, raw)) {
        ++number;
        std::string line = trimmed(raw);
        if (line.empty()) continue;
        // Clears the events read so far, so a failed parse never hands back part of a session.
        auto bad = [&](const std::string& why) {
            result.error = "line " + std::to_string(number) + ": " + why + " in '" + quoted(line) + "'";
            result.events.clear();
            return result;
        };
        std::istringstream in(line);
        InputEvent e;
        std::string kind;
        if (!readNumber(in, e.time) || e.time < 0.0 || e.time > kMaxReplayTime)
            return bad("expected a time in seconds from 0 to " + printed("%.0f", kMaxReplayTime));
        // Equal times are fine: several events may fall on the same moment and keep their order in
        // the file.
        if (e.time < last) return bad("time goes backwards");
        if (!(in >> kind)) return bad("expected an event after the time");
        if (kind == "down" || kind == "move" || kind == "up") {
            e.kind = kind == "down"   ? InputEvent::Kind::Down
                     : kind == "move" ? InputEvent::Kind::Move
                                      : InputEvent::Kind::Up;
            double x = 0, y = 0;
            if (!readInt(in, e.id) || e.id >= kMaxFingers) return bad("expected a finger id from 0 to 9");
            if (!readNumber(in, x) || !readNumber(in, y) || !withinCoordinates(x) || !withinCoordinates(y))
                return bad("expected X and Y in pixels, within " + printed("%.0f", kMaxReplayCoordinate));
            // The range was checked as double, before narrowing to float.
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
        // A leftover word fails the line, so "2.0 key 6 7" is an error rather than key 6.
        if (in >> extra) return bad("unexpected '" + extra + "' at the end");
        last = e.time;
        result.events.push_back(e);
    }
    return result;
}

// Writes the fields in the order parseReplay reads them, for example "1.5000 down 0 270.0 480.5"
// or "2.0000 key 6". It checks no limits itself; recordable does that.
std::string formatReplayEvent(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Down:
        case InputEvent::Kind::Move:
        case InputEvent::Kind::Up: {
            const char* kind = e.kind == InputEvent::Kind::Down   ? "down"
                               : e.kind == InputEvent::Kind::Move ? "move"
                                                                  : "up";
            return printed("%.4f %s %d %.1f %.1f", e.time, kind, e.id, e.x, e.y);
        }
        case InputEvent::Kind::Key:
            return printed("%.4f key %d", e.time, e.code);
        case InputEvent::Kind::Background:
            return printed("%.4f background", e.time);
        case InputEvent::Kind::Foreground:
            return printed("%.4f foreground", e.time);
    }
    return std::string();
}

bool recordable(const InputEvent& e) {
    // Written as a negated range so that a NaN time, which fails both comparisons, is refused too.
    if (!(e.time >= 0.0 && e.time <= kMaxReplayTime)) return false;
    switch (e.kind) {
        case InputEvent::Kind::Down:
        case InputEvent::Kind::Move:
        case InputEvent::Kind::Up:
            return e.id >= 0 && e.id < kMaxFingers && withinCoordinates(e.x) && withinCoordinates(e.y);
        case InputEvent::Kind::Key:
            // The largest code readInt can read back, nine digits long.
            return e.code >= 0 && e.code <= 999999999;
        default:
            return true;
    }
}

// Changes only the position; a time, finger id or key code out of range is left for recordable to
// refuse.
InputEvent boundedEvent(InputEvent e) {
    e.x = boundedCoordinate(e.x);
    e.y = boundedCoordinate(e.y);
    return e;
}

ReplayText readReplayFile(const std::string& path) {
    ReplayText out;
    auto failed = [&](const std::string& why) {
        out.text.clear();
        out.error = path + ": " + why;
        return out;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failed(std::string("cannot read the replay file (") + std::strerror(errno) + ")");
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return failed("is a folder, not a replay file");
    }
    // Refuses a large regular file before reading it. A pipe or device has no such size to test,
    // so the read below carries the same limit.
    if (S_ISREG(info.st_mode) && size_t(info.st_size) > kMaxReplayBytes) {
        ::close(fd);
        return failed("larger than " + std::to_string(kMaxReplayBytes >> 20) + " MiB, not a replay file");
    }
    // Lines are checked as they arrive, so a source without line ends stops at the first long one.
    size_t lineStart = 0;
    int line = 1;
    bool lineTooLong = false;
    // The line number and line start carry over between calls, so a line arriving in pieces is
    // measured as a whole. A line of exactly kMaxReplayLine characters passes; one more stops the
    // scan with lineStart still at that line, which the error below quotes.
    auto checkLines = [&](const std::string& text, size_t from) {
        size_t i = from;
        for (; i < text.size() && i - lineStart <= kMaxReplayLine; ++i) {
            if (text[i] != '\n') continue;
            ++line;
            lineStart = i + 1;
        }
        lineTooLong = i - lineStart > kMaxReplayLine;
        return !lineTooLong;
    };
    // Kept apart from errno, which close may change before the message is built.
    int reason = 0;
    const eng::BoundedRead result = eng::readBounded(fd, kMaxReplayBytes, out.text, reason, checkLines);
    ::close(fd);
    if (result == eng::BoundedRead::Failed) {
        return failed(std::string("cannot read the replay file (") + std::strerror(reason) + ")");
    }
    if (result == eng::BoundedRead::TooLarge) {
        return failed("larger than " + std::to_string(kMaxReplayBytes >> 20) + " MiB, not a replay file");
    }
    if (lineTooLong) {
        // One character more than quoted shows, so that it sees the line is cut and adds "...".
        const std::string start = out.text.substr(lineStart, kMaxQuotedLine + 1);
        return failed("line " + std::to_string(line) + ": longer than " + std::to_string(kMaxReplayLine) +
                      " characters in '" + quoted(start) + "'");
    }
    return out;
}

ReplayParse loadReplay(const std::string& path, std::string* text) {
    ReplayText file = readReplayFile(path);
    ReplayParse parsed;
    if (!file.ok()) {
        parsed.error = file.error;
        return parsed;
    }
    parsed = parseReplay(file.text);
    if (!parsed.ok()) parsed.error = path + ": " + parsed.error;
    // Moved out only after parsing has used it. The caller gets the text even when parsing failed,
    // but the target is left untouched when the file could not be read.
    if (text) *text = std::move(file.text);
    return parsed;
}

// Looks only at the comment lines before the first event, and the first usable seed wins: "# seed
// 42, size 540x960" gives 42, since reading stops at the comma. A number above 4294967295 is
// passed over and the search goes on.
std::optional<uint32_t> replaySeed(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string content = trimmed(line);
        if (!content.empty()) break;  // the events have started
        auto at = line.find("seed ");
        if (line.find('#') == std::string::npos || at == std::string::npos) continue;
        std::istringstream in(line.substr(at + 5));
        unsigned long long seed = 0;
        if (in >> seed && seed <= 0xffffffffull) return static_cast<uint32_t>(seed);
    }
    return std::nullopt;
}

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
        for (char& c : words) {
            // Lets "# size 1080x1920, start main" split into plain words; otherwise the comma
            // would stick to the height and readInt would refuse it.
            if (c == ',') c = ' ';
        }
        std::istringstream in(words);
        std::string word;
        while (in >> word) {
            std::string value;
            if (word == "size" && in >> value) {
                const auto x = value.find('x');
                int w = 0, h = 0;
                // Without an 'x' both halves are empty and readInt fails, so the header keeps the
                // size it had. A later valid size replaces an earlier one.
                std::istringstream a(value.substr(0, x == std::string::npos ? 0 : x));
                std::istringstream b(x == std::string::npos ? "" : value.substr(x + 1));
                if (readInt(a, w) && readInt(b, h) && w > 0 && h > 0) {
                    header.width = w;
                    header.height = h;
                }
            } else if (word == "start" && in >> value) {
                header.start = value;
            }
        }
    }
    return header;
}

// Frame 1 is at 0.016667 s and is written as 0.0167, which is 1.002 frames. Rounding that up would
// give 2; taking off the quarter first leaves 0.752, which rounds up to 1. Time 0 gives frame 0.
long frameForTime(double time) {
    // A quarter frame of slack absorbs the four decimals a recorded time is written with.
    return static_cast<long>(std::ceil(time / kStep - 0.25));
}

// Frame 120 is at 2 seconds; frameForTime turns that back into 120.
double timeForFrame(long frame) {
    return frame * kStep;
}

}  // namespace host
