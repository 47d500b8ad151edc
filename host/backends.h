// The real engine backends of the desktop: the SDL renderer (the window, or an off-screen software
// surface with --headless), SDL_mixer audio (silent with --headless, so a headless run makes no
// sound), and libcurl HTTP. Installed before the launch, removed after the game has shut down.
#pragma once

#include <SDL.h>

#include "host/options.h"

namespace host {

class Backends {
  public:
    ~Backends();
    // window is null for --headless. False (with a message) when drawing cannot start.
    bool install(SDL_Window* window, const Options& options);
    // Shows the frame just drawn in the window.
    void present();
    void uninstall();

  private:
    SDL_Window* window_ = nullptr;
    bool installed_ = false;
};

}  // namespace host
