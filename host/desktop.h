// The desktop runner: finds the package and the data folder, opens the window (or draws off screen
// with --headless), installs the real audio and HTTP backends, and runs a Session until it ends.
#pragma once

#include "host/options.h"

namespace host {

// A window was asked for but there is no display to put it on (./play then runs the headless demo).
constexpr int kExitNoDisplay = 3;

// The process exit status: 0 after a normal exit, kExitNoDisplay, or 1 when the game could not start.
int runDesktop(const Options& options);

}  // namespace host
