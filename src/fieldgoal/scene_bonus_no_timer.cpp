#include "fieldgoal/scene_bonus_no_timer.h"

#include "engine/scene/scene.h"

SceneBonusNoTimer* SceneBonusNoTimer::create() {
    auto* p = new (std::nothrow) SceneBonusNoTimer();
    if (p && p->init()) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

eng::Scene* SceneBonusNoTimer::createScene() {
    auto* scene = eng::Scene::create();
    scene->addChild(SceneBonusNoTimer::create(), 0, kSceneTag);
    static_cast<SceneBonusNoTimer*>(scene->getChildByTag(kSceneTag))->assemble();
    return scene;
}

void SceneBonusNoTimer::assemble() {
    SceneBonus::assemble();
}
void SceneBonusNoTimer::spawnCoins() {}
void SceneBonusNoTimer::updateTime(float) {}
void SceneBonusNoTimer::countGoal() {}
bool SceneBonusNoTimer::onBallMissed(Ball&) {
    return false;
}
