#include "fieldgoal/effects.h"

#include <string>

#include "analytics/analytics.h"
#include "engine/actions/instant_actions.h"
#include "kit/nodes/node_spine.h"
#include "screenkit/layout.h"
#include "skeleton/skeleton_animation.h"

void showHitEffect(eng::Node* parent, const eng::Vec2& position, float height) {
    vrk::VRKNodeSpine* effect = vrk::VRKNodeSpine::create();
    effect->setSpineJson("files/animations/catch.json");
    effect->setSpineAtlas("catch.atlas");
    skel::SkeletonAnimation* burst = effect->getSpine();
    burst->setAnimation(0, "hit", false);
    screenkit::scaleSideTo(effect, height);
    effect->setPosition(position);
    parent->addChild(effect, 2147483647);
    // The burst ends invisible; drop it then, or every kick would leave one behind. The removal
    // runs as an action, outside the skeleton's own advance.
    burst->setCompleteListener([effect](int, int) { effect->runAction(eng::RemoveSelf::create()); });
}

void logAttemptOver(int goals) {
    analytics::logEvent("GAME_OVER", "SCORE", std::to_string(goals), 0);
}
