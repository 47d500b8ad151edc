/*
 * Reuses the timed game but holds its clock still, compares each goal with a stored best score and
 * replaces the scene on the first miss. The board's coin read-out shows that best score instead of
 * coins.
 */
#include "fieldgoal/scene_bonus_no_timer.h"

#include "engine/scene/scene.h"
#include "fieldgoal/effects.h"
#include "fieldgoal/object_board.h"
#include "kit/store/user_data.h"
#include "kit/util/log.h"
#include "kit/util/saturating.h"
#include "screenkit/screen_kit.h"

namespace {

const char* const kBestKey = "score_bonus_best";

}  // namespace

eng::Scene* SceneBonusNoTimer::createScene() {
    return screenkit::makeContentScene<SceneBonusNoTimer>();
}

eng::Scene* screenkit::createBonusNoTimerScene() {
    return SceneBonusNoTimer::createScene();
}

void SceneBonusNoTimer::assemble() {
    // The base call resets the coin read-out to "000", so the best score has to be written after
    // it.
    SceneBonus::assemble();
    getBoard()->updateGoals(float(goals.getInt()));
    getBoard()->updateCoins(float(vrk::VRKUserData::getInstance()->getInt(kBestKey, 0)));
}

void SceneBonusNoTimer::updateTime(float /*dt*/) {
    getBoard()->updateSeconds(timeLeft);
}

void SceneBonusNoTimer::countGoal() {
    const int n = vrk::saturatingAdd(goals.getInt(), 1);
    auto store = vrk::VRKUserData::getInstance();
    int best = store->getInt(kBestKey, 0);
    // With 4 goals and a best of 4, the next goal makes n = 5, which is stored at once and shown
    // in both read-outs.
    if (n > best) {
        store->setInt(kBestKey, n);
        best = n;
    }
    goals.setInt(vrk::saturatingAdd(goals.getInt(), 1));
    coins.setInt(vrk::saturatingAdd(coins.getInt(), 1));
    getBoard()->updateGoals(float(n));
    getBoard()->updateCoins(float(best));
}

bool SceneBonusNoTimer::onBallMissed(Ball& /*entry*/) {
    // Two balls can leave in the same frame: the attempt ends once, with one event and one new scene.
    if (attemptOver) return true;
    attemptOver = true;
    logAttemptOver(goals.getInt());
    unscheduleUpdate();
    screenkit::replaceSceneWithFade(SceneBonusNoTimer::createScene());
    return true;
}
