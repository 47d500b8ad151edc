// A player of the main mode for demos, tests and benchmarks: it reads the run's geometry and says
// how many frames to hold the finger so that the pass reaches the next team-mate's catch zone
// without entering an opponent's. It simulates the flight with the game's own numbers at a fixed
// 1/60 s, from where the pass animation lets go of the ball.
#pragma once

#include "engine/core/vec2.h"

class LayerGameplay;

namespace pass_planner {

constexpr float kFrame = 1.f / 60.f;

struct Plan {
    int holdFrames = 0;        // frames the finger stays down after the press frame
    float angle = 0.f;         // the pass angle that hold gives
    bool reachesMate = false;  // false: no hold found; holdFrames is then the flattest pass
};

// Where the ball leaves the hand in a pass at angle degrees: from the thrower's position (its feet),
// in units of the thrower's box height. Measured from the package's pass animations; another
// skeleton export makes the planner miss more often and changes nothing else.
eng::Vec2 releaseOffset(float angle);

// The hold for the run's next pass (a flat pass when the ball is not held).
Plan plan(LayerGameplay* layer);

}  // namespace pass_planner
