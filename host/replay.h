// Replay files: one input event a line, times in seconds of game time, points in frame pixels with
// the origin at the top left (as on screen), "#" starts a comment:
//   0.5 down 0 270 480
//   0.5 move 0 271 470
//   1.2 up 0 271 470
//   3.0 key 6
//   4.0 background
//   4.5 foreground
// The live host records the same lines, so a recorded session replays exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/input_event.h"

namespace host {

struct ReplayParse {
    std::vector<InputEvent> events;  // in file order; times never decrease
    std::string error;               // "line N: ..." for the first bad line; empty when all were read
    bool ok() const { return error.empty(); }
};

ReplayParse parseReplay(const std::string& text);
// The seed a recording names in its header comments ("# ... seed N ..." before the first event).
std::optional<uint32_t> replaySeed(const std::string& text);
// What a recording's header comments name before the first event ("# size WxH, seed N, start S").
struct ReplayHeader {
    std::optional<uint32_t> seed;
    std::optional<int> width, height;  // both or neither
    std::string start;                 // empty when not named
};
ReplayHeader replayHeader(const std::string& text);
// One line without a newline, in the form parseReplay reads back to the same event.
std::string formatReplayEvent(const InputEvent& event);

// The frame an event is delivered before: the first frame starting at or after its time (frame n
// starts at n / 60 s). Written times are rounded, so a small tolerance keeps a recorded event on
// the frame it was recorded for.
long frameForTime(double time);
double timeForFrame(long frame);

}  // namespace host
