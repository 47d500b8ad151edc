#include "fieldgoal/scene_bonus.h"

#include "engine/scene/scene.h"

SceneBonus* SceneBonus::create() {
    auto* p = new (std::nothrow) SceneBonus();
    if (p && p->init()) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

eng::Scene* SceneBonus::createScene() {
    auto* scene = eng::Scene::create();
    scene->addChild(SceneBonus::create(), 0, kSceneTag);
    static_cast<SceneBonus*>(scene->getChildByTag(kSceneTag))->assemble();
    return scene;
}

bool SceneBonus::init() {
    return eng::Layer::init();
}
void SceneBonus::update(float) {}
void SceneBonus::assemble() {}
LayerBackground* SceneBonus::getBackground() {
    return background;
}
LayerCoins* SceneBonus::getCoins() {
    return coinCounter;
}
ObjectBoard* SceneBonus::getBoard() {
    return board;
}
ObjectGoal* SceneBonus::getGoal() {
    return goal;
}
ObjectPlayer* SceneBonus::getPlayer() {
    return player;
}
vrk::VRKNodeButton* SceneBonus::getInput() {
    return input;
}
eng::Label* SceneBonus::getTap() {
    return tap;
}
void SceneBonus::spawnBall() {}
void SceneBonus::spawnCoins() {}
void SceneBonus::assembleEnd() {}
void SceneBonus::updateTime(float) {}
void SceneBonus::updateGoal(float) {}
void SceneBonus::updateMovement(float) {}
void SceneBonus::updateFootball(float) {}
eng::Rect SceneBonus::getScoringWindow() {
    return {};
}
void SceneBonus::startAiming() {}
void SceneBonus::kick() {}
void SceneBonus::onSkeletonEvent(const std::string&) {}
void SceneBonus::hideTap() {}
void SceneBonus::countGoal() {}
bool SceneBonus::onBallMissed(Ball&) {
    return false;
}
void SceneBonus::showReward(const char*) {}
void SceneBonus::moveGoal() {}
void SceneBonus::assembleEndPanel() {}
void SceneBonus::onHome() {}
void SceneBonus::onReplay() {}
