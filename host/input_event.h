// One input event as the game receives it from the host: a finger going down, moving or up, a key,
// or the game leaving and returning to the screen. The live window, replay files and the demo
// player all speak it; points are frame pixels with the origin at the top left, as on screen.
#pragma once

namespace host {

struct InputEvent {
    enum class Kind { Down, Move, Up, Key, Background, Foreground };
    Kind kind = Kind::Down;
    double time = 0.0;  // seconds of game time
    int id = 0;         // finger
    float x = 0.f, y = 0.f;
    int code = 0;  // key code (6 is back)
};

}  // namespace host
