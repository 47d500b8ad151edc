// The built-in player of the headless demo: presses at the centre of the screen, holds, releases,
// waits for the ball, and so on. A hold that scored (the attempt went on) is kept for the next kick;
// after a miss it tries the next hold of its list. Frame based, so a demo is reproducible.
#pragma once

#include <vector>

#include "host/replay.h"

namespace host {

class DemoPlayer {
  public:
    DemoPlayer(float frameWidth, float frameHeight);

    // The input for this frame (frame numbers count up from 0, one call per frame).
    std::vector<InputEvent> eventsForFrame(long frame);
    // The attempt ended (a miss): the current hold did not score.
    void onMiss();

    // Frames the next kick is held for.
    long currentHold() const { return holds_[holdIndex_]; }

  private:
    enum class Phase { Waiting, Holding };

    float centreX_, centreY_;
    std::vector<long> holds_;
    size_t holdIndex_ = 0;
    Phase phase_ = Phase::Waiting;
    long nextAt_;
};

}  // namespace host
