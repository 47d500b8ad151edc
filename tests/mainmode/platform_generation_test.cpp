// Platform generation through the real layer in the harness, portrait and landscape.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "gameplay/layer_background.h"
#include "mainmode/platform_patterns.h"
#include "mainmode/run_stage.h"

namespace {

// One frame size to run a test in; the name only labels failures, so that a broken orientation can
// be told from the other.
struct Screen {
    const char* name;
    eng::Size size;
};
const Screen kScreens[] = {{"portrait", {1080.f, 1920.f}}, {"landscape", {1280.f, 720.f}}};

// Node positions are relative to the map, which scrolls, so they must be converted before they can
// be compared with screen edges. Expects a direct child of the map.
float worldX(LayerGameplay* layer, eng::Node* node) {
    return layer->getMap()->convertToWorldSpace(node->getPosition()).x;
}

TEST(PlatformGeneration, OpeningPairThenPatternsUntilSixAndBeyondTheRightEdge) {
    for (const Screen& screen : kScreens) {
        RunStage run(screen.size);
        LayerGameplay* layer = run.start(false, 7, true);
        const auto& platforms = layer->getPlatforms();
        const float mapW = layer->getMap()->getContentSize().width;
        const float mapH = layer->getMap()->getContentSize().height;
        ASSERT_GE(platforms.size(), 6u) << screen.name;
        EXPECT_GT(worldX(layer, platforms.back().platform), screen.size.width) << screen.name;
        // A 9:16 column as tall as the screen, whatever the orientation.
        EXPECT_EQ(mapH, screen.size.height) << screen.name;
        // Portrait gives 1920 * 0.5625 = 1080, the full screen width; landscape gives 720 * 0.5625
        // = 405, far narrower than the screen. Horizontal distances below are therefore fractions
        // of mapW, not of the screen.
        EXPECT_FLOAT_EQ(mapW, screen.size.height * 0.5625f) << screen.name;

        ObjectPlatform* first = platforms[0].platform;
        EXPECT_EQ(first->getPlatformIndex(), 1);
        // Zero marks a team-mate's platform and any other value an opponent's, the reverse of
        // getPlayerFriendly() on the player.
        EXPECT_EQ(first->getPlatformFriend(), 0);
        EXPECT_FLOAT_EQ(first->getPositionX(), mapW * 0.15f);
        EXPECT_NEAR(first->getContentSize().height, mapH * 0.625f * 0.55f, 0.01f);
        EXPECT_EQ(layer->getThrower(), platforms[0].player);
        EXPECT_EQ(layer->getCurrentPlatform(), first);
        EXPECT_TRUE(platforms[0].player->getPlayerFriendly());
        EXPECT_FALSE(layer->getFootball()->isVisible());

        // Dividing by the map width makes one range serve both screens: 0.4 to 0.6 is 432 to 648
        // units in portrait and 162 to 243 in landscape. The small extra on the upper bound
        // absorbs float rounding.
        const float gap = (platforms[1].platform->getPositionX() - first->getPositionX()) / mapW;
        EXPECT_GE(gap, 0.4f);
        EXPECT_LT(gap, 0.6f + 1e-4f);
        EXPECT_EQ(platforms[1].platform->getPlatformFriend(), 0);
        for (size_t i = 0; i < platforms.size(); ++i) {
            EXPECT_EQ(platforms[i].platform->getPlatformIndex(), int(i) + 1);
            // Every player stands on its platform.
            const eng::Rect top = platforms[i].platform->getBoundingBox();
            EXPECT_FLOAT_EQ(platforms[i].player->getPositionX(), top.getMidX());
            EXPECT_FLOAT_EQ(platforms[i].player->getPositionY(), top.getMaxY());
            EXPECT_EQ(platforms[i].player->getPlayerFriendly(),
                      platforms[i].platform->getPlatformFriend() == 0);
        }
        // The first platform is centred at 0.15 of the screen width on a 9:16 screen.
        if (screen.size.height > screen.size.width) {
            EXPECT_FLOAT_EQ(worldX(layer, first), 1080.f * 0.15f);
        }
    }
}

TEST(PlatformGeneration, OpponentsAlwaysStandBetweenTeamMatesOverManySeeds) {
    for (const Screen& screen : kScreens) {
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            RunStage run(screen.size);
            LayerGameplay* layer = run.start(false, seed, true);
            // Scroll far to see many patterns: every frame tops up what the camera reveals. The
            // kinds are noted by platform number, as platforms are pooled on the way.
            std::map<int, char> byNumber;
            // Forty moves of half a screen cover twenty screen widths. Entries are noted before
            // each move, so a platform is recorded before it can scroll away and come back under a
            // new number.
            for (int i = 0; i < 40; ++i) {
                for (const auto& e : layer->getPlatforms()) {
                    byNumber[e.platform->getPlatformIndex()] = e.platform->getPlatformFriend() ? 'E' : 'T';
                }
                // Moving the map left is the same as moving the camera right; the step after it
                // runs the frame that adds platforms.
                layer->getMap()->setPositionX(layer->getMap()->getPositionX() - screen.size.width * 0.5f);
                run.stage().step();
            }
            std::string k;
            for (const auto& [number, kind] : byNumber) {
                // The map iterates in number order, so a number that was never seen shows up here
                // as a jump. Without this check two platforms that are not neighbours could look
                // adjacent in k.
                ASSERT_EQ(number, int(k.size()) + 1);
                k += kind;
            }
            ASSERT_GT(k.size(), 30u);
            EXPECT_EQ(k.substr(0, 2), "TT") << screen.name << " seed " << seed;
            EXPECT_EQ(k.find("EE"), std::string::npos) << screen.name << " seed " << seed << " " << k;
            // Every E is followed by a T (the newest platform ends a pattern, so it is never an E).
            EXPECT_NE(k.back(), 'E') << screen.name << " seed " << seed << " " << k;
        }
    }
}

TEST(PlatformGeneration, PatternTableHeightsAndGaps) {
    // Heights and gaps are drawn at random, so the table is sampled 200 times; the fixed seed
    // makes a failure repeatable.
    eng::setRandomSeed(3);
    for (int round = 0; round < 200; ++round) {
        for (int p = 0; p < platform_patterns::kPatternCount; ++p) {
            const auto placed = platform_patterns::pattern(p);
            ASSERT_FALSE(placed.empty());
            // Patterns are laid one after another, so a team-mate at both ends keeps opponents
            // from meeting where two patterns join.
            EXPECT_FALSE(placed.front().enemy);
            EXPECT_FALSE(placed.back().enemy);
            // Both ends are known to be team-mates, so only the inside is searched and i - 1 is
            // always valid. Writing i + 1 < size avoids the unsigned wrap that size - 2 would give
            // for a single entry.
            for (size_t i = 1; i + 1 < placed.size(); ++i) {
                if (!placed[i].enemy) continue;
                // A little taller than the team-mate before it.
                EXPECT_GT(placed[i].heightFactor, placed[i - 1].heightFactor) << "pattern " << p;
            }
            for (const auto& one : placed) {
                EXPECT_GE(one.heightFactor, 0.45f);
                EXPECT_LE(one.heightFactor, 1.02f);
                EXPECT_GE(one.gap, 0.25f);
                EXPECT_LE(one.gap, 0.7f);
            }
        }
    }
    // An index outside the table yields an empty list on either side of the range.
    EXPECT_TRUE(platform_patterns::pattern(5).empty());
    EXPECT_TRUE(platform_patterns::pattern(-1).empty());
}

TEST(PlatformGeneration, PlatformThatLeavesOnTheLeftIsReusedWithANewNumberAndKind) {
    RunStage run;
    LayerGameplay* layer = run.start(false, 11, true);
    // Numbers start at 1 and rise by one, so this count is also the highest number given out so
    // far.
    const size_t created = layer->getPlatforms().size();
    ObjectPlatform* first = layer->getPlatforms()[0].platform;
    ObjectPlayer* firstPlayer = layer->getPlatforms()[0].player;
    // Drops what start() logged, so the log check further down can only be met by something that
    // happened while scrolling.
    run.stage().clearLog();
    // The camera moves right until platform 1 is off screen; the top-up takes it from the pool.
    int guard = 0;
    // The leftmost platform is at the front of the list, so a change there means it was retired.
    // Both loops share guard, which limits them to about 400 steps of 40 units and turns a
    // platform that never returns into a failure, not a hang.
    while (layer->getPlatforms()[0].platform == first && guard++ < 200) {
        layer->getMap()->setPositionX(layer->getMap()->getPositionX() - 40.f);
        run.stage().step();
    }
    ASSERT_NE(layer->getPlatforms()[0].platform, first);
    // Retired, then reused as the newest platform once the pool was needed.
    while (layer->getPlatforms().back().platform != first && guard++ < 400) {
        layer->getMap()->setPositionX(layer->getMap()->getPositionX() - 40.f);
        run.stage().step();
    }
    ASSERT_EQ(layer->getPlatforms().back().platform, first);
    // Platform and player are pooled as a pair, so the same player must come back with its
    // platform.
    EXPECT_EQ(layer->getPlatforms().back().player, firstPlayer);
    EXPECT_GT(first->getPlatformIndex(), int(created));
    // The reused platform continues the numbering from its left neighbour and does not keep its
    // old number 1.
    EXPECT_EQ(first->getPlatformIndex(),
              layer->getPlatforms()[layer->getPlatforms().size() - 2].platform->getPlatformIndex() + 1);
    EXPECT_TRUE(run.stage().logContains("create from config"));
    EXPECT_GT(worldX(layer, first), 1080.f);
    // Pooled nodes are never removed from the map.
    EXPECT_EQ(first->getParent(), layer->getMap());
    // The reused platform may have another height, so its player has to be placed on the new top
    // edge again.
    EXPECT_FLOAT_EQ(firstPlayer->getPositionY(), first->getBoundingBox().getMaxY());
}

TEST(PlatformGeneration, FirstRunOfADeviceUsesSkin3ThenADrawnSkin) {
    {
        // The last argument leaves "tutorial_shown" unset, which is what makes this a device's
        // first run. The runs below set it and get a skin drawn from the seed.
        RunStage run;
        LayerGameplay* layer = run.start(false, 5, false);
        EXPECT_EQ(layer->getSkin(), 3);
        EXPECT_EQ(layer->getBackground()->getBackgroundSkin(), 3);
        for (const auto& e : layer->getPlatforms()) EXPECT_EQ(e.platform->getPlatformSkin(), 3);
    }
    int seen[4] = {0, 0, 0, 0};
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        RunStage run;
        LayerGameplay* layer = run.start(false, seed, true);
        // These bounds must be asserts: the skin indexes seen, and a value outside 0 to 3 would
        // write past the array.
        ASSERT_GE(layer->getSkin(), 0);
        ASSERT_LE(layer->getSkin(), 3);
        ++seen[layer->getSkin()];
        EXPECT_EQ(layer->getBackground()->getBackgroundSkin(), layer->getSkin());
        EXPECT_EQ(layer->getBackground()->getBackgroundState(), 2);
    }
    // Forty seeds have to produce all four skins between them; as the seeds are fixed, the outcome
    // does not vary from run to run.
    for (int s = 0; s < 4; ++s) EXPECT_GT(seen[s], 0) << "skin " << s;
}

}  // namespace
