/*
 * Feeds short JSON texts through the fixture's loader and checks what comes out. Good input
 * becomes shared data from which a Skeleton is built; the pose tests call updateWorldTransform()
 * before they read bones or bounds, since world values come from that pass. Failures are checked
 * through return values together with the captured log, where a refused file or call leaves its
 * line. A LogCapture therefore has to exist before the call whose lines it counts.
 */
#include "skeleton/skeleton.h"

#include <gtest/gtest.h>

#include <cmath>

#include "skeleton_fixture.h"

namespace {

// Seven bones hang from arm at the same local x of 3, so they share one world position and differ
// only in the rotation and scale they inherit. The inheritance mode is spelled three ways, as
// transform, as inherit and as the booleans inheritRotation and inheritScale, and the parser has
// to accept each. The colour of the slot tip ends in alpha 00, which the bounds test relies on.
const char* kChain = R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [
    {"name": "root", "x": 10, "y": 20, "rotation": 90},
    {"name": "arm", "parent": "root", "x": 5, "rotation": 45, "scaleX": 2},
    {"name": "hand", "parent": "arm", "x": 3},
    {"name": "pin", "parent": "arm", "x": 3, "transform": "onlyTranslation"},
    {"name": "level", "parent": "arm", "x": 3, "transform": "noScale"},
    {"name": "upright", "parent": "arm", "x": 3, "inherit": "noRotationOrReflection"},
    {"name": "oldUpright", "parent": "arm", "x": 3, "inheritRotation": false},
    {"name": "unscaled", "parent": "arm", "x": 3, "inherit": "noScaleOrReflection"},
    {"name": "oldUnscaled", "parent": "arm", "x": 3, "inheritScale": false}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "box"},
    {"name": "tip", "bone": "hand", "color": "ffffff00", "attachment": "box"}
  ],
  "skins": [{"name": "default", "attachments": {
    "body": {"box": {"width": 40, "height": 20}, "other": {"path": "bar", "width": 10, "height": 30}},
    "tip": {"box": {"width": 40, "height": 20}}
  }}]
})";

}  // namespace

TEST(Skeleton, BoneChainWorldTransformsMatchHandComputedValues) {
    auto data = skeltest::load(kChain);
    ASSERT_TRUE(data);
    skel::Skeleton sk(data);
    sk.updateWorldTransform();
    // Six units at 135 degrees are (-6 / r2, 6 / r2), which equals (-3 * r2, 3 * r2), about
    // (-4.243, 4.243), added to the arm's (10, 25).
    const float r2 = std::sqrt(2.f);
    struct Expect {
        const char* bone;
        float x, y, rotation, scaleX;
    } cases[] = {
        {"root", 10, 20, 90, 1},
        // (5, 0) in the root's frame turned 90 degrees: straight up.
        {"arm", 10, 25, 135, 2},
        // 3 along the arm, whose x axis points at 135 degrees with scale 2: 6 units that way.
        {"hand", 10 - 3 * r2, 25 + 3 * r2, 135, 2},
        {"pin", 10 - 3 * r2, 25 + 3 * r2, 0, 1},
        {"level", 10 - 3 * r2, 25 + 3 * r2, 135, 1},
        // The arm's scale of 2 without its turn; and its turn without the scale.
        {"upright", 10 - 3 * r2, 25 + 3 * r2, 0, 2},
        {"oldUpright", 10 - 3 * r2, 25 + 3 * r2, 0, 2},
        {"unscaled", 10 - 3 * r2, 25 + 3 * r2, 135, 1},
        {"oldUnscaled", 10 - 3 * r2, 25 + 3 * r2, 135, 1},
    };
    for (const Expect& e : cases) {
        skel::Bone* b = sk.findBone(e.bone);
        ASSERT_TRUE(b) << e.bone;
        EXPECT_NEAR(b->getWorldX(), e.x, 1e-4) << e.bone;
        EXPECT_NEAR(b->getWorldY(), e.y, 1e-4) << e.bone;
        EXPECT_NEAR(b->getWorldRotationX(), e.rotation, 1e-3) << e.bone;
        EXPECT_NEAR(b->getWorldScaleX(), e.scaleX, 1e-4) << e.bone;
    }
    EXPECT_EQ(sk.findBone("nope"), nullptr);
}

TEST(Skeleton, BoundsCoverVisibleAttachmentsOfTheSetupPose) {
    auto data = skeltest::load(kChain);
    ASSERT_TRUE(data);
    skel::Skeleton sk(data);
    sk.updateWorldTransform();
    // The 40 x 20 box on the root, turned upright at (10, 20); the transparent tip does not count.
    skel::Bounds b = sk.getBounds();
    // The box is centred on the root and the quarter turn swaps its half sizes of 20 and 10, so x
    // runs over 10 -/+ 10 and y over 20 -/+ 20.
    EXPECT_NEAR(b.x, 0.f, 1e-4);
    EXPECT_NEAR(b.y, 0.f, 1e-4);
    EXPECT_NEAR(b.width, 20.f, 1e-4);
    EXPECT_NEAR(b.height, 40.f, 1e-4);
}

TEST(Skeleton, SetAttachmentSwapsOrLogsAndKeepsTheOldOne) {
    auto data = skeltest::load(kChain);
    ASSERT_TRUE(data);
    skel::Skeleton sk(data);
    skel::Slot* body = sk.findSlot("body");
    ASSERT_TRUE(body && body->attachment);
    EXPECT_TRUE(sk.setAttachment("body", "other"));
    EXPECT_EQ(body->attachment->name, "other");
    // Taken after the successful swap, so the pointer comparison below shows that neither failed
    // call touched the slot.
    const skel::RegionAttachment* before = body->attachment;
    skeltest::LogCapture log;
    EXPECT_FALSE(sk.setAttachment("body", "ghost"));
    EXPECT_FALSE(sk.setAttachment("nobody", "box"));
    EXPECT_EQ(body->attachment, before);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("ghost"), std::string::npos);
    EXPECT_NE(log.lines[1].find("nobody"), std::string::npos);
}

TEST(Skeleton, EmptySkeletonAnswersEveryQuerySafely) {
    skel::Skeleton sk(nullptr);
    sk.updateWorldTransform();
    EXPECT_TRUE(sk.isEmpty());
    EXPECT_EQ(sk.findBone("root"), nullptr);
    EXPECT_EQ(sk.getBounds().width, 0.f);
    // Starts only after the queries above, so the one line expected belongs to setAttachment()
    // alone.
    skeltest::LogCapture log;
    EXPECT_FALSE(sk.setAttachment("a", "b"));
    EXPECT_EQ(log.lines.size(), 1u);
}

// The cases range from broken syntax to well-formed JSON with bad content. For example, 1e300 is a
// valid JSON number but lies beyond the float range of about 3.4e38, so the file is refused.
TEST(SkeletonJson, BadFilesLogOneLineNamingTheFileAndGiveNothing) {
    struct Case {
        const char* what;
        const char* json;
    } cases[] = {
        {"malformed", R"({"bones": [)"},
        {"not an object", R"([1, 2])"},
        {"unknown version", R"({"skeleton": {"spine": "2.1.27"}, "bones": [{"name": "a"}]})"},
        {"no bones", R"({"skeleton": {"spine": "4.1.24"}})"},
        {"unknown parent", R"({"bones": [{"name": "a", "parent": "ghost"}]})"},
        {"slot on unknown bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "ghost"}]})"},
        {"skin on unknown slot",
         R"({"bones": [{"name": "a"}], "skins": [{"name": "default", "attachments": {"ghost": {}}}]})"},
        {"wrong type", R"({"bones": [{"name": "a", "x": "far"}]})"},
        {"bad colour", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "zz"}]})"},
        {"timeline on unknown bone",
         R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"b": {}}}}})"},
        {"unknown event",
         R"({"bones": [{"name": "a"}], "animations": {"x": {"events": [{"name": "boom"}]}}})"},
        {"keys out of order",
         R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})"},
        {"huge number", R"({"bones": [{"name": "a", "x": 1e300}]})"},
    };
    for (const Case& c : cases) {
        // A new catcher for each case keeps the expected count at one; its destructor puts the
        // previous handler back before the next case begins.
        skeltest::LogCapture log;
        EXPECT_EQ(skeltest::load(c.json, "bad.json"), nullptr) << c.what;
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_NE(log.lines[0].find("bad.json"), std::string::npos) << c.what;
        // rfind() with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(log.lines[0].rfind("SKELETON :: ", 0), 0u) << c.what;
    }
}

TEST(SkeletonJson, ReadsOlderSkinObjectsAndSkipsUnsupportedPartsWithOneLine) {
    skeltest::LogCapture log;
    auto data = skeltest::load(R"({
      "skeleton": {"spine": "3.7.94"},
      "bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "box"}],
      "ik": [{"name": "leg"}],
      "skins": {"default": {"s": {"box": {"width": 4, "height": 4}, "m": {"type": "mesh"}}}}
    })");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->skins.size(), 1u);
    // Index 0 is s, the only slot. The box carries no type and is kept, while the mesh is dropped
    // without failing the whole file.
    EXPECT_TRUE(data->skins[0].find(0, "box"));
    EXPECT_FALSE(data->skins[0].find(0, "m"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("mesh"), std::string::npos);
    EXPECT_NE(log.lines[0].find("ik"), std::string::npos);
}
