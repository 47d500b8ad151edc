// What the demo player does in the main mode: taps the menu's play, the tutorial's "got it" and the
// game over's first button (a new run, or the bonus it earned), and passes with the hold the pass
// planner finds for the next team-mate. Reads the running scene; changes nothing itself.
#pragma once

#include <optional>

#include "host/demo_player.h"

namespace host {

// The next move when the main scene runs; nothing on any other scene (the field-goal games play
// as usual), a wait while a fade runs or a turn plays out.
std::optional<DemoMove> mainModeMove();

}  // namespace host
