// The built-in player of the headless demo: presses at the centre of the screen, holds, releases,
// waits for the ball, and so on. With an aim it holds as long as the aim says; without one, a hold
// that scored (the attempt went on) is kept for the next kick and after a miss it tries the next
// hold of its list. A screen with buttons and turns of its own (the main mode) says what to do
// through a move instead. Frame based, so a demo is reproducible.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "host/input_event.h"

namespace host {

// What the player does next on a screen that says so.
struct DemoMove {
    enum class Kind {
        Wait,  // nothing yet; asked again next frame
        Tap,   // down and up at (x, y), replay coordinates (top left, y down)
        Pass,  // press at the centre, lifted hold frames later (in the same frame for 0)
    };
    Kind kind = Kind::Wait;
    float x = 0.f, y = 0.f;
    long hold = 0;
};

class DemoPlayer {
  public:
    DemoPlayer(float frameWidth, float frameHeight);

    // The input for this frame (frame numbers count up from 0, one call per frame).
    std::vector<InputEvent> eventsForFrame(long frame);
    // The attempt ended (a miss): the current hold did not score.
    void onMiss();
    // Asked shortly after each press for the frames to hold from the press; nothing means "use the
    // list".
    void setAim(std::function<std::optional<long>()> aim) { aim_ = std::move(aim); }
    // Asked on every frame the player is free to act; nothing means "press at the centre as usual".
    void setMove(std::function<std::optional<DemoMove>()> move) { move_ = std::move(move); }

    // Frames the next kick is held for.
    long currentHold() const { return holds_[holdIndex_]; }

  private:
    enum class Phase { Waiting, Holding };

    float centreX_, centreY_;
    std::vector<long> holds_;
    size_t holdIndex_ = 0;
    Phase phase_ = Phase::Waiting;
    long nextAt_;
    long pressedAt_ = 0;
    bool passing_ = false;  // the finger is down for a move's pass, not a kick
    std::function<std::optional<long>()> aim_;
    std::function<std::optional<DemoMove>()> move_;
};

// Frames to hold so that a ball kicked from (fromX, fromY) passes closest to (targetX, targetY), on a
// screen h pixels high. Mirrors the kick: the angle starts at 10 degrees and rises 65 a second to
// at most 80; vx = cos(a) 0.45 h, vy = sin(a) 0.6 h (1 + a / 100), gravity 0.6 h per second squared.
long aimHold(float fromX, float fromY, float targetX, float targetY, float h);

}  // namespace host
