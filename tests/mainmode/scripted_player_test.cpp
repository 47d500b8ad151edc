// A scripted player aims from the geometry of the next team-mate (pass_planner) and plays through
// real touches and frames, portrait and landscape.
#include <gtest/gtest.h>

#include <string>

#include "mainmode/run_stage.h"

namespace {

// The next player after the thrower is a team-mate.
bool mateIsNext(RunStage& run) {
    const LayerGameplay::PLATFORM_CONFIG* e = run.entryOf(run.layer->getThrower());
    return e && (e + 1)->player->getPlayerFriendly();
}

// The platform of the first team-mate after the thrower, over any opponent.
int nextMatePlatform(RunStage& run) {
    const LayerGameplay::PLATFORM_CONFIG* e = run.entryOf(run.layer->getThrower()) + 1;
    while (!e->player->getPlayerFriendly()) ++e;
    return e->platform->getPlatformIndex();
}

TEST(ScriptedPlayer, EveryPassThePlannerFindsAHoldForIsCaught) {
    const eng::Size sizes[] = {{1080.f, 1920.f}, {1280.f, 720.f}};
    for (const eng::Size& size : sizes) {
        int caught = 0;
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            RunStage run(size);
            run.start(false, seed, true);
            for (int turn = 0; turn < 25; ++turn) {
                ASSERT_TRUE(run.stepUntil([&] { return run.holding(); }));
                // Passes the planner finds no hold for end the run: see below.
                if (!pass_planner::plan(run.layer).reachesMate) break;
                const int next = nextMatePlatform(run);
                ASSERT_TRUE(run.playPlannedTurn()) << size.width << " seed " << seed << " turn " << turn;
                EXPECT_EQ(run.layer->getScore(), next);
                ++caught;
            }
            EXPECT_TRUE(run.delegate.losses.empty());
        }
        EXPECT_GT(caught, 12 * 15) << size.width;
    }
}

// A run as far as a good player takes it: the planner plays each seed until its run ends or it
// has caught on platform 20. Most runs get there; the rest end at an opponent on a platform so much
// taller than the thrower's that no pass clears it and comes down to the team-mate behind.
TEST(ScriptedPlayer, MostRunsReachPlatformTwenty) {
    constexpr int kSeeds = 20, kTarget = 20;
    int reached = 0, endedAtAnOpponent = 0;
    std::string scores;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        RunStage run;
        run.start(false, seed, true);
        while (run.layer->getScore() < kTarget) {
            ASSERT_TRUE(run.stepUntil([&] { return run.holding(); })) << "seed " << seed;
            if (!pass_planner::plan(run.layer).reachesMate) {
                endedAtAnOpponent += !mateIsNext(run);
                break;
            }
            ASSERT_TRUE(run.playPlannedTurn()) << "seed " << seed << " at " << run.layer->getScore();
        }
        reached += run.layer->getScore() >= kTarget;
        scores += " " + std::to_string(run.layer->getScore());
    }
    EXPECT_GE(reached, kSeeds * 3 / 4) << "scores:" << scores;
    EXPECT_EQ(reached + endedAtAnOpponent, kSeeds) << "scores:" << scores;
}

}  // namespace
