// The scroll view through real touches and fixed 1/60 s frames: which touches it takes, taps, the
// rubber band, the flings, the glide and the spring-back, with the numbers a player feels.
#include <gtest/gtest.h>

#include "support/stage.h"
#include "ui_fixtures.h"

using eng::Vec2;

namespace {

// A 400 x 600 vertical view centred at (270, 480) on a 540 x 960 stage (box x 70..470, y 180..780),
// over a node that notes the touches reaching it. The content is 3000 points tall: the container's
// y runs from 600 (top shown) to 3000 (bottom shown).
class ScrollView : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Scene* scene = eng::Scene::create();
        below = Underneath::create();
        scene->addChild(below);
        holder = eng::Node::create();
        scene->addChild(holder);
        view = SPScrollView::createWithSize({400, 600});
        view->setPosition(270, 480);
        view->setContainerSize({400, 3000});
        view->setScrollViewEventsDelegate(&events);
        holder->addChild(view);
        stage.run(scene);
    }
    float containerY() { return view->getContainer()->getPositionY(); }
    float trackingY() { return view->getTrackingSprite()->getPositionY(); }
    // Finger down at y, one move to y + dy, all within one frame.
    void drag(float y, float dy) {
        stage.touchDown(0, {270, y});
        stage.touchMove(0, {270, y + dy});
    }

    Stage stage{{540, 960}};
    RecordingEvents events;
    Underneath* below = nullptr;
    eng::Node* holder = nullptr;
    SPScrollView* view = nullptr;
};

}  // namespace

TEST_F(ScrollView, RefusedTouchesPassToTheNodeBelow) {
    struct Row {
        const char* what;
        int finger;
        Vec2 at;
        std::function<void(SPScrollView*)> setUp;
    };
    const Row rows[] = {
        {"second finger", 1, {270, 480}, nullptr},
        {"outside the box", 0, {60, 480}, nullptr},
        {"touch disabled", 0, {270, 480}, [](SPScrollView* v) { v->setTouchEnabled(false); }},
        {"view hidden", 0, {270, 480}, [](SPScrollView* v) { v->setVisible(false); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        view->setTouchEnabled(true);
        view->setVisible(true);
        if (row.setUp) row.setUp(view);
        below->fingers.clear();
        stage.touchDown(row.finger, row.at);
        EXPECT_EQ(below->fingers, std::vector<int>{row.finger});
        EXPECT_FALSE(view->getIsTouching());
        stage.touchUp(row.finger, row.at);
    }
    view->setTouchEnabled(true);
    view->setVisible(true);
    below->fingers.clear();
    stage.touchDown(0, {71, 779});  // just inside the box's corner: taken and swallowed
    EXPECT_TRUE(view->getIsTouching());
    EXPECT_TRUE(below->fingers.empty());
}

TEST_F(ScrollView, TouchWithoutMovesIsATapAndOneMoveSuppressesIt) {
    stage.touchDown(0, {270, 480});
    stage.frames(5);
    stage.touchUp(0, {270, 480});
    EXPECT_EQ(events.calls, (std::vector<std::string>{"began", "ended", "tapped"}));

    events.calls.clear();
    stage.touchDown(0, {270, 480});
    stage.touchMove(0, {270, 481});
    stage.touchUp(0, {270, 481});
    EXPECT_EQ(events.calls, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_FALSE(view->getTapDetected());
    EXPECT_FALSE(view->getDidTouchMove());
}

TEST_F(ScrollView, RubberBandTrailsAtAThirdOfTheOvershootAndStopsAThousandPointsOut) {
    struct Row {
        SPSCROLLVIEW::DIRECTION direction;
        float finger;    // how far the finger pulls (down, or to the right; negative: up / left)
        float tracking;  // where the raw position ends
        float container;
    };
    // Vertical: past the top (600). Horizontal, content 2000 wide: past the left (0) and right (-1600).
    const Row rows[] = {
        {SPSCROLLVIEW::VERTICAL, -1000, -400, 250},      {SPSCROLLVIEW::VERTICAL, -3000, -2400, -400},
        {SPSCROLLVIEW::HORIZONTAL, 1000, 1000, 350},     {SPSCROLLVIEW::HORIZONTAL, 3000, 3000, 1000},
        {SPSCROLLVIEW::HORIZONTAL, -2600, -2600, -1950},
    };
    struct Moves : SPScrollViewContainerDelegate {
        void scrollViewContainerMoved(SPScrollView*, Vec2 p) override { last = p; }
        Vec2 last;
    } moves;
    view->setScollViewContainerDelegate(&moves);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.finger);
        view->setDirection(row.direction);
        const bool vertical = row.direction == SPSCROLLVIEW::VERTICAL;
        if (vertical) {
            view->setContainerSize({400, 3000});
            view->scrollToTop();
        } else {
            view->setContainerSize({2000, 600});
            view->getTrackingSprite()->setPosition(0, 600);
            view->setContainerPosition({0, 600});
        }
        stage.touchDown(0, {270, 480});
        stage.touchMove(0, vertical ? Vec2(270, 480 + row.finger) : Vec2(270 + row.finger, 480));
        const Vec2 t = view->getTrackingSprite()->getPosition(), c = view->getContainer()->getPosition();
        EXPECT_FLOAT_EQ(vertical ? t.y : t.x, row.tracking);
        EXPECT_FLOAT_EQ(vertical ? c.y : c.x, row.container);
        EXPECT_EQ(moves.last, c);
        stage.touchUp(0, vertical ? Vec2(270, 480 + row.finger) : Vec2(270 + row.finger, 480));
    }
}

TEST_F(ScrollView, AFingerRestingMoreThanFiftyMillisecondsAfterItsLastMoveLeavesNoFling) {
    // The timers count 0.016 a frame: three frames are 0.048 s, four 0.064 s.
    struct Row {
        int framesBeforeRelease;
        Vec2 inertia;
    };
    const Row rows[] = {{0, {-190, -390}}, {3, {-190, -390}}, {4, {0, 0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.framesBeforeRelease);
        view->scrollToHeight(1500);
        drag(400, 10);
        // Twice the finger step along the axis plus half a second less the touch's age: -19.5.
        EXPECT_EQ(view->getInertionPoint(), Vec2(-9.5f, -19.5f));
        stage.frames(row.framesBeforeRelease);
        stage.touchUp(0, {270, 410});
        EXPECT_EQ(view->getInertionPoint(), row.inertia);
    }
}

TEST_F(ScrollView, QuickReleaseInsideFlingsTwentyTimesWithinTwiceTheScreenHeight) {
    struct Row {
        float step;
        int framesBeforeMove;
        Vec2 inertia;
    };
    const Row rows[] = {
        {10, 0, {-190, -390}},
        {10, 2, {-190.64f, -390.64f}},  // 0.032 s old at the move: b = -10 + 0.5 - 0.032
        {-10, 0, {210, 410}},
        {200, 0, {-1440, -1920}},  // clamped: x to 1.5 x 960, y to 2 x 960
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        view->scrollToHeight(1500);
        stage.touchDown(0, {270, 400});
        stage.frames(row.framesBeforeMove);
        stage.touchMove(0, {270, 400 + row.step});
        stage.touchUp(0, {270, 400 + row.step});
        EXPECT_NEAR(view->getInertionPoint().x, row.inertia.x, 1e-3);
        EXPECT_NEAR(view->getInertionPoint().y, row.inertia.y, 1e-3);
    }
}

TEST_F(ScrollView, GlideLosesThreeAndAHalfPercentAFrameThenRests) {
    view->scrollToHeight(1500);
    drag(400, 10);
    stage.touchUp(0, {270, 410});
    ASSERT_EQ(view->getInertionPoint().y, -390.f);
    stage.step();
    EXPECT_FLOAT_EQ(view->getInertionPoint().y, -376.35f);
    EXPECT_FLOAT_EQ(containerY(), 1510 + 13.65f);
    EXPECT_NEAR(view->getScrollSpeed().y, -13.65f, 1e-3);

    stage.advance(3.f);
    // 390 × 0.965^k falls to 2 after about 148 frames: the content glides 388 points in all.
    EXPECT_EQ(view->getScrollSpeed(), Vec2::ZERO);
    EXPECT_EQ(view->getInertionPoint(), Vec2::ZERO);
    EXPECT_GT(containerY(), 1510 + 387.9f);
    EXPECT_LT(containerY(), 1510 + 388.1f);
}

TEST_F(ScrollView, PullFromTheTopEdgeSpringsBackWithoutGliding) {
    view->scrollToTop();
    stage.step();
    drag(500, -100);
    EXPECT_FLOAT_EQ(containerY(), 565);  // 600 - 0.35 × 100
    stage.touchUp(0, {270, 400});
    EXPECT_EQ(view->getInertionPoint(), Vec2::ZERO);

    // 22.5 × 1/60: the raw position closes 37.5 % of the container's 35 points a frame.
    stage.step();
    EXPECT_FLOAT_EQ(trackingY(), 500 + 35 * 0.375f);
    EXPECT_FLOAT_EQ(containerY(), 600 - 0.35f * (100 - 35 * 0.375f));
    float last = containerY();
    for (int i = 0; i < 180; ++i) {
        stage.step();
        ASSERT_GE(containerY(), last);
        ASSERT_LE(containerY(), 600.f);
        last = containerY();
    }
    EXPECT_NEAR(containerY(), 600, 1e-3);
    EXPECT_EQ(view->getScrollSpeed(), Vec2::ZERO);
}

TEST_F(ScrollView, ReleasePastTheEdgeAfterADragFromInsideFlingsThreeAndThreeQuarters) {
    struct Row {
        int framesBeforeMove;  // the touch's age at its last move decides
        Vec2 inertia;
    };
    const Row rows[] = {
        {0, {200.5f * 3.75f, 400.5f * 3.75f}},
        {63, {200.5f - 1.008f, 400.5f - 1.008f}},  // 1.008 s old: unchanged
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.framesBeforeMove);
        view->scrollToHeight(700);  // 100 points inside the top edge
        stage.step();
        stage.touchDown(0, {270, 500});
        stage.frames(row.framesBeforeMove);
        stage.touchMove(0, {270, 300});
        EXPECT_FLOAT_EQ(trackingY(), 500);  // 100 past the top
        stage.touchUp(0, {270, 300});
        EXPECT_NEAR(view->getInertionPoint().x, row.inertia.x, 1e-3);
        EXPECT_NEAR(view->getInertionPoint().y, row.inertia.y, 1e-3);
    }
    // The first frame past the edge cuts the fling hard: × 0.75 and a triple step of 3.5 %.
    view->scrollToHeight(700);
    stage.step();
    drag(500, -200);
    stage.touchUp(0, {270, 300});
    const float v = 400.5f * 3.75f, s = 3 * v * 0.035f;
    stage.step();
    EXPECT_NEAR(view->getInertionPoint().y, v * 0.75f - s, 1e-3);
    EXPECT_NEAR(trackingY(), 500 - s, 1e-3);
    stage.advance(3.f);
    EXPECT_NEAR(containerY(), 600, 1e-3);
    EXPECT_EQ(view->getScrollSpeed(), Vec2::ZERO);
}

TEST_F(ScrollView, FreshVerticalListDropsAThirdOfItsHeightAndSlidesUpIntoPlace) {
    // The raw position starts at (0, 0), 600 under the top edge: the container shows 0.35 × 600 low.
    stage.step();
    EXPECT_FLOAT_EQ(containerY(), 390);
    stage.step();
    EXPECT_FLOAT_EQ(trackingY(), 210 * 0.375f);
    EXPECT_FLOAT_EQ(containerY(), 600 - 0.35f * (600 - 210 * 0.375f));
    stage.advance(3.f);
    EXPECT_NEAR(containerY(), 600, 1e-3);
}

TEST_F(ScrollView, HiddenAncestorStopsTheStepOnlyOnceTheContentRests) {
    view->scrollToHeight(1500);
    stage.step();
    drag(400, 10);
    stage.touchUp(0, {270, 410});
    stage.step();
    holder->setVisible(false);
    stage.step();
    EXPECT_NE(view->getScrollSpeed(), Vec2::ZERO);  // still gliding
    stage.advance(3.f);
    EXPECT_EQ(view->getScrollSpeed(), Vec2::ZERO);
    const float frozen = view->getTimeCurrent();
    stage.frames(10);
    EXPECT_EQ(view->getTimeCurrent(), frozen);
    holder->setVisible(true);
    stage.frames(10);
    EXPECT_NEAR(view->getTimeCurrent(), frozen + 0.16f, 1e-4);
}

TEST_F(ScrollView, DisabledContentUpdateFreezesGlideAndTimers) {
    view->scrollToHeight(1500);
    drag(400, 10);
    stage.touchUp(0, {270, 410});
    view->setDisableContentUpdate(true);
    const float y = containerY(), t = view->getTimeCurrent();
    stage.frames(10);
    EXPECT_EQ(containerY(), y);
    EXPECT_EQ(view->getTimeCurrent(), t);
    view->setDisableContentUpdate(false);
    stage.step();
    EXPECT_GT(containerY(), y);
}

TEST_F(ScrollView, ContainerSmallerThanTheViewIsWidenedButKeepsASmallHeight) {
    struct Row {
        eng::Size asked, got;
    };
    const Row rows[] = {
        {{100, 100}, {400, 100}},
        {{100, 3000}, {400, 3000}},
        {{400, 100}, {400, 600}},
        {{900, 100}, {900, 600}},
    };
    for (const Row& row : rows) {
        view->setContainerSize(row.asked);
        EXPECT_EQ(view->getContainer()->getContentSize(), row.got);
    }
    EXPECT_EQ(view->getClipRect(), eng::Rect(0, 0, 400, 600));
    EXPECT_EQ(view->getTrackingSprite()->getContentSize(), eng::Size(100, 100));
}

TEST(ScrollViewEasing, ClampLerpAndEasesHaveTheirEndPointsAndMidpoints) {
    Stage stage{{540, 960}};
    SPScrollView* v = SPScrollView::createWithSize({100, 100});
    EXPECT_EQ(v->Clamp01(-1), 0);
    EXPECT_EQ(v->Clamp01(2), 1);
    EXPECT_EQ(v->Lerp(0, 1000, 0.35f), 350);
    EXPECT_EQ(v->Lerp(0, 1000, 1.05f), 1000);
    EXPECT_FLOAT_EQ(v->EaseIn(0, 100, 0.5f, 2), 25);
    EXPECT_FLOAT_EQ(v->EaseOut(0, 100, 0.25f, 2), 50);
    EXPECT_EQ(v->getOpacity(), 0);
    EXPECT_EQ(v->getScreenSize(), eng::Size(540, 960));
}
