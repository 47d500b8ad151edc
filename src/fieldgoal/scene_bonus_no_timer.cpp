/*
 * Runs an attempt that lasts until a miss, by overriding the scoring, clock and miss steps of the
 * base game. A miss calls createScene() again, so the next attempt starts on a new object and this
 * one is not reset. A new best score is stored at the goal that sets it.
 */
#include "fieldgoal/scene_bonus_no_timer.h"

#include "data/data_external_user.h"
#include "engine/scene/scene.h"
#include "fieldgoal/effects.h"
#include "fieldgoal/object_board.h"
#include "gameplay/layer_coins.h"
#include "gameplay/object_football.h"
#include "kit/store/user_data.h"
#include "kit/util/sound.h"

namespace {

const char* const kBestKey = "score_bonus_best";

}  // namespace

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

// The board's coin field shows the stored best score here, so it is filled after the base class
// has assembled.
void SceneBonusNoTimer::assemble() {
    SceneBonus::assemble();
    getBoard()->updateGoals(float(goals.getInt()));
    getBoard()->updateCoins(float(vrk::VRKUserData::getInstance()->getInt(kBestKey, 0)));
}

void SceneBonusNoTimer::updateTime(float /*dt*/) {
    getBoard()->updateSeconds(timeLeft);
}

// With 4 goals and a best of 4, 5 is stored and shown in both fields. With 2 goals and a best of
// 7, nothing is stored and the board shows 3 and 7.
void SceneBonusNoTimer::countGoal() {
    const int n = goals.getInt() + 1;
    auto store = vrk::VRKUserData::getInstance();
    int best = store->getInt(kBestKey, 0);
    if (n > best) {
        store->setInt(kBestKey, n);
        best = n;
    }
    goals.setInt(goals.getInt() + 1);
    coins.setInt(coins.getInt() + 1);
    getBoard()->updateGoals(float(n));
    getBoard()->updateCoins(float(best));
}

void SceneBonusNoTimer::spawnCoins() {
    vrk::playSoundEffect("sounds/coin_goal", DataExternalUser::getInstance()->getBool("sounds"));
    LayerCoins* counter = getCoins();
    // The ball's position is in its parent's space, so the parent has to convert it.
    if (currentBall && currentBall->getParent()) {
        counter->setWorldPoint(currentBall->getParent()->convertToWorldSpace(currentBall->getPosition()));
    }
    counter->updateCoins(1, false);
    showReward("+1");
}

bool SceneBonusNoTimer::onBallMissed(Ball& /*entry*/) {
    // Two balls can leave in the same frame: the attempt ends once, with one event and one new scene.
    if (attemptOver) return true;
    attemptOver = true;
    logAttemptOver(goals.getInt());
    unscheduleUpdate();
    replaceSceneWithFade(SceneBonusNoTimer::createScene());
    return true;
}
