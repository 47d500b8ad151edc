/*
 * Builds one-animation skeletons from inline JSON, samples them at a chosen time and compares the
 * resulting pose with values worked out by hand. JSON text becomes shared skeleton data, each
 * sample gets a Skeleton made from that data, and a short-lived AnimationState writes the pose
 * into it. The expected numbers are whole poses, so the setup values are already added in. The
 * same motion is written in several editor versions' key formats, because the version string
 * decides how keys are read.
 */
#include "skeleton/animation.h"

#include <gtest/gtest.h>

#include "skeleton/animation_state.h"
#include "skeleton/skeleton.h"
#include "skeleton_fixture.h"

namespace {

// One bone "b" with setup rotation 10 and translation (1, 2), one animation "a" of the given bone
// timelines, read under the given editor version.
std::shared_ptr<skel::SkeletonData> withTimelines(const std::string& version, const std::string& timelines) {
    // The timelines text must bring its own outer braces, since it becomes the whole value of "b";
    // the four closing braces after it end "bones", "a", "animations" and the document.
    return skeltest::load(R"({"skeleton": {"spine": ")" + version +
                          R"("}, "bones": [{"name": "b", "rotation": 10, "x": 1, "y": 2}],
                          "animations": {"a": {"bones": {"b": )" +
                          timelines + "}}}}");
}

// Plays "a" once, without looping, from its start to the given time and returns a copy of the
// first bone. The pose stays in sk after the local state is gone, so a caller can also read slots
// from it. update must come before apply, which poses at the time reached so far.
skel::Bone poseAt(const std::shared_ptr<skel::SkeletonData>& data, float time, skel::Skeleton& sk) {
    skel::AnimationState state(std::make_shared<skel::AnimationStateData>(data));
    state.setAnimation(0, "a", false);
    state.update(time);
    state.apply(sk);
    return sk.getBones()[0];
}

}  // namespace

// Expected values are the setup 10 plus the keyed angle. The 3.8 turn from 170 to -170 goes 20
// degrees forward, so halfway is 180 and the result 190; the raw 4.x values average to 0 and leave
// 10. The bump reaches 0.375 * 40 + 0.375 * 40 = 30 at its middle, which gives 40.
TEST(Animation, KeyframesInterpolatePerCurveTypeAtAndBetweenKeys) {
    struct Case {
        const char* what;
        const char* version;
        const char* timelines;
        float time;
        float rotation;  // expected bone rotation, setup 10 included
    } cases[] = {
        {"linear at first key", "3.8.99", R"({"rotate": [{"angle": 0}, {"time": 1, "angle": 100}]})", 0.f,
         10.f},
        {"linear between", "3.8.99", R"({"rotate": [{"angle": 0}, {"time": 1, "angle": 100}]})", 0.25f, 35.f},
        {"linear at last key", "3.8.99", R"({"rotate": [{"angle": 0}, {"time": 1, "angle": 100}]})", 1.f,
         110.f},
        {"stepped holds", "3.8.99",
         R"({"rotate": [{"angle": 0, "curve": "stepped"}, {"time": 1, "angle": 100}]})", 0.99f, 10.f},
        {"stepped at next key", "3.8.99",
         R"({"rotate": [{"angle": 0, "curve": "stepped"}, {"time": 1, "angle": 100}]})", 1.f, 110.f},
        // x(s) = s for control x 1/3 and 2/3; with both control y at 0, y = t^3.
        {"bezier 3.8", "3.8.99",
         R"({"rotate": [{"angle": 0, "curve": 0.33333334, "c2": 0, "c3": 0.6666667, "c4": 0}, {"time": 1, "angle": 100}]})",
         0.5f, 22.5f},
        {"bezier 3.7 array", "3.7.94",
         R"({"rotate": [{"angle": 0, "curve": [0.33333334, 0, 0.6666667, 0]}, {"time": 1, "angle": 100}]})",
         0.5f, 22.5f},
        // Absolute units: seconds and degrees over a 2 s, 0..100 segment; the same curve.
        {"bezier 4.x", "4.1.24",
         R"({"rotate": [{"value": 0, "curve": [0.6666667, 0, 1.3333334, 0]}, {"time": 2, "value": 100}]})",
         1.f, 22.5f},
        {"3.8 turns the short way", "3.8.99", R"({"rotate": [{"angle": 170}, {"time": 1, "angle": -170}]})",
         0.5f, 190.f},
        {"4.x keeps the raw values", "4.1.24", R"({"rotate": [{"value": 170}, {"time": 1, "value": -170}]})",
         0.5f, 10.f},
        // Two equal keys with both handles 40 above them: a bump the absolute form can carry.
        {"4.x bump between equal keys", "4.1.24",
         R"({"rotate": [{"value": 0, "curve": [0.25, 40, 0.75, 40]}, {"time": 1, "value": 0}]})", 0.5f, 40.f},
    };
    for (const Case& c : cases) {
        auto data = withTimelines(c.version, c.timelines);
        ASSERT_TRUE(data) << c.what;
        // A new skeleton for each case keeps one case's pose from leaking into the next.
        skel::Skeleton sk(data);
        EXPECT_NEAR(poseAt(data, c.time, sk).getRotation(), c.rotation, 0.05f) << c.what;
    }
}

// The eight curve numbers are two handles for x, then two for y. Both x keys hold 10, so x is 1 +
// 10 = 11 at any time; y has gained 10 of its 20 by 0.5 s, giving 2 + 10 = 12.
TEST(Animation, TranslateAndScaleAreRelativeToTheSetupPose) {
    auto data = withTimelines("4.1.24", R"({
        "translate": [{"x": 10, "y": 0, "curve": [0.5, 10, 0.5, 10, 0.5, 0, 0.5, 20]}, {"time": 1, "x": 10, "y": 20}],
        "scalex": [{"value": 2}],
        "sheary": [{"value": 30}]})");
    ASSERT_TRUE(data);
    skel::Skeleton sk(data);
    skel::Bone b = poseAt(data, 0.5f, sk);
    EXPECT_NEAR(b.getX(), 11.f, 1e-4);
    // y's curve is symmetric about the middle: half the change at half the time.
    EXPECT_NEAR(b.getY(), 12.f, 1e-3);
    EXPECT_NEAR(b.pose[skel::kScaleX], 2.f, 1e-5);
    // Only x has a scale timeline, so y must keep its setup scale of 1.
    EXPECT_NEAR(b.pose[skel::kScaleY], 1.f, 1e-5);
    EXPECT_NEAR(b.pose[skel::kShearY], 30.f, 1e-5);
    // The translate key at 1 s sets the duration; the single keys at time 0 do not shorten it.
    EXPECT_FLOAT_EQ(data->animations[0].duration, 1.f);
}

// Alpha runs from 00 to ff over one second, so it equals the sample time. Attachments switch at
// their keys without blending: before 0.5 s the setup "box" stays, from 0.5 s "bar" shows, and the
// null name at 0.75 s hides the slot.
TEST(Animation, SlotColourAndAttachmentTimelinesFollowTheirKeys) {
    auto data = skeltest::load(R"({"skeleton": {"spine": "3.8.99"},
      "bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "b", "attachment": "box"}],
      "skins": [{"name": "default", "attachments": {"s": {"box": {"width": 4, "height": 4},
                                                         "bar": {"width": 2, "height": 6}}}}],
      "animations": {"a": {"slots": {"s": {
        "color": [{"color": "ff000000"}, {"time": 1, "color": "ff0000ff"}],
        "attachment": [{"time": 0.5, "name": "bar"}, {"time": 0.75, "name": null}]}}}}})");
    ASSERT_TRUE(data);
    struct Case {
        float time;
        float alpha;
        const char* attachment;  // null: hidden
    } cases[] = {{0.25f, 0.25f, "box"}, {0.5f, 0.5f, "bar"}, {0.8f, 0.8f, nullptr}};
    for (const Case& c : cases) {
        skel::Skeleton sk(data);
        // The returned bone is not needed here; the call is made for the slot state it leaves in
        // sk.
        poseAt(data, c.time, sk);
        const skel::Slot& s = sk.getSlots()[0];
        EXPECT_NEAR(s.color.a, c.alpha, 1e-4) << c.time;
        EXPECT_FLOAT_EQ(s.color.g, 0.f);
        if (c.attachment) {
            ASSERT_TRUE(s.attachment) << c.time;
            EXPECT_EQ(s.attachment->name, c.attachment);
        } else {
            EXPECT_EQ(s.attachment, nullptr) << c.time;
        }
    }
}
