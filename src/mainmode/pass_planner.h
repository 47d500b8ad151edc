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
    int holdFrames = 0;        // down at the start of a frame, up at the start of the frame this many
                               // later (the same one for 0)
    float angle = 0.f;         // the pass angle that hold gives
    bool reachesMate = false;  // false: no hold found; holdFrames is then the flattest pass
};

// Where the ball leaves the hand in a pass at angle degrees after holding for holdFrames: from the
// thrower's position (its feet), in units of the thrower's box height. The package's passes let go
// from the wind-up, turned about the shoulder by the aim bone; another skeleton export makes the
// planner miss more often and changes nothing else.
eng::Vec2 releaseOffset(float angle, int holdFrames);

// The hold for the run's next pass (a flat pass when the ball is not held).
Plan plan(LayerGameplay* layer);

}  // namespace pass_planner
