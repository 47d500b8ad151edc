#include "fieldgoal/effects.h"

#include <string>

#include "analytics/analytics.h"
#include "engine/actions/instant_actions.h"
#include "engine/core/color.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition_fade.h"
#include "kit/nodes/node_spine.h"
#include "skeleton/skeleton_animation.h"

void replaceSceneWithFade(eng::Scene* scene) {
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(0.4f, scene, eng::Color3B(41, 79, 81)));
}

void showHitEffect(eng::Node* parent, const eng::Vec2& position, float height) {
    vrk::VRKNodeSpine* effect = vrk::VRKNodeSpine::create();
    effect->setSpineJson("files/animations/catch.json");
    effect->setSpineAtlas("catch.atlas");
    skel::SkeletonAnimation* burst = effect->getSpine();
    burst->setAnimation(0, "hit", false);
    if (effect->getContentSize().height > 0.f) effect->setScale(height / effect->getContentSize().height);
    effect->setPosition(position);
    parent->addChild(effect, 2147483647);
    // The burst ends invisible; drop it then, or every kick would leave one behind. The removal
    // runs as an action, outside the skeleton's own advance.
    burst->setCompleteListener([effect](int, int) { effect->runAction(eng::RemoveSelf::create()); });
}

void logAttemptOver(int goals) {
    analytics::logEvent("GAME_OVER", "SCORE", std::to_string(goals), 0);
}
