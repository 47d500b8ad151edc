// Per-frame steps and keyed callbacks: order, intervals, pause off stage, unschedule from inside.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "support/stage.h"

using namespace eng;

// Checks when and in what order the scheduler runs per-frame updates and keyed callbacks. Each
// test runs an empty scene on a Stage, registers work, steps whole frames by hand and compares
// what was recorded with what those frames should have produced. Callbacks belong to a node, so
// they tick only while that node is on stage and not paused. Functions posted from another thread
// take a separate queue that a frame empties.
TEST(Scheduler, RunsInTheOrderScheduledWithUpdatesAndCallbacksMixed) {
    Stage stage;
    stage.run(Scene::create());
    std::vector<std::string> order;
    struct Stepper : Node {
        std::vector<std::string>* order;
        void update(float) override { order->push_back("update"); }
    };
    auto* s = new Stepper();
    s->order = &order;
    // Gives up the reference from new, so addChild() below is what keeps the node alive.
    s->autorelease();
    Node* n = Node::create();
    stage.scene()->addChild(s);
    stage.scene()->addChild(n);
    n->schedule([&](float) { order.push_back("first"); }, "first");
    s->scheduleUpdate();
    n->schedule([&](float) { order.push_back("second"); }, "second");
    // Re-scheduling a key keeps its place.
    n->schedule([&](float) { order.push_back("first again"); }, "first");
    stage.step();
    EXPECT_EQ(order, (std::vector<std::string>{"first again", "update", "second"}));
}

TEST(Scheduler, IntervalCallbackGetsTheTimeSinceItsLastRun) {
    Stage stage;
    stage.run(Scene::create());
    std::vector<float> got;
    // The callback is handed the whole 0.05 s since its last run, not the 1/60 s of the frame it
    // runs in.
    stage.scene()->schedule([&](float dt) { got.push_back(dt); }, 0.05f, "vis");
    stage.frames(9);  // 3 frames of 1/60 make 0.05
    ASSERT_EQ(got.size(), 3u);
    for (float dt : got) EXPECT_NEAR(dt, 0.05f, 1e-4f);
}

TEST(Scheduler, OnceAfterDelayAndRepeatCounts) {
    Stage stage;
    stage.run(Scene::create());
    int once = 0, thrice = 0;
    // 0.1 s is six frames of 1/60 s, so five frames leave it waiting and the sixth fires it.
    stage.scene()->scheduleOnce([&](float) { ++once; }, 0.1f, "once");
    // The 2 counts repeats after the first run: 1 + 2 = 3 calls.
    stage.scene()->schedule([&](float) { ++thrice; }, 0.f, 2, 0.f, "thrice");
    stage.frames(5);
    EXPECT_EQ(once, 0);
    stage.frames(1);
    EXPECT_EQ(once, 1);
    stage.frames(10);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(thrice, 3);
    EXPECT_FALSE(stage.scene()->isScheduled("once"));
}

TEST(Scheduler, PausedWhileOffStageAndResumedOnEnter) {
    Stage stage;
    stage.run(Scene::create());
    RefPtr<Node> keep(Node::create());  // not on stage yet, so nothing else holds it
    Node* n = keep.get();
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "t");
    stage.step();
    EXPECT_EQ(ticks, 0);
    stage.scene()->addChild(n);
    stage.step();
    EXPECT_EQ(ticks, 1);
    // Without cleanup the callback stays registered but paused, so adding the node back resumes it
    // with no second schedule().
    n->removeFromParentAndCleanup(false);
    stage.step();
    EXPECT_EQ(ticks, 1);
    stage.scene()->addChild(n);
    stage.step();
    EXPECT_EQ(ticks, 2);
    // Explicit pause too.
    n->pause();
    stage.step();
    EXPECT_EQ(ticks, 2);
    n->resume();
    stage.step();
    EXPECT_EQ(ticks, 3);
}

TEST(Scheduler, UnschedulingItselfAndSchedulingMoreFromInsideAreSafe) {
    Stage stage;
    stage.run(Scene::create());
    Node* n = stage.scene();
    int a = 0, b = 0;
    n->schedule(
        [&, n](float) {
            ++a;
            n->unschedule("a");
            // Reads n from the closure whose key was just removed, so the scheduler has to keep a
            // running callback alive until it returns.
            n->schedule([&](float) { ++b; }, "b");  // starts next frame
        },
        "a");
    stage.step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    stage.step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST(Scheduler, CallbackMayScheduleItsOwnKeyAgainFromInside) {
    Stage stage;
    stage.run(Scene::create());
    Node* n = stage.scene();
    std::vector<std::string> ran;
    // The captures make the running callback own memory, so replacing it in place would free what
    // it is still using.
    auto name = std::make_shared<std::string>("first");
    n->schedule(
        [&ran, n, name](float) {
            n->schedule([&ran, name](float) { ran.push_back(*name + " again"); }, 0.05f, "tick");
            ran.push_back(*name);
        },
        "tick");
    // Frame one runs the original; frames two to four add up to the new 0.05 s interval.
    stage.frames(4);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "first again"}));
}

TEST(Scheduler, FunctionsFromOtherThreadsRunAtTheNextFrameStart) {
    Stage stage;
    stage.run(Scene::create());
    int ran = 0;
    std::thread t(
        [&] { Director::getInstance()->getScheduler()->performFunctionInMainThread([&] { ++ran; }); });
    // Joining first guarantees the function is queued before the checks, so the 0 below shows that
    // queueing alone runs nothing.
    t.join();
    EXPECT_EQ(ran, 0);
    stage.step();
    EXPECT_EQ(ran, 1);
}
