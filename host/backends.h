// The real engine backends of the desktop: the SDL renderer (the window, or an off-screen software
// surface with --headless), SDL_mixer audio (silent with --headless, so a headless run makes no
// sound), and libcurl HTTP (the browser's fetch in the web build). Installed before the launch,
// removed after the game has shut down.
#pragma once

#include <SDL.h>

#include <string>

#include "host/options.h"

namespace eng {
class SdlRenderer;
}

namespace host {

class Backends {
  public:
    ~Backends();
    // window is null for --headless. False (with a message) when drawing cannot start.
    bool install(SDL_Window* window, const Options& options);
    // The last frame as a PNG, when drawing off screen; false for a window.
    bool saveFrame(const std::string& path);
    // Whether the next frame is drawn at all (see FrameGate): off screen, and in a window that
    // draws fewer than 60 frames a second.
    void setDrawNextFrame(bool draw);
    // A window event (SDL_WINDOWEVENT_*): the next frame is shown even if nothing changed once the
    // window was uncovered, and drawn whole once its buffers may have been lost.
    void windowEvent(Uint8 event);
    // Writes the window's own pixels at the end of the next frame (GRIDIRON_WINDOW_SHOT).
    void saveNextWindowFrame(const std::string& path);
    // Of the frames drawn, the share of their pixels drawn again (1 when every frame is whole).
    double redrawnShare() const;
    void uninstall();

  private:
    SDL_Window* window_ = nullptr;
    eng::SdlRenderer* renderer_ = nullptr;  // owned by the director
    class FrameGate* gate_ = nullptr;       // owned by the director; off screen only
    bool installed_ = false;
};

}  // namespace host
