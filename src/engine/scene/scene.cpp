#include "engine/scene/scene.h"

#include "engine/director/director.h"

namespace eng {

Scene::Scene() {
    ignoreAnchorPointForPosition_ = true;
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

std::vector<Scene*> Scene::getScenesShown() {
    return {this};
}

}  // namespace eng
