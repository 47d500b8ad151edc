// A scripted player aims from the geometry of the next team-mate (pass_planner) and plays through
// real touches and frames, portrait and landscape.
#include <gtest/gtest.h>

#include "mainmode/run_stage.h"

namespace {

// The next player after the thrower is a team-mate.
bool mateIsNext(RunStage& run) {
    const LayerGameplay::PLATFORM_CONFIG* e = run.entryOf(run.layer->getThrower());
    return e && (e + 1)->player->getPlayerFriendly();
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
                // Passes the planner finds no hold for are left out: see below.
                if (!mateIsNext(run) || !pass_planner::plan(run.layer).reachesMate) break;
                const int next = run.entryOf(run.layer->getThrower())[1].platform->getPlatformIndex();
                ASSERT_TRUE(run.playPlannedTurn()) << size.width << " seed " << seed << " turn " << turn;
                EXPECT_EQ(run.layer->getScore(), next);
                ++caught;
            }
            EXPECT_TRUE(run.delegate.losses.empty());
        }
        EXPECT_GT(caught, 12 * 3) << size.width;
    }
}

// What a player meets with today's numbers: the pass is capped at 65 degrees and never slower
// than the -20 degree tap, so the flattest lob cannot clear an opponent's head and come down into
// the team-mate 0.25 to 0.4 map widths behind it, and a pass from a tall platform overshoots a much
// lower one. Runs end there; this pins it, so a change to the numbers shows here.
TEST(ScriptedPlayer, PassesOverAnOpponentFindNoHold) {
    int opponents = 0, reachable = 0, scoreSum = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        RunStage run;
        run.start(false, seed, true);
        for (int turn = 0; turn < 30; ++turn) {
            ASSERT_TRUE(run.stepUntil([&] { return run.holding(); }));
            const bool reaches = pass_planner::plan(run.layer).reachesMate;
            if (!mateIsNext(run)) {
                ++opponents;
                reachable += reaches;
                break;
            }
            if (!reaches) break;
            ASSERT_TRUE(run.playPlannedTurn());
        }
        scoreSum += run.layer->getScore();
    }
    EXPECT_GT(opponents, 25);
    EXPECT_LT(reachable, opponents / 5);
    // A run ends, on average, well short of platform 20.
    EXPECT_LT(scoreSum / 40, 12);
}

}  // namespace
