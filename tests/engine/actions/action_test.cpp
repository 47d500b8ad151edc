// Actions across frame boundaries, easings, tags, cleanup and clone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/engine.h"
#include "support/stage.h"

using namespace eng;

namespace {

// Runs actions on nodes in a running scene and checks position, opacity, scale and rotation after
// a counted number of frames. A frame is 1/60 s, so expected values can be worked out by hand: 15
// frames are 0.25 s, half of a 0.5 s move. The fixture starts a scene and adds a fresh node before
// each test, because actions on a node that is not on stage do not advance. The easing tests take
// parameters instead of using this fixture, so they build their own stage and run one move under
// each curve.
struct ActionStage : ::testing::Test {
    Stage stage;
    Node* node = nullptr;
    void SetUp() override {
        stage.run(Scene::create());
        node = Node::create();
        stage.scene()->addChild(node);
    }
};

}  // namespace

using Actions = ActionStage;

TEST_F(Actions, MoveEndsExactlyOnTimeAndStacksWithOtherMoves) {
    node->runAction(MoveTo::create(0.5f, {300, 0}));
    stage.frames(15);
    EXPECT_NEAR(node->getPositionX(), 150.f, 1e-3f);
    // Starts when the first move is half done and lasts the remaining 0.25 s, so both end on frame
    // 30. Each changes its own axis, and neither may overwrite the other.
    node->runAction(MoveBy::create(0.25f, {0, 60}));  // runs alongside
    stage.frames(15);
    EXPECT_NEAR(node->getPositionX(), 300.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 60.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, SequenceHandsLeftoverTimeOnAndFiresCallbacksInTheRightFrame) {
    // 0.1 s does not divide into 1/60 frames: the move ends inside frame 6.
    std::vector<int> firedAt;
    // Declared outside the loop because the callbacks capture it by reference and record its value
    // at the moment they fire.
    int frame = 0;
    node->runAction(Sequence::create(
        MoveBy::create(0.1f, {100, 0}), CallFunc::create([&] { firedAt.push_back(frame); }),
        MoveBy::create(0.1f, {0, 100}), CallFunc::create([&] { firedAt.push_back(frame); }), nullptr));
    // The moves end at 0.1 s and 0.2 s, which are frames 6 and 12. The thirteenth frame would show
    // a callback firing late or twice.
    for (frame = 1; frame <= 13; ++frame) stage.step();
    EXPECT_EQ(firedAt, (std::vector<int>{6, 12}));
    EXPECT_NEAR(node->getPositionX(), 100.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 100.f, 1e-3f);
}

TEST_F(Actions, SequenceMidwayCarriesTheOvershootIntoTheNextChild) {
    node->runAction(Sequence::create(MoveBy::create(0.1f, {100, 0}), MoveBy::create(0.1f, {0, 100})));
    stage.frames(7);  // 7/60 = 0.1167: 0.0167 s into the second move
    EXPECT_NEAR(node->getPositionX(), 100.f, 1e-3f);
    // About 16.67: the 0.0167 s left over is a sixth of the second move's 0.1 s.
    EXPECT_NEAR(node->getPositionY(), 100.f * (7.f / 60.f - 0.1f) / 0.1f, 0.05f);
}

TEST_F(Actions, SpawnRunsTogetherAndEndsWithTheLongest) {
    auto* spawn = Spawn::create(MoveBy::create(0.5f, {60, 0}), FadeOut::create(0.25f), nullptr);
    // The longest child sets the duration: 0.5 s from the move, not 0.25 s from the fade.
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    node->runAction(spawn);
    // At 0.25 s the fade is complete while the move is only at 30 of 60, so a finished child must
    // not end the spawn.
    stage.frames(15);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
    stage.frames(15);
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatCountsWholeCyclesAcrossFrameBoundaries) {
    int calls = 0;
    // 0.07 s cycles straddle frames; 4 cycles end at 0.28 s, inside frame 17.
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.07f), CallFunc::create([&] { ++calls; })), 4));
    // 16 frames are 0.267 s, past the third cycle's end at 0.21 s but short of 0.28 s. Frame 17
    // reaches 0.283 s.
    stage.frames(16);
    EXPECT_EQ(calls, 3);
    stage.frames(1);
    EXPECT_EQ(calls, 4);
    // Half a second more shows that the finished repeat neither fires again nor stays among the
    // running actions.
    stage.frames(30);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatForeverKeepsTimeOverManyCycles) {
    int calls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; }))));
    stage.advance(10.f);  // 600 frames, 40 cycles, no drift
    EXPECT_EQ(calls, 40);
    node->runAction(RepeatForever::create(RotateBy::create(1.f, 360)));
    stage.advance(2.5f);
    // 2.5 turns are 900 degrees, and the remainder after whole turns is 180. Taking the remainder
    // makes the check hold whether or not the node wraps its rotation.
    EXPECT_NEAR(std::fmod(node->getRotation(), 360.f), 180.f, 0.1f);
}

TEST_F(Actions, TagsStopOnlyTheirAction) {
    Action* scale = node->runAction(ScaleTo::create(1.f, 2.f));
    scale->setTag(42);
    node->runAction(MoveBy::create(1.f, {60, 0}))->setTag(7);
    EXPECT_EQ(node->getActionByTag(42), scale);
    stage.frames(30);
    node->stopActionByTag(42);
    EXPECT_EQ(node->getActionByTag(42), nullptr);
    // Read after the stop, halfway through the scaling, so any further change in the next 30
    // frames would show. The move with tag 7 has to carry on to its end meanwhile.
    float s = node->getScale();
    stage.frames(30);
    EXPECT_FLOAT_EQ(node->getScale(), s);
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3f);
    // Two actions share a tag here. The count of zero needs both removed, and the earlier move
    // finished after its 60 frames.
    node->runAction(DelayTime::create(1))->setTag(3);
    node->runAction(DelayTime::create(1))->setTag(3);
    node->stopAllActionsByTag(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, StoppingAllFromInsideASequenceEndsItAtOnce) {
    int after = 0;
    // The callback removes the sequence that is running it. The second callback also takes no time
    // and would otherwise follow at once, so the sequence must notice the stop before going on to
    // its next child.
    node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { ++after; }), nullptr));
    stage.frames(3);
    EXPECT_EQ(after, 0);
}

TEST_F(Actions, CloneRunsIndependentlyOnAnotherNode) {
    Node* other = Node::create();
    stage.scene()->addChild(other);
    auto* original = Sequence::create(MoveBy::create(0.25f, {40, 0}), ScaleTo::create(0.25f, 3.f), nullptr);
    node->runAction(original);
    stage.frames(15);
    // Cloned when the original has finished its move and is about to scale. The clone must start
    // from the beginning, not from that progress, and needs the full 30 frames for its own 0.5 s.
    other->runAction(original->clone());
    stage.frames(30);
    EXPECT_NEAR(node->getPositionX(), 40.f, 1e-3f);
    EXPECT_NEAR(other->getPositionX(), 40.f, 1e-3f);
    EXPECT_NEAR(other->getScale(), 3.f, 1e-4f);
}

TEST_F(Actions, ActionsOnANodeBeforeItIsOnStageWaitUntilItEnters) {
    // Held by a reference because no parent keeps the node yet, and an autoreleased object nobody
    // keeps is gone at the end of the frame.
    RefPtr<Node> waiting(Node::create());
    waiting->runAction(MoveBy::create(0.5f, {100, 0}));
    // Ten frames would have moved it about 33 units if time had counted. It later needs the whole
    // 30 frames, so none of the wait is credited.
    stage.frames(10);
    EXPECT_FLOAT_EQ(waiting->getPositionX(), 0.f);
    stage.scene()->addChild(waiting.get());
    stage.frames(30);
    EXPECT_NEAR(waiting->getPositionX(), 100.f, 1e-3f);
}

TEST_F(Actions, FadesRotationsBeziersAndVisibility) {
    node->setOpacity(0);
    node->runAction(FadeTo::create(0.5f, 200));
    node->runAction(RotateBy::create(0.5f, -90));
    // The end offset comes first, then the two control points, as the weights in the midpoint sum
    // below show.
    BezierConfig cfg{{100, 0}, {0, 100}, {100, 100}};
    node->runAction(BezierBy::create(0.5f, cfg));
    stage.frames(15);
    // Opacity is a whole number, so the halfway value may be off by one from rounding.
    EXPECT_NEAR(node->getOpacity(), 100, 1);
    // Cubic at t = 0.5: (0 + 3*0 + 3*100 + 100) / 8, (0 + 3*100 + 3*100 + 0) / 8.
    EXPECT_NEAR(node->getPositionX(), 50.f, 0.01f);
    EXPECT_NEAR(node->getPositionY(), 75.f, 0.01f);
    stage.frames(15);
    EXPECT_EQ(node->getOpacity(), 200);
    EXPECT_NEAR(node->getRotation(), -90.f, 1e-3f);
    EXPECT_NEAR(node->getPositionX(), 100.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 0.f, 1e-3f);
    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.1f), Show::create(),
                                     Place::create({5, 5}), nullptr));
    stage.step();
    EXPECT_FALSE(node->isVisible());
    // With the step before, this makes 7 frames or 0.117 s, past the 0.1 s delay, so the instant
    // Show and Place have both run.
    stage.frames(6);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    // Points are absolute here: the move ends at x = -5. Read as offsets from (5, 5), they would
    // end at x = 0.
    node->runAction(BezierTo::create(0.1f, {{-5, 5}, {0, 0}, {0, 0}}));
    stage.frames(6);
    EXPECT_NEAR(node->getPositionX(), -5.f, 1e-3f);
}

struct EaseCase {
    const char* name;
    // A function rather than a type, because some curves take a rate or a period besides the
    // action they wrap.
    std::function<ActionInterval*(ActionInterval*)> wrap;
    float atHalf;  // eased progress at t = 0.5
};

// GoogleTest finds this by argument lookup and prints the curve's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << c.name;
}

class Easing : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Easing, HitsBothEndsAndTheTextbookMidpoint) {
    Stage stage;
    stage.run(Scene::create());
    Node* n = Node::create();
    stage.scene()->addChild(n);
    n->runAction(GetParam().wrap(MoveTo::create(0.5f, {1000, 0})));
    stage.frames(15);
    // The move runs from 0 to 1000, so x / 1000 is the eased progress itself. It may leave the
    // range 0 to 1: BackIn is at about x = -87.7 here.
    EXPECT_NEAR(n->getPositionX() / 1000.f, GetParam().atHalf, 2e-4f);
    stage.frames(15);
    EXPECT_FLOAT_EQ(n->getPositionX(), 1000.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, Easing,
    ::testing::Values(
        EaseCase{"SineIn", [](ActionInterval* a) { return EaseSineIn::create(a); },
                 1.f - std::cos(float(M_PI) / 4.f)},
        EaseCase{"SineOut", [](ActionInterval* a) { return EaseSineOut::create(a); },
                 std::sin(float(M_PI) / 4.f)},
        EaseCase{"SineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.5f},
        // s = 1.70158: t^2((s+1)t - s) at 0.5.
        EaseCase{"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.0876975f},
        EaseCase{"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 1.0876975f},
        // -2^(10(t-1)) sin((t-1-p/4) 2pi/p), p = 0.3, t = 0.5: the sine is exactly 1/2 there.
        EaseCase{"ElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); }, -0.015625f},
        EaseCase{"ElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 1.015625f},
        EaseCase{"ElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.45f); }, 0.5f},
        EaseCase{"In2", [](ActionInterval* a) { return EaseIn::create(a, 2.f); }, 0.25f},
        EaseCase{"Out2", [](ActionInterval* a) { return EaseOut::create(a, 2.f); }, 0.70710678f},
        EaseCase{"InOut3", [](ActionInterval* a) { return EaseInOut::create(a, 3.f); }, 0.5f}),
    [](const ::testing::TestParamInfo<EaseCase>& i) { return std::string(i.param.name); });

TEST_F(Actions, EasedScaleUsedByButtonsReachesItsTargetInItsTime) {
    node->setScale(1.f);
    node->runAction(EaseSineOut::create(ScaleTo::create(0.075f, 0.95f)));
    // 0.075 s is 4.5 frames, so the target is reached inside the fifth.
    stage.frames(4);  // 0.0667 s: not there yet
    EXPECT_GT(node->getScale(), 0.95f);
    stage.frames(1);
    EXPECT_FLOAT_EQ(node->getScale(), 0.95f);
    auto* e = EaseElasticOut::create(MoveBy::create(1, {1, 0}), 0.6f);
    // The period is a setting of the ease itself, not of the wrapped move, so clone has to copy it
    // separately.
    EXPECT_FLOAT_EQ(e->clone()->getPeriod(), 0.6f);
}
