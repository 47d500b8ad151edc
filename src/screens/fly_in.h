// The entrance the main scene's screens share: pieces start out of sight and, one after another,
// move to their places in 0.25 s with a slight overshoot.
#pragma once

#include "engine/core/vec2.h"

namespace eng {
class Node;
}

namespace screens {

constexpr float kFlyInSeconds = 0.25f;

// Where node hides straight below the screen: its x, y = -(its bounding-box height).
eng::Vec2 belowScreen(const eng::Node* node);
// After delay seconds, node moves to home in kFlyInSeconds with back-out easing.
void flyTo(eng::Node* node, const eng::Vec2& home, float delay);
// Records node's place, hides it below the screen and flies it back after delay.
void riseIn(eng::Node* node, float delay);

}  // namespace screens
