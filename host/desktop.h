// The desktop runner: finds the package and the data folder, opens the window (or draws off screen
// with --headless), installs the real audio and HTTP backends, and runs a Session until it ends.
#pragma once

#include "host/options.h"

namespace host {

// The process exit status: 0 after a normal exit, 1 when the game could not start.
int runDesktop(const Options& options);

}  // namespace host
