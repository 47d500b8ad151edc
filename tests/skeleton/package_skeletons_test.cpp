// The package's own skeletons, loaded through the engine the way the game loads them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "skeleton/skeleton_animation.h"
#include "skeleton/skeleton_data.h"
#include "support/stage.h"

namespace {

// Checks the player, catch and unlock_particle skeletons against what the code around them relies
// on: names, event times, proportions, drawn quads and failure handling. The tables list the
// expected names, and the first test runs through them at three qualities, so the later tests can
// look names up without checking them again. Each test sets up a Stage before it creates a node,
// since loading, drawing and the log go through it. Poses are then driven by the node's own update
// or by stepping the stage, and read back from bones, bounding boxes or the quad count of the last
// frame.
const char* kOutfits[] = {"teal", "retro", "gold", "ruby", "night", "jungle", "enemy"};

// Every animation of the player the game plays, with the events it listens for in it.
const std::map<std::string, std::vector<std::string>> kPlayerAnimations = {
    {"idle_with_ball_0", {}},
    {"idle_with_ball_1", {}},
    {"idle_with_ball_2", {}},
    {"idle_with_ball_3", {}},
    {"idle_without_ball_0", {}},
    {"idle_without_ball_1", {}},
    {"idle_without_ball_2", {}},
    {"outfit_0", {}},
    {"outfit_1", {}},
    {"outfit_2", {}},
    {"pass_ready", {}},
    {"pass_high", {"throw"}},
    {"pass_low", {"throw"}},
    {"catching_idle", {}},
    {"catch_0", {}},
    {"catch_1", {}},
    {"catch_2", {}},
    {"catch_3", {}},
    {"catch_0a", {}},
    {"catch_1a", {}},
    {"catch_2a", {}},
    {"catch_3a", {}},
    {"enemy_catch", {}},
    {"enemy_catch2", {}},
    {"enemy_catch3", {}},
    {"enemy_catch4", {}},
    {"turn2", {"turn_start", "turn_end"}},
    {"kick_IDLE", {}},
    {"kick_charging", {}},
    {"kick", {"kick", "spawn", "ready"}},
};

// slot -> attachment pattern ("%s": outfit prefix, "%d": ball index).
const std::pair<const char*, const char*> kSkinSlots[] = {
    {"images/helmet", "%s_helmet"},
    {"images/head", "player_head"},
    {"images/torso", "%s_torso"},
    {"images/sholder_l", "%s_l_sholder"},
    {"images/sholder_r", "%s_r_sholder"},
    {"images/l-hand", "player_l_hand"},
    {"images/r-hand", "player_r_hand"},
    {"images/bottom", "%s_bottom"},
    {"images/leg-2", "%s_leg"},
    {"images/leg-3", "%s_leg"},
    {"images/foot", "%s_foot"},
    {"images/foot2", "%s_foot"},
    {"football", "ball_%d"},
    {"football2", "ball_%d"},
};

// Replaces the first "%s" and the first "%d" only; a pattern with neither comes back unchanged.
// With outfit "gold" and ball 3, "%s_l_sholder" gives "gold_l_sholder", "ball_%d" gives "ball_3"
// and "player_head" stays as it is.
std::string fill(std::string pattern, const std::string& outfit, int ball) {
    size_t at = pattern.find("%s");
    if (at != std::string::npos) pattern.replace(at, 2, outfit);
    at = pattern.find("%d");
    if (at != std::string::npos) pattern.replace(at, 2, std::to_string(ball));
    return pattern;
}

// Keeps the order of the keys and any repeats, so comparing the result with a table row is exact:
// an extra, missing or reordered event fails, and an empty row means the animation must fire
// nothing.
std::vector<std::string> eventNames(const skel::Animation& a) {
    std::vector<std::string> names;
    for (const skel::EventKey& e : a.events) names.push_back(e.data->name);
    return names;
}

// Gives the time of the first key with that name, or -1 if there is none. The ordering checks lean
// on the first test, which establishes that the events exist.
float eventTime(const skel::Animation& a, const std::string& name) {
    for (const skel::EventKey& e : a.events) {
        if (e.data->name == name) return e.time;
    }
    return -1.f;
}

}  // namespace

TEST(PackageSkeletons, PlayerHasEveryNameTheGameUsesAtEveryQuality) {
    for (const char* quality : {"H", "M", "L"}) {
        Stage stage({1080, 1920}, quality);
        auto* player =
            skel::SkeletonAnimation::createWithJsonFile("files/animations/player.json", "player.atlas");
        // ASSERT leaves the whole test, not just this pass, so a failed load at "H" means "M" and
        // "L" are not tried.
        ASSERT_FALSE(player->isEmpty()) << quality;
        const skel::SkeletonData& data = player->getSkeleton().getData();
        for (const auto& [name, events] : kPlayerAnimations) {
            const skel::Animation* a = data.findAnimation(name);
            ASSERT_TRUE(a) << name;
            EXPECT_GT(a->duration, 0.f) << name;
            EXPECT_EQ(eventNames(*a), events) << name;
        }
        for (const char* bone : {"controller", "football2", "football"})
            EXPECT_TRUE(player->findBone(bone)) << bone;
        for (const char* outfit : kOutfits) {
            for (int ball = 0; ball < 6; ++ball) {
                // Covers 7 outfits x 6 balls x 14 slots, 588 switches per quality. Patterns
                // without "%d" are simply set again for each ball.
                for (const auto& [slot, pattern] : kSkinSlots) {
                    EXPECT_TRUE(player->setAttachment(slot, fill(pattern, outfit, ball)))
                        << slot << " " << outfit;
                }
            }
        }
        // Read last, so that it covers the load and all the switches above. The front() after it
        // is evaluated only on failure, when the log has at least one line.
        EXPECT_TRUE(stage.log().empty()) << stage.log().front();
    }
}

TEST(PackageSkeletons, EventsFallWhereTheGameNeedsThem) {
    Stage stage;
    auto* player =
        skel::SkeletonAnimation::createWithJsonFile("files/animations/player.json", "player.atlas");
    const skel::SkeletonData& data = player->getSkeleton().getData();
    const skel::Animation* kick = data.findAnimation("kick");
    // Contact, then the next ball, then the kicker re-armed about a second after the release.
    EXPECT_LT(eventTime(*kick, "kick"), eventTime(*kick, "spawn"));
    EXPECT_LT(eventTime(*kick, "spawn"), eventTime(*kick, "ready"));
    // Measured from the start of the animation, so 0.85 to 1.15 s passes.
    EXPECT_NEAR(eventTime(*kick, "ready"), 1.f, 0.15f);
    // An event inside the last 0.1 s mix of an animation would land while it fades out.
    EXPECT_LT(eventTime(*kick, "ready"), kick->duration - 0.1f);
    const skel::Animation* turn = data.findAnimation("turn2");
    EXPECT_LT(eventTime(*turn, "turn_end"), turn->duration - 0.1f);
    for (const char* pass : {"pass_high", "pass_low"}) {
        // The aim test below plays pass_high for half a second and needs the throw to fall inside
        // that time.
        EXPECT_LT(eventTime(*data.findAnimation(pass), "throw"), 0.3f) << pass;
    }
}

TEST(PackageSkeletons, SetupPosesAreCentredSoTheWrapperBoxFitsThem) {
    Stage stage;
    struct Case {
        const char* json;
        const char* atlas;
        const char* animation;
    } cases[] = {{"files/animations/player.json", "player.atlas", "idle_with_ball_0"},
                 {"files/animations/catch.json", "catch.atlas", "hit"},
                 {"files/animations/unlock_particle.json", "unlock_particle.atlas", "unlock_particle"}};
    for (const Case& c : cases) {
        auto* node = skel::SkeletonAnimation::createWithJsonFile(c.json, c.atlas);
        ASSERT_FALSE(node->isEmpty()) << c.json;
        // A zero step poses the node without moving time on; no animation is set yet, so the box
        // is that of the setup pose.
        node->update(0.f);
        eng::Rect b = node->getBoundingBox();
        EXPECT_GT(b.size.width, 50.f) << c.json;
        // Within a few units: the atlas strips transparent borders, which trims the drawn quads.
        EXPECT_NEAR(b.origin.x + b.size.width / 2, 0.f, 4.f) << c.json;
        EXPECT_NEAR(b.origin.y + b.size.height / 2, 0.f, 4.f) << c.json;
        EXPECT_TRUE(node->getSkeleton().getData().findAnimation(c.animation)) << c.json;
    }
    // Scaled to 0.09 of the screen height wide, the player stands about a quarter of it tall.
    auto* player =
        skel::SkeletonAnimation::createWithJsonFile("files/animations/player.json", "player.atlas");
    player->update(0.f);
    eng::Rect b = player->getBoundingBox();
    // Applies the scale that brings the width to 0.09 to the height as well. A box 180 wide and
    // 500 high gives 500 * 0.09 / 180 = 0.25; 0.21 to 0.29 is accepted.
    float shown = b.size.height * (0.09f / b.size.width);
    EXPECT_NEAR(shown, 0.25f, 0.04f);
}

TEST(PackageSkeletons, PlayerDrawsItsSlotsAndTheHitBurstEndsInvisible) {
    Stage stage;
    eng::Scene* scene = eng::Scene::create();
    auto* player =
        skel::SkeletonAnimation::createWithJsonFile("files/animations/player.json", "player.atlas");
    player->setPosition(300, 600);
    scene->addChild(player);
    stage.run(scene);
    stage.step();
    // Thirteen visible slots in the setup pose; the ball on the tee is hidden.
    EXPECT_EQ(stage.renderer().lastFrame().quads, 13);
    player->setAnimation(0, "kick_IDLE", true);
    stage.step();
    EXPECT_EQ(stage.renderer().lastFrame().quads, 13);  // ball on the tee, none in the hand

    auto* hit = skel::SkeletonAnimation::createWithJsonFile("files/animations/catch.json", "catch.atlas");
    scene->addChild(hit);
    hit->setAnimation(0, "hit", false);
    stage.step();
    // The burst's quads come on top of the player's 13, so any visible part of it pushes the count
    // higher.
    EXPECT_GT(stage.renderer().lastFrame().quads, 13);
    stage.advance(1.f);
    EXPECT_EQ(stage.renderer().lastFrame().quads, 13);
    // With nothing left to draw, the box collapses to zero width, although the node is still in
    // the scene.
    EXPECT_EQ(hit->getBoundingBox().size.width, 0.f);
}

TEST(PackageSkeletons, MissingOrBadFilesGiveAnEmptyNodeAndOneLine) {
    Stage stage;
    struct Case {
        const char* json;
        const char* atlas;
    } cases[] = {{"files/animations/nowhere.json", "player.atlas"},
                 {"files/animations/player.json", "nowhere.atlas"},
                 {"files/config.json", "player.atlas"}};
    for (const Case& c : cases) {
        // One stage serves all the cases, so the log is emptied to make the count of one line
        // belong to this case alone.
        stage.clearLog();
        auto* node = skel::SkeletonAnimation::createWithJsonFile(c.json, c.atlas);
        EXPECT_TRUE(node->isEmpty()) << c.json;
        ASSERT_EQ(stage.log().size(), 1u) << c.json;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(stage.log()[0].rfind("SKELETON :: ", 0), 0u);
        // An empty node must still take the usual calls: update does nothing harmful, the box has
        // no width and bone lookups return null.
        node->update(0.1f);
        EXPECT_EQ(node->getBoundingBox().size.width, 0.f);
        EXPECT_EQ(node->findBone("football2"), nullptr);
    }
}

TEST(PackageSkeletons, AimBoneTurnsTheThrowingHandUntilAnIdleTakesItBack) {
    Stage stage;
    auto* player =
        skel::SkeletonAnimation::createWithJsonFile("files/animations/player.json", "player.atlas");
    player->update(0.f);
    // Taken before any animation starts, as the fixed measure for the throw position further down.
    const eng::Rect setup = player->getBoundingBox();
    player->setAnimation(0, "pass_ready", false);
    player->update(0.3f);
    skel::Bone* hand = player->findBone("football2");
    skel::Bone* aim = player->findBone("controller");
    // Copied out because hand points at a live bone whose world position changes with the next
    // update.
    eng::Vec2 before(hand->getWorldX(), hand->getWorldY());
    aim->setRotation(-32.5f);  // full aim: 65 degrees
    // The new rotation reaches the hand's world position only through an update, which must also
    // leave the value set by hand in place.
    player->update(1.f / 60.f);
    eng::Vec2 after(hand->getWorldX(), hand->getWorldY());
    EXPECT_GT(before.distance(after), 30.f);
    player->update(0.5f);
    EXPECT_FLOAT_EQ(aim->getRotation(), -32.5f);  // the wind-up does not key the aim bone

    // The ball leaves the hand from the wind-up, behind the middle of the body at the helmet's
    // height: let go further forward, a pass cannot clear an opponent and still drop to the next
    // team-mate.
    float throwX = 0.f, throwY = 0.f;
    // The position is read inside the callback because the hand moves on afterwards. If no throw
    // fires, throwX stays 0 and the first check below fails, since the setup box is centred near 0
    // and its limit lies well to the left.
    player->setEventListener([&](int, const skel::Event& e) {
        if (e.getName() == "throw") throwX = hand->getWorldX(), throwY = hand->getWorldY();
    });
    player->setAnimation(0, "pass_high", false);
    for (int i = 0; i < 30; ++i) player->update(1.f / 60.f);
    // For a box 200 wide centred on 0, the hand must be left of -50 at the throw.
    EXPECT_LT(throwX, setup.getMidX() - setup.size.width * 0.25f);
    EXPECT_GT(throwY, setup.origin.y + setup.size.height * 0.85f);

    player->setAnimation(0, "idle_with_ball_0", false);
    player->update(0.1f);
    // Unlike the wind-up, the idle must bring the aim bone back to zero, and do so within the 0.1
    // s just played.
    EXPECT_FLOAT_EQ(aim->getRotation(), 0.f);
}

TEST(PackageSkeletons, InstancesShareTheLoadedDataButKeepTheirOwnPose) {
    Stage stage;
    auto* a = skel::SkeletonAnimation::createWithJsonFile("files/animations/player.json", "player.atlas");
    auto* b = skel::SkeletonAnimation::createWithJsonFile("files/animations/player.json", "player.atlas");
    // Compares addresses, not contents: both nodes must refer to one loaded object.
    EXPECT_EQ(&a->getSkeleton().getData(), &b->getSkeleton().getData());
    a->setAnimation(0, "catch_3", false);
    a->update(0.3f);
    // Both nodes advance by the same time, so the animation on the first is the only thing that
    // can set their roots apart.
    b->update(0.3f);
    EXPECT_NE(a->findBone("root")->getWorldY(), b->findBone("root")->getWorldY());
    a->setAttachment("images/helmet", "enemy_helmet");
    // The second node never had an attachment set, so it must still show the helmet of the setup
    // pose.
    EXPECT_EQ(b->findSlot("images/helmet")->attachment->name, "teal_helmet");
}
