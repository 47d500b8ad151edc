// The untimed, sudden-death field-goal game, the first scene of the application: no clock, every
// goal is one coin and may raise the best score (kept in the key-value store under
// "score_bonus_best"), and the first ball that leaves the screen without scoring ends the attempt
// and fades into a fresh one. Everything else plays as the timed game.
#pragma once

#include "fieldgoal/scene_bonus.h"

class SceneBonusNoTimer : public SceneBonus {
  public:
    ENG_CREATE_FUNC(SceneBonusNoTimer)
    // An engine scene holding a fresh, assembled SceneBonusNoTimer.
    static eng::Scene* createScene();

    void assemble() override;
    // The clock never runs; the board keeps showing "30".
    void updateTime(float dt) override;

  protected:
    SceneBonusNoTimer() = default;

    void countGoal() override;
    int coinsPerGoal() const override { return 1; }
    bool onBallMissed(Ball& entry) override;

    bool attemptOver = false;
};
