// Helpers for driving the field-goal scenes through the harness like a player: press and hold the
// screen for some frames, release, and watch the ball; and the fixture of the field-goal tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "fieldgoal/scene_bonus.h"
#include "fieldgoal/scene_bonus_no_timer.h"
#include "screenkit/scene_flow.h"
#include "support/game_stage.h"

// Where the player presses: the middle of the screen, inside the input area.
inline eng::Vec2 screenCentre(Stage& stage) {
    return {stage.frameSize().width * 0.5f, stage.frameSize().height * 0.5f};
}

// The content layer of the running scene, if it is a T; null during a transition.
template <typename T>
T* runningContent(Stage& stage) {
    return screenkit::contentOf<T>(stage.scene());
}

// Press, hold for holdFrames frames, release.
inline void holdAndRelease(Stage& stage, int holdFrames) {
    stage.touchDown(0, screenCentre(stage));
    stage.frames(holdFrames);
    stage.touchUp(0, screenCentre(stage));
}

// Steps until done() or maxFrames have passed; the number of frames stepped.
inline int stepUntil(Stage& stage, const std::function<bool()>& done, int maxFrames = 600) {
    int n = 0;
    while (n < maxFrames && !done()) {
        stage.step();
        ++n;
    }
    return n;
}

// A hold that scores from the goal's starting height, and the frames from release to the goal.
// Found by trying holds on a stage of its own (so call it before making the test's stage): the
// trajectory depends only on the hold, the layout and the kicker's animation.
struct ScoringKick {
    int hold = -1;
    int flightFrames = 0;
};

inline ScoringKick findScoringKick(eng::Size frame = {1080.f, 1920.f}) {
    GameStage game(frame);
    Stage& stage = game.stage;
    stage.run(SceneBonusNoTimer::createScene());
    stage.step();
    for (int hold = 0; hold <= 70; ++hold) {
        SceneBonusNoTimer* scene = runningContent<SceneBonusNoTimer>(stage);
        if (!scene) return {};
        holdAndRelease(stage, hold);
        const int frames = stepUntil(stage, [&] {
            return runningContent<SceneBonusNoTimer>(stage) != scene || scene->getGoals() > 0;
        });
        if (runningContent<SceneBonusNoTimer>(stage) == scene && scene->getGoals() > 0) return {hold, frames};
        stage.advance(0.6f);  // the fade into the next attempt
    }
    return {};
}

inline const ScoringKick& scoringKick() {
    static const ScoringKick kick = findScoringKick();
    return kick;
}

// A fresh game stage per test, and the hold that scores (found once per process).
class FieldGoalFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        kick = scoringKick();
        ASSERT_GE(kick.hold, 0) << "no hold scores from the goal's starting height";
        game = std::make_unique<GameStage>();
    }
    void TearDown() override { game.reset(); }
    Stage& stage() { return game->stage; }

    ScoringKick kick;
    std::unique_ptr<GameStage> game;
};
