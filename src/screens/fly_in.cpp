/*
 * Moves nodes into place from outside the screen with a delayed, overshooting move.
 */
#include "screens/fly_in.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/ease_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/node.h"

namespace screens {

eng::Vec2 belowScreen(const eng::Node* node) {
    return {node->getPosition().x, -node->getBoundingBox().size.height};
}

void flyTo(eng::Node* node, const eng::Vec2& home, float delay) {
    node->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay), eng::EaseBackOut::create(eng::MoveTo::create(kFlyInSeconds, home))));
}

void riseIn(eng::Node* node, float delay) {
    // The place must be read before the node is hidden; afterwards its position is the hiding
    // place, and it would fly to where it already is.
    const eng::Vec2 home = node->getPosition();
    node->setPosition(belowScreen(node));
    flyTo(node, home, delay);
}

}  // namespace screens
