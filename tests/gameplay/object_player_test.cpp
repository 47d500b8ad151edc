/*
 * Checks the player figure: the pieces its skeleton wears, the crossfades between its animations,
 * and the idle and outfit animations over time. The skin is chosen from the item indices in the
 * game data, so tests write those before building a player. The animation tests step the stage
 * frame by frame and watch the current entry of track 0, because the idle loop and the queued
 * animations advance only as frames pass.
 */
#include "gameplay/object_player.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/game_stage.h"
#include "skeleton/skeleton_animation.h"
#include "skeleton/skeleton_data.h"

namespace {

class PlayerTest : public ::testing::Test {
  protected:
    void SetUp() override { layer = game.runEmptyLayer(); }

    // The friendly flag must be set before assembleSkin, which uses it to choose between the
    // selected outfit and the enemy set.
    ObjectPlayer* make(bool friendly) {
        ObjectPlayer* p = ObjectPlayer::create();
        layer->addChild(p);
        p->assemble();
        p->setPlayerFriendly(friendly);
        p->assembleSkin();
        return p;
    }
    static std::string attachment(ObjectPlayer* p, const std::string& slot) {
        skel::Slot* s = p->getSpine()->findSlot(slot);
        return s && s->attachment ? s->attachment->name : std::string("<none>");
    }

    GameStage game;
    eng::Layer* layer = nullptr;
};

TEST_F(PlayerTest, IsAnInvisibleBoxOfTheFigureTwoPlatformsWide) {
    ObjectPlayer* p = make(true);
    skel::SkeletonAnimation* figure = p->getSpine();
    EXPECT_EQ(p->getSpine(), figure);
    EXPECT_EQ(p->getChildrenCount(), 1u);
    // The player itself draws nothing: it has no texture and is fully transparent. What is seen is
    // its single child, the skeleton.
    EXPECT_EQ(p->getOpacity(), 0);
    EXPECT_EQ(p->getTexture(), nullptr);
    EXPECT_GT(p->getContentSize().width, 0.f);
    // The figure stands in the middle of the content size, which is in the player's own units. The
    // width checked next is in the parent's units, after scaling.
    EXPECT_EQ(figure->getPosition(),
              eng::Vec2(p->getContentSize().width * 0.5f, p->getContentSize().height * 0.5f));
    // 172.8, twice the 86.4 width of a platform column.
    EXPECT_NEAR(p->getBoundingBox().size.width, 0.09f * 1920.f, 0.01f);
    for (bool flag : {p->getPlayerCatching(), p->getPlayerCatchingAnimated(), p->getPlayerIdling(),
                      p->getPlayerOutfitting()}) {
        EXPECT_FALSE(flag);
    }
}

TEST_F(PlayerTest, SkinWearsTheSelectedOutfitOrTheEnemySetAndTheSelectedBall) {
    game.data()->setItemsInt("index_clothing", 2);
    game.data()->setItemsInt("index_ball", 3);
    const std::string outfit = game.data()->getItemName("clothes", 2);
    // An empty name would turn the expected pieces into bare suffixes such as "_torso", and the
    // comparison would mean nothing.
    ASSERT_FALSE(outfit.empty());
    for (bool friendly : {true, false}) {
        SCOPED_TRACE(friendly);
        ObjectPlayer* p = make(friendly);
        // An enemy ignores the stored clothing index. Its head, hands and ball still follow the
        // same rule as a friendly player's, so those rows have no prefix.
        const std::string prefix = friendly ? outfit : "enemy";
        // Slot and piece names must be spelled as the skeleton has them, "sholder" included; a
        // tidied slot name would find nothing. Both legs share one piece, and so do both feet.
        const struct {
            const char* slot;
            std::string expected;
        } cases[] = {
            {"images/helmet", prefix + "_helmet"},
            {"images/head", "player_head"},
            {"images/torso", prefix + "_torso"},
            {"images/sholder_l", prefix + "_l_sholder"},
            {"images/sholder_r", prefix + "_r_sholder"},
            {"images/l-hand", "player_l_hand"},
            {"images/r-hand", "player_r_hand"},
            {"images/bottom", prefix + "_bottom"},
            {"images/leg-2", prefix + "_leg"},
            {"images/leg-3", prefix + "_leg"},
            {"images/foot", prefix + "_foot"},
            {"images/foot2", prefix + "_foot"},
            {"football", "ball_3"},
            {"football2", "ball_3"},
        };
        for (const auto& c : cases) EXPECT_EQ(attachment(p, c.slot), c.expected) << c.slot;
    }
}

TEST_F(PlayerTest, AnOutfitIndexOutsideTheListFallsBackToTheFirst) {
    const std::string first = game.data()->getItemName("clothes", 0);
    const struct {
        int stored;
        int rewritten;
    } cases[] = {{-1, 0}, {99, 99}};
    // Both -1 and 99 dress the player in the first outfit, but afterwards the stored index reads 0
    // in the first case and still 99 in the second.
    for (const auto& c : cases) {
        game.data()->setItemsInt("index_clothing", c.stored);
        ObjectPlayer* p = make(true);
        EXPECT_EQ(attachment(p, "images/torso"), first + "_torso") << c.stored;
        // Only a negative index is corrected in the game data.
        EXPECT_EQ(game.data()->getItemsInt("index_clothing"), c.rewritten) << c.stored;
    }
}

TEST_F(PlayerTest, MixesCrossfadeTheListedPairs) {
    ObjectPlayer* p = make(true);
    const skel::AnimationStateData& mixes = p->getSpine()->getState().getData();
    const skel::SkeletonData& data = *mixes.getSkeletonData();
    // The order matters: a mix is set for going from one animation to another, and a pair with no
    // mix gives 0.
    auto mix = [&](const char* from, const char* to) {
        return mixes.getMix(data.findAnimation(from), data.findAnimation(to));
    };
    EXPECT_FLOAT_EQ(mix("kick_IDLE", "kick_charging"), 0.1f);
    EXPECT_FLOAT_EQ(mix("kick_charging", "kick"), 0.1f);
    EXPECT_FLOAT_EQ(mix("kick", "kick_IDLE"), 0.1f);
    EXPECT_FLOAT_EQ(mix("outfit_1", "outfit_1"), 0.1f);
    EXPECT_FLOAT_EQ(mix("catching_idle", "catch_2a"), 0.1f);
    EXPECT_FLOAT_EQ(mix("turn2", "idle_with_ball_3"), 0.1f);
    // These two are joined only through kick_charging, so going directly from one to the other has
    // no crossfade.
    EXPECT_FLOAT_EQ(mix("kick_IDLE", "kick"), 0.f);
    EXPECT_FLOAT_EQ(mix("idle_with_ball_0", "catching_idle"), 0.f);

    std::vector<std::string> names = {"outfit_0",     "outfit_1",      "outfit_2",      "pass_ready",
                                      "pass_high",    "pass_low",      "catching_idle", "turn2",
                                      "kick_IDLE",    "kick_charging", "kick",          "enemy_catch",
                                      "enemy_catch2", "enemy_catch3",  "enemy_catch4"};
    for (int i = 0; i < 4; ++i) names.push_back("idle_with_ball_" + std::to_string(i));
    for (int i = 0; i < 3; ++i) names.push_back("idle_without_ball_" + std::to_string(i));
    for (int i = 0; i < 4; ++i) {
        names.push_back("catch_" + std::to_string(i));
        names.push_back("catch_" + std::to_string(i) + "a");
    }
    // The list holds 15 + 4 + 3 + 8 = 30 names, so 900 ordered pairs are tried, each name with
    // itself included. Adding or removing a mix between any of them changes the 57 expected below.
    int pairs = 0;
    for (const auto& from : names)
        for (const auto& to : names) pairs += mix(from.c_str(), to.c_str()) > 0.f;
    EXPECT_EQ(pairs, 57);
}

TEST_F(PlayerTest, IdleLoopPlaysVariantsUntilStopped) {
    ObjectPlayer* p = make(true);
    // The first argument selects the variants with the ball. The second starts the loop at once;
    // false, used further down, queues it behind the current animation.
    p->assembleIdle(true, true);
    EXPECT_TRUE(p->getPlayerIdling());
    EXPECT_EQ(p->getAnimation(), "idle_with_ball_0");
    std::set<std::string> seen;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        game.stage.step();
        seen.insert(p->getAnimation());
    }
    EXPECT_TRUE(seen.count("idle_with_ball_0"));
    // Asks for three of the four variants and not all of them, so a run that misses one still
    // passes.
    EXPECT_GE(seen.size(), 3u) << "variants 1..3 come up now and then";
    // rfind with position 0 can match only at the start, so this tests the prefix.
    for (const auto& name : seen) EXPECT_EQ(name.rfind("idle_with_ball_", 0), 0u) << name;

    // Stopped: the current animation plays to its end and nothing follows it.
    p->setPlayerIdling(false);
    // Entries are compared, not names, so the same animation being started again would also be
    // noticed.
    skel::TrackEntry* last = p->getSpine()->getCurrent(0);
    game.stage.advance(10.f);
    EXPECT_EQ(p->getSpine()->getCurrent(0), last);

    // Without the ball, queued behind what plays.
    p->setAnimation("kick", false);
    p->assembleIdle(false, false);
    // The kick is still current straight after the call, which shows that the idle animation was
    // queued and did not cut it off.
    EXPECT_EQ(p->getAnimation(), "kick");
    seen.clear();
    for (int frame = 0; frame < 60 * 60; ++frame) {
        game.stage.step();
        seen.insert(p->getAnimation());
    }
    EXPECT_TRUE(seen.count("idle_without_ball_0"));
    for (const auto& name : seen)
        EXPECT_TRUE(name == "kick" || name.rfind("idle_without_ball_", 0) == 0) << name;
}

TEST_F(PlayerTest, OneOutfitAnimationAtATime) {
    ObjectPlayer* p = make(true);
    p->assembleIdle(true, true);
    // Takes over from the running idle loop at once. False plays outfit_0 or outfit_1, true plays
    // outfit_2.
    p->assembleOutfit(false);
    skel::TrackEntry* outfit = p->getSpine()->getCurrent(0);
    const std::string name = p->getAnimation();
    EXPECT_TRUE(name == "outfit_0" || name == "outfit_1") << name;
    EXPECT_TRUE(p->getPlayerOutfitting());
    p->assembleOutfit(true);
    // The second request came while the first was still playing, so it must be dropped: the same
    // entry stays on the track.
    EXPECT_EQ(p->getSpine()->getCurrent(0), outfit);

    // When it completes the idle loop takes over and a new outfit animation may play.

    for (int frame = 0; frame < 600 && p->getPlayerOutfitting(); ++frame) game.stage.step();
    // The wait stops after 600 frames, so a flag that is never cleared fails here and does not
    // hang the test.
    EXPECT_FALSE(p->getPlayerOutfitting());
    game.stage.frames(2);  // the queued idle animation starts where the outfit one ends
    EXPECT_EQ(p->getAnimation().rfind("idle_with_ball_", 0), 0u) << p->getAnimation();
    p->assembleOutfit(true);
    EXPECT_EQ(p->getAnimation(), "outfit_2");
}

}  // namespace
