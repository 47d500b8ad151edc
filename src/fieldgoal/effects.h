// Small pieces the two field-goal scenes share.
#pragma once

#include "engine/core/vec2.h"

namespace eng {
class Node;
}  // namespace eng

// The burst at the kicker's foot: the "hit" animation of the catch effect, height tall, centred on
// position in parent's space, over everything. It removes itself once it has played.
void showHitEffect(eng::Node* parent, const eng::Vec2& position, float height);

// The analytics event of an untimed attempt that ended with goals goals.
void logAttemptOver(int goals);
