/*
 * Plays simulated fingers against a touch adapter on a full-screen layer and checks which
 * callbacks run, in what order, and what each touch record holds. The fixture hooks a recorder to
 * the adapter's callbacks: the name goes to the end of log and the record into last, so a test
 * compares whole call sequences and then looks at the newest record. A touch keeps its id from
 * down through moves to up, and that order is what creates, updates and drops its record.
 */
#include "kit/input/input_touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "support/scene_fixture.h"
#include "support/stage.h"

namespace {

using Data = vrk::VRKInputTouch::TouchData;

// A full-screen layer with the adapter, recording callbacks by name.
class InputTouch : public LayerFixture {
  protected:
    void SetUp() override {
        LayerFixture::SetUp();
        touch.assemble(layer);
        // Builds one recorder per callback. The name is kept as a bare pointer, which is fine only
        // because the callers pass string literals.
        auto rec = [this](const char* name) {
            return [this, name](Data d) {
                log.push_back(name);
                last = d;
            };
        };
        touch.setOnTouchBegan(rec("began"));
        touch.setOnTouchMoved(rec("moved"));
        touch.setOnTouchEnded(rec("ended"));
        touch.setOnTouchSwipe(rec("swipe"));
        touch.setOnTouchSwipeUp(rec("up"));
        touch.setOnTouchSwipeDown(rec("down"));
        touch.setOnTouchSwipeLeft(rec("left"));
        touch.setOnTouchSwipeRight(rec("right"));
    }
    using Log = std::vector<std::string>;
    vrk::VRKInputTouch touch;
    Log log;
    // Overwritten by each callback, so after a move that also swipes it holds the record passed to
    // the direction callback.
    Data last;
};

TEST_F(InputTouch, SwipeThresholdIsATenthOfTheLongerSide) {
    // The stage is 1080 x 1920, so a tenth of 1920 is 192.
    EXPECT_FLOAT_EQ(vrk::VRKInputTouch::swipeThreshold(), 192.f);
}

TEST_F(InputTouch, RecordsCarryStartLocationAndDelta) {
    stage.touchDown(0, {100.f, 200.f});
    EXPECT_EQ(log, Log{"began"});
    EXPECT_EQ(last.id, 0);
    EXPECT_EQ(last.start_x, 100.f);
    EXPECT_EQ(last.start_y, 200.f);
    EXPECT_EQ(last.location_x, 100.f);
    EXPECT_EQ(last.delta_x, 0.f);
    EXPECT_EQ(last.normalized_force, 0.f);
    ASSERT_EQ(touch.getTouches().size(), 1u);

    stage.touchMove(0, {130.f, 190.f});
    // Deltas run from the previous location: 130 - 100 = 30 and 190 - 200 = -10.
    EXPECT_EQ(last.delta_x, 30.f);
    EXPECT_EQ(last.delta_y, -10.f);
    stage.touchMove(0, {140.f, 150.f});
    // Now measured from (130, 190), not from the start, which stays at 100.
    EXPECT_EQ(last.delta_x, 10.f);
    EXPECT_EQ(last.delta_y, -40.f);
    EXPECT_EQ(last.start_x, 100.f);
    stage.touchUp(0, {150.f, 150.f});
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(log, (Log{"began", "moved", "moved", "ended"}));
    EXPECT_EQ(last.location_x, 150.f);
    // The end carries a delta too: 150 - 140 = 10.
    EXPECT_EQ(last.delta_x, 10.f);
    EXPECT_TRUE(touch.getTouches().empty());
}

// The plain swipe callback runs before each direction callback, so a diagonal reports it twice.
// The comparison is strict: 193 fires, 192 does not.
TEST_F(InputTouch, SwipesByDirectionWithoutEndingTracking) {
    struct Row {
        const char* name;
        eng::Vec2 travel;
        Log expected;
    };
    const Row rows[] = {
        {"up past 192", {0.f, 193.f}, {"moved", "swipe", "up"}},
        {"exactly 192 is no swipe", {0.f, 192.f}, {"moved"}},
        {"down", {0.f, -200.f}, {"moved", "swipe", "down"}},
        {"left", {-200.f, 0.f}, {"moved", "swipe", "left"}},
        {"right", {200.f, 0.f}, {"moved", "swipe", "right"}},
        {"diagonal fires both, vertical first", {200.f, 200.f}, {"moved", "swipe", "up", "swipe", "right"}},
    };
    const eng::Vec2 start(540.f, 960.f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        stage.touchDown(0, start);
        // Drops "began", so each row lists only what its single move causes.
        log.clear();
        stage.touchMove(0, start + row.travel);
        EXPECT_EQ(log, row.expected);
        // Frees id 0 for the next row; the "ended" it logs is wiped by the next clear.
        stage.touchUp(0, start + row.travel);
    }

    // Every further move beyond the threshold fires again.
    stage.touchDown(0, start);
    log.clear();
    stage.touchMove(0, start + eng::Vec2(0.f, 200.f));
    // Only 50 from the last move but 250 from the start, so a swipe here shows that travel is
    // measured from where the touch began.
    stage.touchMove(0, start + eng::Vec2(0.f, 250.f));
    stage.touchUp(0, start + eng::Vec2(0.f, 250.f));
    EXPECT_EQ(log, (Log{"moved", "swipe", "up", "moved", "swipe", "up", "ended"}));
}

TEST_F(InputTouch, SwipeEndsTrackingFiresOnceAndNoEnd) {
    touch.setTouchSwipeEndsTracking(true);
    stage.touchDown(0, {540.f, 500.f});
    // 100 of travel is below 192, so this is a plain move; the next one reaches 220 and swipes.
    stage.touchMove(0, {540.f, 600.f});
    stage.touchMove(0, {540.f, 720.f});
    EXPECT_TRUE(touch.getTouches().empty());
    // The record is already gone, so neither this move nor the release reports anything.
    stage.touchMove(0, {540.f, 900.f});
    stage.touchUp(0, {540.f, 900.f});
    EXPECT_EQ(log, (Log{"began", "moved", "moved", "swipe", "up"}));

    // A diagonal stops after its first direction.
    log.clear();
    stage.touchDown(0, {100.f, 100.f});
    // 300 on both axes. The vertical check comes first and ends tracking, so "right" is never
    // reached.
    stage.touchMove(0, {400.f, 400.f});
    stage.touchUp(0, {400.f, 400.f});
    EXPECT_EQ(log, (Log{"began", "moved", "swipe", "up"}));
}

TEST_F(InputTouch, TouchBeginningOutsideTheNodeIsClaimedButNeverTracked) {
    eng::Sprite* small = eng::Sprite::create();
    small->setTextureRect(eng::Rect(0.f, 0.f, 100.f, 100.f));
    small->setPosition(540.f, 960.f);
    scene->addChild(small, 1);
    vrk::VRKInputTouch adapter;
    adapter.assemble(small);
    // One counter for four callbacks, so zero proves that none of them ran.
    int calls = 0;
    adapter.setOnTouchBegan([&](Data) { ++calls; });
    adapter.setOnTouchMoved([&](Data) { ++calls; });
    adapter.setOnTouchEnded([&](Data) { ++calls; });
    adapter.setOnTouchSwipe([&](Data) { ++calls; });

    stage.touchDown(0, {100.f, 100.f});
    stage.touchMove(0, {540.f, 960.f});
    // 700 above the starting point, far enough for a swipe had the touch been tracked.
    stage.touchMove(0, {100.f, 800.f});
    stage.touchUp(0, {540.f, 960.f});
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(adapter.getTouches().empty());

    // Begun inside but ended outside: tracked, moved, no end callback.
    stage.touchDown(0, {540.f, 960.f});
    stage.touchMove(0, {560.f, 960.f});
    stage.touchUp(0, {900.f, 960.f});
    // Began and moved. The 20 of travel is no swipe, and x = 900 lies outside the 100 wide sprite,
    // so the end goes unreported though the record is still dropped.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(adapter.getTouches().empty());
}

TEST_F(InputTouch, SwitchesAndSwallow) {
    // Disabled: touches are claimed, never tracked.
    touch.setTouchEnabled(false);
    stage.tap({10.f, 10.f});
    EXPECT_TRUE(log.empty());
    touch.setTouchEnabled(true);

    // Callbacks off: tracked silently; swipes still fire.
    touch.setTouchCallbacksEnabled(false);
    stage.touchDown(0, {10.f, 10.f});
    EXPECT_EQ(touch.getTouches().size(), 1u);
    // 290 of travel: the move itself is silent, the swipe is not.
    stage.touchMove(0, {10.f, 300.f});
    stage.touchUp(0, {10.f, 300.f});
    EXPECT_EQ(log, (Log{"swipe", "up"}));
    touch.setTouchCallbacksEnabled(true);

    // Swallowing hides the touch from a listener below.
    eng::Layer* under = eng::Layer::create();
    // A negative z order puts this layer behind the fixture's, so its listener is asked second.
    scene->addChild(under, -1);
    int seenBelow = 0;
    auto* l = eng::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        ++seenBelow;
        return true;
    };
    under->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, under);
    stage.tap({10.f, 10.f});
    // Swallowing is off by default, so the first tap reaches both listeners.
    EXPECT_EQ(seenBelow, 1);
    touch.setTouchSwallowEnabled(true);
    stage.tap({10.f, 10.f});
    EXPECT_EQ(seenBelow, 1);
    // Only a touch whose began callback runs is swallowed.
    touch.setTouchCallbacksEnabled(false);
    stage.tap({10.f, 10.f});
    EXPECT_EQ(seenBelow, 2);
    touch.setTouchCallbacksEnabled(true);

    // Disabled while tracked: the record still follows the finger, nothing is called, and the
    // end drops it.
    log.clear();
    stage.touchDown(0, {10.f, 10.f});
    touch.setTouchEnabled(false);
    // 390 of travel would be a swipe if the adapter were enabled, so the silence covers swipes as
    // well as moves.
    stage.touchMove(0, {10.f, 400.f});
    // Stops the test here if the record is missing, since the next line indexes it.
    ASSERT_EQ(touch.getTouches().size(), 1u);
    EXPECT_EQ(touch.getTouches()[0].location_y, 400.f);
    stage.touchUp(0, {10.f, 400.f});
    EXPECT_EQ(log, Log{"began"});
    EXPECT_TRUE(touch.getTouches().empty());
}

}  // namespace
