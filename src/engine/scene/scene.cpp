#include "engine/scene/scene.h"

#include "engine/director/director.h"

namespace eng {

Scene::Scene() {
    ignoreAnchorPointForPosition_ = true;
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
}

Scene* Scene::create() {
    Scene* s = new (std::nothrow) Scene();
    if (s && s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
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
