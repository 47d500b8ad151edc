// Turns SDL events into the game's input: fingers in frame pixels (origin top left), the back key
// (code 6), the lifecycle notifications and the host's own controls. It only reads the SDL_Event
// it is given, so it works (and is tested) without SDL being initialised.
//
// The window shows the frame letterboxed (scaled alike both ways to fit, centred), as the renderer
// draws it: mouse positions in the window and finger positions as fractions of it are mapped to
// frame pixels; points in the bars fall outside the frame and are clamped to its edge. Without a
// window size, positions are taken as frame pixels and fractions of the frame.
//
// Fingers: each touch-screen finger takes the lowest free finger id, so the first finger is id 0
// and fingers keep their order. The left mouse button, a held Space bar and a held controller A
// (of any pad) are the player's one finger: the first of them pressed takes an id as a touch
// does and keeps it until it is let go; another of them pressed meanwhile adds no finger (its
// press and its release are ignored).
//
// Going to the background lifts every held finger where it last was, as a phone cancels touches
// when the game leaves the screen: a release the window never hears (the button let go over
// another window) must not leave a finger down for the next press. SDL itself never hears that
// release either and still counts the mouse button as down, so it drops the next real press and
// passes on only its release: the first lone left-button release after such a lift is taken as
// the whole click, a press and a release at its point.
//
// Escape is "back" in a window; while the window is fullscreen it leaves fullscreen instead.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "host/input_event.h"

namespace host {

struct MappedInput {
    enum class Kind { Input, ToggleFullscreen, LeaveFullscreen, Quit };
    Kind kind = Kind::Input;
    InputEvent input;  // for Kind::Input; its time is left at 0 for the caller to stamp
};

class InputMapper {
  public:
    InputMapper(float frameWidth, float frameHeight);

    std::vector<MappedInput> map(const SDL_Event& event);

    // The window's size in the units of SDL's mouse positions; kept up to date from the window's
    // size events afterwards.
    void setWindowSize(int width, int height) {
        windowW_ = float(width);
        windowH_ = float(height);
    }
    // Whether the window is fullscreen now (the runner tells it before each event).
    void setFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }

    bool inBackground() const { return background_; }
    size_t heldFingers() const { return sources_.size(); }

  private:
    // A finger's origin: the mouse, the space bar, a controller or a touch finger. All but touch
    // fingers share the player's one finger.
    enum class Source : int { Mouse, Space, Controller, Touch };
    using SourceKey = std::pair<Source, int64_t>;

    MappedInput finger(InputEvent::Kind kind, int id, float x, float y);
    void toFrame(float x, float y, float& fx, float& fy) const;
    bool press(const SourceKey& key, float x, float y, std::vector<MappedInput>& out);
    bool release(const SourceKey& key, float x, float y, std::vector<MappedInput>& out);
    void lifecycle(bool toBackground, std::vector<MappedInput>& out);

    float frameW_, frameH_;
    float windowW_ = 0.f, windowH_ = 0.f;          // none: positions are frame pixels
    std::map<SourceKey, int> sources_;             // held finger ids by origin
    std::map<int, std::pair<float, float>> last_;  // each held finger's latest point
    bool background_ = false;
    bool minimized_ = false;
    bool fullscreen_ = false;
    bool mousePressLost_ = false;  // the mouse was lifted for the background while held
};

// Rounded to a tenth of a pixel, as replay files write it, so a recorded session replays exactly.
float quantize(float pixels);

}  // namespace host
