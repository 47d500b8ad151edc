// Draws a main-mode run through the real renderer at a portrait and a landscape size and keeps the
// pictures in <build>/screenshots/: the first platforms waiting for the first pass, a pass in
// flight over an opponent, and a catch with its burst and a coin.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene/label.h"
#include "kit/nodes/node_spine.h"
#include "mainmode/run_stage.h"

namespace {

class OpenGameplay : public LayerGameplay {
  public:
    ENG_CREATE_FUNC(OpenGameplay)
    using LayerGameplay::catchBall;
};

struct Screen {
    const char* name;
    eng::Size size;
    const char* quality;
};
// 540x960 at M is the size of the README's pictures.
const Screen kScreens[] = {{"1080x1920", {1080.f, 1920.f}, "H"},
                           {"1280x720", {1280.f, 720.f}, "M"},
                           {"540x960", {540.f, 960.f}, "M"}};

void shoot(Stage& stage, const std::string& name) {
    const std::string path = stage.screenshot(name);
    ASSERT_FALSE(path.empty()) << name;
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

struct Shots {
    explicit Shots(const Screen& screen, uint32_t seed)
        : run(screen.size), prefix(std::string("main_") + screen.name) {
        run.game.data()->setBool("tutorial_shown", true);
        eng::setRandomSeed(seed);
        layer = OpenGameplay::create();
        run.layer = layer;
        layer->setLayerGameplayDelegate(&run.delegate);
        run.stage().run(screenkit::wrapContent(layer));
        layer->assemble(false);
    }
    bool opponentThird() { return !layer->getPlatforms()[3].player->getPlayerFriendly(); }
    // Brings platform entry i to x on screen and catches a ball arriving high at its hands.
    void catchOnScreen(size_t i, float x) {
        const auto entry = layer->getPlatforms()[i];
        eng::Layer* map = layer->getMap();
        map->setPositionX(map->getPositionX() -
                          (map->convertToWorldSpace(entry.player->getPosition()).x - x));
        const eng::Rect zone = pass_flight::catchZones(entry.player->getBoundingBox()).high;
        layer->getFootball()->setPosition(zone.getMinX(), zone.getMidY());
        layer->catchBall(entry.platform, entry.player, pass_flight::Catch::High);
    }

    RunStage run;
    OpenGameplay* layer = nullptr;
    std::string prefix;
};

TEST(MainModeScreens, WaitingInFlightOverAnOpponentAndACatch) {
    for (const Screen& screen : kScreens) {
        // A layout whose first pattern puts an opponent after platform 3.
        uint32_t seed = 1;
        while (!Shots(screen, seed).opponentThird()) ++seed;
        {
            Shots shots(screen, seed);
            Stage& stage = shots.run.stage();
            ObjectPlayer* opponent = shots.layer->getPlatforms()[3].player;
            stage.advance(0.5f);
            shoot(stage, shots.prefix + "_waiting.png");

            // Two passes: to platform 2, then from 2 to 3; the third goes over the opponent.
            for (int pass = 0; pass < 2; ++pass) {
                ASSERT_TRUE(shots.run.playPlannedTurn()) << screen.name << " pass " << pass;
            }
            const pass_planner::Plan over = pass_planner::plan(shots.layer);
            ASSERT_TRUE(over.reachesMate) << screen.name;
            shots.run.pass(over.holdFrames);
            ASSERT_TRUE(shots.run.stepUntil([&] {
                const float near = opponent->getPositionX() - opponent->getBoundingBox().size.width;
                return shots.run.inFlight() && shots.layer->getFootball()->getPositionX() > near;
            }));
            shoot(stage, shots.prefix + "_flight.png");
        }

        // A catch on a skipped platform: the burst, "+1" and a coin.
        Shots catchShots(screen, seed);
        catchShots.catchOnScreen(1, screen.size.width * 0.3f);
        catchShots.run.stage().advance(1.6f);
        catchShots.catchOnScreen(3 + 1, screen.size.width * 0.6f);
        catchShots.run.stage().advance(0.12f);
        EXPECT_EQ(catchShots.run.delegate.coins, 1);
        shoot(catchShots.run.stage(), catchShots.prefix + "_catch.png");
    }
}

}  // namespace
