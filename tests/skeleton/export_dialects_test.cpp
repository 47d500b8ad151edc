// One small rig written by hand in both editor dialects, each with the atlas layout of its era:
// the two must pose, draw and fire alike. Values are worked out by hand in the comments.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "skeleton/animation_state.h"
#include "skeleton/atlas.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_json.h"
#include "skeleton_fixture.h"

namespace {

// Page 1: "body" 40 x 60 and "head", a 32 x 32 image stripped to 20 x 20 (6 off the left, 8 off
// the bottom). Page 2: "arm" 12 x 50 stored turned, and "body_away".
const char* kAtlas41 =
    "fixture.png\nsize:64,64\nfilter:Linear,Linear\n"
    "body\nbounds:0,0,40,60\n"
    "head\nbounds:40,0,20,20\noffsets:6,8,32,32\n"
    "\nfixture2.png\nsize:64,80\nfilter:Linear,Linear\n"
    "arm\nrotate:90\nbounds:0,0,12,50\n"
    "body_away\nbounds:0,16,40,60\n";

const char* kAtlas38 =
    "\nfixture.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "body\n  rotate: false\n  xy: 0, 0\n  size: 40, 60\n  orig: 40, 60\n  offset: 0, 0\n  index: -1\n"
    "head\n  rotate: false\n  xy: 40, 0\n  size: 20, 20\n  orig: 32, 32\n  offset: 6, 8\n  index: -1\n"
    "\nfixture2.png\nsize: 64,80\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "arm\n  rotate: true\n  xy: 0, 0\n  size: 12, 50\n  orig: 12, 50\n  offset: 0, 0\n  index: -1\n"
    "body_away\n  rotate: false\n  xy: 0, 16\n  size: 40, 60\n  orig: 40, 60\n  offset: 0, 0\n  index: -1\n";

// The parts both dialects share; VERSION, INHERIT and ANIMATION are filled in per dialect.
const char* kRig = R"({
 "skeleton": {"spine": "VERSION", "x": -20, "y": 40, "width": 86.3, "height": 95.56},
 "bones": [
  {"name": "root"},
  {"name": "body", "parent": "root", "y": 40},
  {"name": "arm", "parent": "body", "x": 20, "y": 50, "rotation": -30, "length": 50},
  {"name": "head", "parent": "body", "y": 80, "rotation": 45, "INHERIT": "onlyTranslation"}
 ],
 "slots": [
  {"name": "body", "bone": "body", "attachment": "body", "color": "ffffff"},
  {"name": "head", "bone": "head", "attachment": "head"},
  {"name": "arm", "bone": "arm", "attachment": "arm"}
 ],
 "skins": [
  {"name": "default", "attachments": {
   "body": {"body": {"y": 30, "width": 40, "height": 60}},
   "head": {"head": {"width": 32, "height": 32}},
   "arm": {"arm": {"x": 25, "rotation": -90, "width": 12, "height": 50}}}},
  {"name": "away", "attachments": {
   "body": {"body": {"path": "body_away", "y": 30, "width": 40, "height": 60}}}}
 ],
 "events": {"step": {"int": 1, "float": 0.5, "string": "left"}},
 "animations": {"wave": ANIMATION}
})";

// Both: the arm eases 0 -> 60 over 1 s (symmetric, so 30 at 0.5 s); the body slides 10 to the
// right (4.x: an ease whose midpoint is the linear one); the head fades to red at half alpha.
const char* kWave41 = R"({
  "bones": {
   "arm": {"rotate": [{"value": 0, "curve": [0.25, 0, 0.75, 60]}, {"time": 1, "value": 60}]},
   "body": {"translate": [{"curve": [0.5, 0, 0.5, 10, 0.5, 0, 0.5, 0]}, {"time": 1, "x": 10}]}},
  "slots": {"head": {"rgba": [{"color": "ffffffff"}, {"time": 1, "color": "ff000080"}]}},
  "events": [{"time": 0.5, "name": "step", "string": "right"}]})";

const char* kWave38 = R"({
  "bones": {
   "arm": {"rotate": [{"angle": 0, "curve": 0.25, "c3": 0.75}, {"time": 1, "angle": 60}]},
   "body": {"translate": [{"time": 0}, {"time": 1, "x": 10}]}},
  "slots": {"head": {"color": [{"color": "ffffffff"}, {"time": 1, "color": "ff000080"}]}},
  "events": [{"time": 0.5, "name": "step", "string": "right"}]})";

std::string fill(std::string s, const std::string& key, const std::string& value) {
    size_t at = s.find(key);
    s.replace(at, key.size(), value);
    return s;
}

struct Dialect {
    const char* name;
    const char* version;
    const char* inherit;
    const char* animation;
    const char* atlas;
};

const Dialect kDialects[] = {
    {"4.x", "4.2.11", "inherit", kWave41, kAtlas41},
    {"3.8", "3.8.99", "transform", kWave38, kAtlas38},
};

std::shared_ptr<skel::SkeletonData> loadRig(const Dialect& d) {
    std::string json =
        fill(fill(fill(kRig, "VERSION", d.version), "INHERIT", d.inherit), "ANIMATION", d.animation);
    return skel::SkeletonJson::parse(json, skel::Atlas::parse(d.atlas, "fixture.atlas"), 1.f, "fixture.json");
}

}  // namespace

TEST(ExportDialects, SetupPoseAndDrawnQuadsMatchHandComputedValues) {
    for (const Dialect& d : kDialects) {
        skeltest::LogCapture log;
        auto data = loadRig(d);
        ASSERT_TRUE(data) << d.name;
        EXPECT_TRUE(log.lines.empty()) << d.name << ": " << log.lines.front();
        skel::Skeleton sk(data);
        sk.updateWorldTransform();
        skel::Bone* arm = sk.findBone("arm");
        EXPECT_NEAR(arm->getWorldX(), 20.f, 1e-4) << d.name;
        EXPECT_NEAR(arm->getWorldY(), 90.f, 1e-4) << d.name;
        EXPECT_NEAR(arm->getWorldRotationX(), -30.f, 1e-3) << d.name;
        EXPECT_NEAR(sk.findBone("head")->getWorldRotationX(), 45.f, 1e-3) << d.name;

        // The head's quad shrinks to the 20 x 20 that survived stripping: (-10..10, -8..12) in
        // bone space, turned 45 degrees at (0, 120).
        float v[8];
        ASSERT_TRUE(sk.computeWorldVertices(*sk.findSlot("head"), v));
        const float h = std::sqrt(0.5f);
        const float head[8] = {-2 * h, 120 - 18 * h, 18 * h,  120 + 2 * h,
                               -2 * h, 120 + 22 * h, -22 * h, 120 + 2 * h};
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(v[i], head[i], 1e-3) << d.name << " head " << i;

        // The arm image lies along the bone, its top at the hand; it comes from the second page,
        // turned back upright: its top edge is the page's left column (u = 0).
        const skel::RegionAttachment* armAtt = sk.findSlot("arm")->attachment;
        ASSERT_TRUE(armAtt);
        EXPECT_EQ(armAtt->frames[0].page, 1) << d.name;
        const float armUv[8] = {50 / 64.f, 12 / 80.f, 50 / 64.f, 0, 0, 0, 0, 12 / 80.f};
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(armAtt->frames[0].uvs[i], armUv[i], 1e-6) << d.name << " arm uv " << i;

        // Body -20..20 x 40..100, arm corners out to (66.3, 70.2) and (17, 84.8), head up to 120 + 22h.
        skel::Bounds b = sk.getBounds();
        EXPECT_NEAR(b.x, -20.f, 1e-3) << d.name;
        EXPECT_NEAR(b.y, 40.f, 1e-3) << d.name;
        EXPECT_NEAR(b.x + b.width, 20 + 25 * std::sqrt(3.f) + 3, 1e-3) << d.name;
        EXPECT_NEAR(b.y + b.height, 120 + 22 * h, 1e-3) << d.name;
    }
}

TEST(ExportDialects, AnimationPosesColoursAndEventsAgreeHalfway) {
    for (const Dialect& d : kDialects) {
        auto data = loadRig(d);
        ASSERT_TRUE(data) << d.name;
        skel::Skeleton sk(data);
        skel::AnimationState state(std::make_shared<skel::AnimationStateData>(data));
        std::vector<skel::Event> heard;
        state.setEventListener([&](int, const skel::Event& e) { heard.push_back(e); });
        state.setAnimation(0, "wave", true);
        for (int i = 0; i < 30; ++i) state.update(1.f / 60.f);
        state.apply(sk);
        sk.updateWorldTransform();
        skel::Bone* arm = sk.findBone("arm");
        EXPECT_NEAR(arm->getWorldRotationX(), 0.f, 0.05f) << d.name;
        EXPECT_NEAR(arm->getWorldX(), 25.f, 0.01f) << d.name;
        const skel::Color& c = sk.findSlot("head")->color;
        EXPECT_NEAR(c.r, 1.f, 1e-4) << d.name;
        EXPECT_NEAR(c.g, 0.5f, 0.01f) << d.name;
        EXPECT_NEAR(c.a, (1.f + 128 / 255.f) / 2, 0.01f) << d.name;
        // The key overrides the string; int and float fall back to the definition.
        ASSERT_EQ(heard.size(), 1u) << d.name;
        EXPECT_EQ(heard[0].getName(), "step");
        EXPECT_EQ(heard[0].intValue, 1);
        EXPECT_FLOAT_EQ(heard[0].floatValue, 0.5f);
        EXPECT_EQ(heard[0].stringValue, "right");
    }
}

TEST(ExportDialects, SkinAttachmentsComeFromTheCurrentSkinThenDefault) {
    for (const Dialect& d : kDialects) {
        auto data = loadRig(d);
        ASSERT_TRUE(data) << d.name;
        skel::Skeleton sk(data);
        ASSERT_TRUE(sk.setSkin("away"));
        ASSERT_TRUE(sk.setAttachment("body", "body"));
        const skel::RegionAttachment* body = sk.findSlot("body")->attachment;
        EXPECT_EQ(body->path, "body_away") << d.name;
        EXPECT_EQ(body->frames[0].page, 1) << d.name;
        EXPECT_TRUE(sk.setAttachment("head", "head")) << d.name;  // only the default skin has it
        EXPECT_EQ(sk.findSlot("head")->attachment->path, "head");
    }
}
