#include "kit/nodes/node_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/interval_actions.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/events/touch.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "kit/nodes/creator.h"
#include "support/scene_fixture.h"
#include "support/stage.h"

namespace {

const eng::Vec2 kCentre(540.f, 960.f);
const float kSide = 360.f;  // buttons/button_play.png at H quality
const float kEps = 1e-4f;

// A button in the middle of a 1080 x 1920 screen, recording every callback by name, above a
// full-screen listener that records what reaches it.
class NodeButton : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();

        below = eng::Layer::create();
        scene->addChild(below, 0);
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            belowEvents.push_back("began");
            return true;
        };
        listener->onTouchEnded = [this](eng::Touch*, eng::Event*) { belowEvents.push_back("ended"); };
        below->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);

        button = make();
        scene->addChild(button, 1);
    }

    vrk::VRKNodeButton* make(const std::string& prefix = "") {
        vrk::vrk_button d;
        d.file = "buttons/button_play.png";
        d.position = kCentre;
        d.pr = [this, prefix](vrk::VRKNodeButton*) { events.push_back(prefix + "pressed"); };
        d.pm = [this, prefix](vrk::VRKNodeButton*) { events.push_back(prefix + "moved"); };
        d.po = [this, prefix](vrk::VRKNodeButton*) { events.push_back(prefix + "pressed_outside"); };
        d.rl = [this, prefix](vrk::VRKNodeButton*) { events.push_back(prefix + "released"); };
        vrk::VRKNodeButton* b = vrk::cb(d);
        b->setOnButtonReleasedOutside(
            [this, prefix](vrk::VRKNodeButton*) { events.push_back(prefix + "released_outside"); });
        return b;
    }

    // The button's x scale after each of n frames.
    std::vector<float> sampleScale(int n) {
        std::vector<float> samples;
        for (int i = 0; i < n; ++i) {
            stage.step();
            samples.push_back(button->getScaleX());
        }
        return samples;
    }

    using Events = std::vector<std::string>;
    eng::Layer* below = nullptr;
    vrk::VRKNodeButton* button = nullptr;
    Events events;
    Events belowEvents;
};

// Samples of a press (from..to) over 0.075 s: strictly moving, easing out, and arriving.
void expectAnimated(const std::vector<float>& s, float from, float to) {
    ASSERT_GE(s.size(), 6u);

    const float dir = to < from ? -1.f : 1.f;
    EXPECT_GT(dir * (s[0] - from), 0.f) << "no change in the first frame";
    int between = 0;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        EXPECT_GE(dir * (s[i + 1] - s[i]), -kEps) << "frame " << i;
        if (dir * (s[i] - from) > kEps && dir * (to - s[i]) > kEps) ++between;
    }
    EXPECT_GE(between, 2) << "jumped instead of animating";
    // Sine ease-out: the first of 4.5 frames covers about a third of the way (linear: 22%).
    EXPECT_GT(std::fabs(s[0] - from), std::fabs(to - from) * 0.3f);
    EXPECT_NEAR(s.back(), to, kEps);
}

TEST_F(NodeButton, PressAndReleaseInsideAnimatesToNinetyFivePercentAndBack) {
    stage.touchDown(0, kCentre);
    EXPECT_EQ(events, Events{"pressed"});
    EXPECT_TRUE(button->getButtonBeingTouched());
    EXPECT_TRUE(button->getButtonBeingAnimated());
    EXPECT_EQ(button->getBaseScaleX(), 1.f);
    expectAnimated(sampleScale(6), 1.f, 0.95f);
    EXPECT_NEAR(button->getScaleY(), 0.95f, kEps);

    stage.touchUp(0, kCentre);
    EXPECT_EQ(events, (Events{"pressed", "released"}));
    EXPECT_FALSE(button->getButtonBeingTouched());
    EXPECT_FALSE(button->getButtonBeingAnimated());
    expectAnimated(sampleScale(6), 0.95f, 1.f);
    // Swallowed: the listener below never saw the touch.
    EXPECT_TRUE(belowEvents.empty());
}

TEST_F(NodeButton, DragOutThenReleaseFiresReleasedOutside) {
    stage.touchDown(0, kCentre);
    stage.frames(6);
    stage.touchMove(0, {kCentre.x + kSide, kCentre.y});
    EXPECT_FALSE(button->getButtonBeingAnimated());
    expectAnimated(sampleScale(6), 0.95f, 1.f);
    stage.touchMove(0, {kCentre.x + kSide + 50.f, kCentre.y});
    stage.touchUp(0, {kCentre.x + kSide + 50.f, kCentre.y});
    EXPECT_EQ(events, (Events{"pressed", "moved", "moved", "released_outside"}));
    EXPECT_FALSE(button->getButtonBeingTouched());
    EXPECT_NEAR(button->getScaleX(), 1.f, kEps);
}

TEST_F(NodeButton, DragOutAndBackInShowsPressedAgainAndReleases) {
    stage.touchDown(0, kCentre);
    stage.frames(6);
    stage.touchMove(0, {kCentre.x, kCentre.y + kSide});
    stage.frames(6);
    EXPECT_NEAR(button->getScaleX(), 1.f, kEps);
    stage.touchMove(0, {kCentre.x, kCentre.y + 20.f});
    EXPECT_TRUE(button->getButtonBeingAnimated());
    expectAnimated(sampleScale(6), 1.f, 0.95f);
    stage.touchUp(0, {kCentre.x, kCentre.y + 20.f});
    EXPECT_EQ(events, (Events{"pressed", "moved", "moved", "released"}));
    expectAnimated(sampleScale(6), 0.95f, 1.f);
}

// 1% of 1080 x 1920 is 10.8 across and 19.2 up.
TEST_F(NodeButton, MoveCancelDropsReleasedAfterATravelPastOnePercent) {
    struct Row {
        const char* name;
        bool moveCancel;
        eng::Vec2 travel;
        int steps;  // moves out to the travel, and as many back
        bool moved;
    };
    const Row rows[] = {
        {"cancel, 11 across", true, {11.f, 0.f}, 1, true},
        {"cancel, 10 across", true, {10.f, 0.f}, 1, false},
        {"cancel, 15 up", true, {0.f, 15.f}, 1, false},
        {"cancel, 20 down", true, {0.f, -20.f}, 1, true},
        // Measured from where the touch began, not from the last move.
        {"cancel, 18 across in steps of 6", true, {18.f, 0.f}, 3, true},
        {"no cancel, 100 across", false, {100.f, 0.f}, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        events.clear();
        button->setButtonMoveCancelEnabled(row.moveCancel);
        stage.touchDown(0, kCentre);
        stage.frames(6);
        // Out and back: only the greatest travel from the start counts, never cleared by a move.
        for (int i = 1; i <= row.steps; ++i)
            stage.touchMove(0, kCentre + row.travel * (float(i) / row.steps));
        for (int i = row.steps - 1; i >= 0; --i)
            stage.touchMove(0, kCentre + row.travel * (float(i) / row.steps));
        EXPECT_EQ(button->getMoved(), row.moved);
        stage.touchUp(0, kCentre);
        Events expected{"pressed"};
        expected.insert(expected.end(), size_t(2 * row.steps), "moved");
        if (!(row.moved && row.moveCancel)) expected.push_back("released");
        EXPECT_EQ(events, expected);
        // The release animation plays either way.
        EXPECT_FALSE(button->getButtonBeingAnimated());
        stage.frames(6);
        EXPECT_NEAR(button->getScaleX(), 1.f, kEps);
    }
}

TEST_F(NodeButton, DisabledButtonDoesNothingAndDoesNotBlockBelow) {
    button->setButtonEnabled(false);
    stage.touchDown(0, kCentre);
    stage.frames(6);
    EXPECT_NEAR(button->getScaleX(), 1.f, kEps);
    EXPECT_FALSE(button->getButtonBeingAnimated());
    EXPECT_FALSE(button->getButtonBeingTouched());
    stage.touchMove(0, {kCentre.x + 30.f, kCentre.y});
    stage.touchUp(0, kCentre);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(belowEvents, (Events{"began", "ended"}));
    EXPECT_EQ(button->getBaseScaleX(), -1.f) << "a disabled button never hit-tests";
}

// Setters have no side effects: disabling a held button leaves it pressed, and the held touch's
// move and end are ignored from then on.
TEST_F(NodeButton, DisablingDuringAPressEndsNothing) {
    stage.touchDown(0, kCentre);
    stage.frames(6);
    button->setButtonEnabled(false);
    stage.touchMove(0, {kCentre.x + kSide, kCentre.y});
    stage.touchUp(0, kCentre);
    stage.frames(6);
    EXPECT_EQ(events, Events{"pressed"});
    EXPECT_TRUE(button->getButtonBeingTouched());
    EXPECT_TRUE(button->getButtonBeingAnimated());
    EXPECT_NEAR(button->getScaleX(), 0.95f, kEps);

    // A touch-began while disabled still records its id and clears being touched.
    button->setButtonMultiTouchEnabled(true);
    belowEvents.clear();
    stage.touchDown(2, kCentre);
    EXPECT_EQ(button->getTouchId(), 2);
    EXPECT_FALSE(button->getButtonBeingTouched());
    stage.touchUp(2, kCentre);
    EXPECT_EQ(events, Events{"pressed"});
    EXPECT_EQ(belowEvents, (Events{"began", "ended"}));
}

// Cancelled touches are not handled: being touched stays until the next touch-began, the pressed
// scale until a later press is released inside.
TEST_F(NodeButton, CancelledPressStaysPressed) {
    stage.touchDown(0, kCentre);
    stage.frames(6);
    stage.touchCancel(0, kCentre);
    stage.frames(6);
    EXPECT_EQ(events, Events{"pressed"});
    EXPECT_TRUE(button->getButtonBeingTouched());
    EXPECT_TRUE(button->getButtonBeingAnimated());
    EXPECT_NEAR(button->getScaleX(), 0.95f, kEps);

    stage.tap({100.f, 100.f});
    stage.frames(6);
    EXPECT_EQ(events, (Events{"pressed", "pressed_outside"}));
    EXPECT_FALSE(button->getButtonBeingTouched());
    EXPECT_NEAR(button->getScaleX(), 0.95f, kEps);

    stage.tap(kCentre);
    stage.frames(6);
    EXPECT_EQ(events, (Events{"pressed", "pressed_outside", "pressed", "released"}));
    EXPECT_NEAR(button->getScaleX(), 1.f, kEps);
}

// Only a touch that begins on the button presses it; sliding onto it later does nothing.
TEST_F(NodeButton, TouchBegunOutsideNeverPresses) {
    stage.touchDown(0, {100.f, 100.f});
    stage.touchMove(0, kCentre);
    stage.frames(6);
    stage.touchUp(0, kCentre);
    EXPECT_EQ(events, Events{"pressed_outside"});
    EXPECT_FALSE(button->getButtonBeingAnimated());
    EXPECT_NEAR(button->getScaleX(), 1.f, kEps);
    EXPECT_EQ(belowEvents, (Events{"began", "ended"}));
}

// The press animation runs under tag 42 and leaves the owner's own actions running.
TEST_F(NodeButton, PressAnimationLeavesOtherActionsAlone) {
    button->runAction(eng::FadeTo::create(0.5f, 100));
    stage.touchDown(0, kCentre);
    EXPECT_NE(button->getActionByTag(vrk::VRKNodeButton::kAnimationTag), nullptr);
    stage.frames(6);
    stage.touchUp(0, kCentre);
    stage.advance(0.5f);
    EXPECT_EQ(button->getOpacity(), 100);
    EXPECT_NEAR(button->getScaleX(), 1.f, kEps);
}

TEST_F(NodeButton, SwallowDecidesWhetherTheListenerBelowSeesAnInsideTouch) {
    struct Row {
        bool swallow;
        eng::Vec2 at;
        Events below;
    };
    const Row rows[] = {
        {true, kCentre, {}},
        {false, kCentre, {"began", "ended"}},
        // Outside the button nothing is swallowed.
        {true, {100.f, 100.f}, {"began", "ended"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.swallow);
        belowEvents.clear();
        button->setButtonSwallowEnabled(row.swallow);
        stage.tap(row.at);
        EXPECT_EQ(belowEvents, row.below);
    }
}

TEST_F(NodeButton, TouchScaleWidensTheHitBoxAroundTheCentre) {
    struct Row {
        const char* name;
        float scaleX, scaleY;
        eng::Vec2 offset;  // from the centre, in button widths
        bool inside;
    };
    const Row rows[] = {
        {"2 x 1, 0.9 w right", 2.f, 1.f, {0.9f, 0.f}, true},
        {"2 x 1, 0.9 w left", 2.f, 1.f, {-0.9f, 0.f}, true},
        {"2 x 1, 1.0 w right: on the edge", 2.f, 1.f, {1.0f, 0.f}, true},
        {"2 x 1, 1.1 w right", 2.f, 1.f, {1.1f, 0.f}, false},
        {"2 x 1, 0.9 w up", 2.f, 1.f, {0.f, 0.9f}, false},
        {"1 x 1, 0.9 w right", 1.f, 1.f, {0.9f, 0.f}, false},
        {"0.5 x 1, 0.3 w right", 0.5f, 1.f, {0.3f, 0.f}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        events.clear();
        button->setButtonTouchScaleX(row.scaleX);
        button->setButtonTouchScaleY(row.scaleY);
        EXPECT_EQ(button->isInside(kCentre + row.offset * kSide), row.inside);
        stage.tap(kCentre + row.offset * kSide);
        EXPECT_EQ(events, row.inside ? (Events{"pressed", "released"}) : (Events{"pressed_outside"}));
        stage.frames(6);
    }
}

// The hit box follows the current scale: a finger held near the edge is outside once the
// button has shrunk to 95%.
TEST_F(NodeButton, HitBoxShrinksWhilePressed) {
    const eng::Vec2 nearEdge(kCentre.x + kSide * 0.49f, kCentre.y);
    stage.touchDown(0, nearEdge);
    stage.frames(6);
    stage.touchMove(0, nearEdge);
    EXPECT_FALSE(button->getButtonBeingAnimated());
    stage.touchUp(0, nearEdge);
    EXPECT_EQ(events, (Events{"pressed", "moved", "released_outside"}));
}

TEST_F(NodeButton, HitTestWorksInTheParentsSpace) {
    // A shifted, scaled parent: the touch is converted before the test.
    eng::Layer* parent = eng::Layer::create();
    parent->setPosition(100.f, 200.f);
    parent->setScale(0.5f);
    scene->addChild(parent, 2);
    vrk::VRKNodeButton* nested = make("nested_");
    nested->setPosition(0.f, 0.f);
    parent->addChild(nested);
    const eng::Vec2 world = parent->convertToWorldSpace(eng::Vec2(0.f, 0.f));
    EXPECT_TRUE(nested->isInside(world));
    EXPECT_TRUE(nested->isInside(world + eng::Vec2(kSide * 0.25f - 1.f, 0.f)));
    EXPECT_FALSE(nested->isInside(world + eng::Vec2(kSide * 0.25f + 1.f, 0.f)));
}

// With multi-touch off a second finger is claimed and ignored, down, moving or up, and the button
// keeps following the first: its move and release still count.
TEST_F(NodeButton, SecondFingerWithMultiTouchOffLeavesTheFirstInCharge) {
    stage.touchDown(0, kCentre);
    stage.frames(6);
    stage.touchDown(1, kCentre);
    EXPECT_EQ(button->getTouchId(), 0);
    stage.touchMove(1, {kCentre.x + 5.f, kCentre.y});
    stage.touchUp(1, kCentre);
    EXPECT_EQ(events, Events{"pressed"});
    EXPECT_TRUE(button->getButtonBeingTouched());

    stage.touchMove(0, {kCentre.x + 5.f, kCentre.y});
    stage.touchUp(0, kCentre);
    EXPECT_EQ(events, (Events{"pressed", "moved", "released"}));
    stage.frames(6);
    EXPECT_NEAR(button->getScaleX(), 1.f, kEps);
    EXPECT_FALSE(button->getButtonBeingTouched());
}

TEST_F(NodeButton, MultiTouchOnFollowsTheSecondFinger) {
    button->setButtonMultiTouchEnabled(true);
    stage.touchDown(1, kCentre);
    stage.touchUp(1, kCentre);
    EXPECT_EQ(events, (Events{"pressed", "released"}));
}

TEST_F(NodeButton, FullyTransparentButtonStillReacts) {
    button->setOpacity(0);
    stage.tap(kCentre);
    EXPECT_EQ(events, (Events{"pressed", "released"}));
    EXPECT_TRUE(belowEvents.empty());
}

TEST_F(NodeButton, RestingScaleIsTheOneCapturedAtTheFirstTouch) {
    button->setScale(2.f);
    stage.tap(kCentre);
    stage.frames(12);
    EXPECT_EQ(button->getBaseScaleX(), 2.f);
    button->setScale(1.f);
    stage.touchDown(0, kCentre);
    stage.frames(6);
    EXPECT_NEAR(button->getScaleX(), 1.9f, kEps);
    stage.touchUp(0, kCentre);
    stage.frames(6);
    EXPECT_NEAR(button->getScaleX(), 2.f, kEps);
}

TEST_F(NodeButton, AnimationOffOrRetimed) {
    button->setButtonAnimationEnabled(false);
    stage.touchDown(0, kCentre);
    stage.frames(6);
    EXPECT_EQ(button->getScaleX(), 1.f);
    stage.touchUp(0, kCentre);
    EXPECT_EQ(events, (Events{"pressed", "released"}));

    button->setButtonAnimationEnabled(true);
    button->setButtonAnimationTime(0.5f);
    button->setButtonAnimationScale(0.5f);
    stage.touchDown(0, kCentre);
    stage.advance(0.25f);
    EXPECT_GT(button->getScaleX(), 0.5f + kEps);
    EXPECT_LT(button->getScaleX(), 1.f - kEps);
    stage.advance(0.3f);
    EXPECT_NEAR(button->getScaleX(), 0.5f, kEps);

    // Switched off while pressed: the release animation does not play either.
    button->setButtonAnimationEnabled(false);
    stage.touchUp(0, kCentre);
    stage.advance(0.6f);
    EXPECT_NEAR(button->getScaleX(), 0.5f, kEps);
    EXPECT_TRUE(button->getButtonBeingAnimated());
}

// Called before any touch there is no resting scale yet; the press must not mirror the button.
TEST_F(NodeButton, ScaleUpBeforeAnyTouchUsesTheCurrentScale) {
    button->setScale(0.5f);
    button->scaleUp();
    stage.frames(6);
    EXPECT_NEAR(button->getScaleX(), 0.475f, kEps);
    button->scaleDown();
    stage.frames(6);
    EXPECT_NEAR(button->getScaleX(), 0.5f, kEps);
}

// A handler that removes its own button (a screen closing itself) must not touch freed memory.
TEST_F(NodeButton, HandlerMayRemoveItsOwnButton) {
    button->setOnButtonPressed([](vrk::VRKNodeButton* b) { b->removeFromParentAndCleanup(true); });
    stage.touchDown(0, kCentre);
    stage.touchUp(0, kCentre);
    stage.step();
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

}  // namespace
