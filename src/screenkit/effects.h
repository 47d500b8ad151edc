// Short-lived pieces of feedback the games show over their field: the burst of a kick or a catch
// and the rising reward ("+1" and a coin). Each removes itself once played, so a long run does not
// pile them up.
#pragma once

#include <string>

#include "engine/core/vec2.h"

namespace eng {
class Node;
}

namespace screenkit {

// The "hit" animation of the catch effect, height tall, centred on position in parent's space,
// added with z-order z.
void showHitEffect(eng::Node* parent, const eng::Vec2& position, float height, int z);

// text (e.g. "+1") with a coin to its right, h x 0.04 tall, its bottom centre at position in
// parent's space: pops in over 0.075 s, then rises by h x 0.05 while fading out over 0.75 s.
// h is the screen height the sizes follow.
void showRewardText(eng::Node* parent, const std::string& text, const eng::Vec2& position, float h, int z);

}  // namespace screenkit
