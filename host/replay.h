// Replay files: one input event a line, times in seconds of game time, points in frame pixels with
// the origin at the top left (as on screen), "#" starts a comment:
//   0.5 down 0 270 480
//   0.5 move 0 271 470
//   1.2 up 0 271 470
//   3.0 key 6
//   4.0 background
//   4.5 foreground
// The live host records the same lines, so a recorded session replays exactly.
//
// Limits, so a wrong or hostile file fails fast and small: a file of at most kMaxReplayBytes, lines
// of at most kMaxReplayLine characters, times from 0 to kMaxReplayTime seconds, points within
// kMaxReplayCoordinate pixels of the origin. A bad line is quoted in errors by its first
// kMaxQuotedLine characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/input_event.h"

namespace host {

constexpr size_t kMaxReplayBytes = 64u << 20;  // 64 MiB: days of recorded input
constexpr size_t kMaxReplayLine = 1024;
constexpr double kMaxReplayTime = 1e7;  // seconds, about 115 days
constexpr double kMaxReplayCoordinate = 1e6;
constexpr size_t kMaxQuotedLine = 80;

struct ReplayParse {
    std::vector<InputEvent> events;  // in file order; times never decrease
    std::string error;               // "line N: ..." for the first bad line; empty when all were read
    bool ok() const { return error.empty(); }
};

ReplayParse parseReplay(const std::string& text);

// The whole of a replay file, read within the limits above. error names the file and what is wrong
// with it (missing, a folder, unreadable, too large, a line too long); text is empty then.
struct ReplayText {
    std::string text;
    std::string error;
    bool ok() const { return error.empty(); }
};
ReplayText readReplayFile(const std::string& path);
// readReplayFile, then parseReplay: events, or error "FILE: line N: ...".
ReplayParse loadReplay(const std::string& path, std::string* text = nullptr);
// The seed a recording names in its header comments ("# ... seed N ..." before the first event).
std::optional<uint32_t> replaySeed(const std::string& text);
// What a recording's header comments name before the first event ("# size WxH, seed N, start S").
struct ReplayHeader {
    std::optional<uint32_t> seed;
    std::optional<int> width, height;  // both or neither
    std::string start;                 // empty when not named
};
ReplayHeader replayHeader(const std::string& text);
// One line without a newline, in the form parseReplay reads back to the same event. Events outside
// the limits cannot be written that way: check with recordable() first.
std::string formatReplayEvent(const InputEvent& event);
bool recordable(const InputEvent& event);
// The event with its point brought within the limits (NaN as 0): what a live run applies and
// records, so the recording replays the run it was made in.
InputEvent boundedEvent(InputEvent event);

// The frame an event is delivered before: the first frame starting at or after its time (frame n
// starts at n / 60 s). Written times are rounded, so a small tolerance keeps a recorded event on
// the frame it was recorded for.
long frameForTime(double time);
double timeForFrame(long frame);

}  // namespace host
