#include "skeleton/animation_state.h"

#include <gtest/gtest.h>

#include <cmath>

#include "skeleton/skeleton.h"
#include "skeleton_fixture.h"

namespace {

// "one" turns bone b to 0 and keys events at 0 and 0.5 over 1 s; "two" holds b at 100 and moves
// bone c over 0.5 s; "late" has an event in its last tenth.
const char* kStateJson = R"({"skeleton": {"spine": "3.8.99"},
  "bones": [{"name": "b"}, {"name": "c"}],
  "events": {"tick": {"int": 7}, "tock": {}},
  "animations": {
    "one": {"bones": {"b": {"rotate": [{"angle": 0}, {"time": 1, "angle": 0}]}},
            "events": [{"time": 0, "name": "tick"}, {"time": 0.5, "name": "tock", "int": 3}]},
    "two": {"bones": {"b": {"rotate": [{"angle": 100}, {"time": 0.5, "angle": 100}]},
                      "c": {"translate": [{"x": 0}, {"time": 0.5, "x": 50}]}}},
    "late": {"bones": {"b": {"rotate": [{"angle": 0}, {"time": 1, "angle": 0}]}},
             "events": [{"time": 0.95, "name": "tick"}]}
  }})";

struct StateFixture : ::testing::Test {
    void SetUp() override {
        data = skeltest::load(kStateJson);
        ASSERT_TRUE(data);
        sk = std::make_unique<skel::Skeleton>(data);
        stateData = std::make_shared<skel::AnimationStateData>(data);
        state = std::make_unique<skel::AnimationState>(stateData);
        state->setEventListener([this](int, const skel::Event& e) {
            heard.push_back(std::to_string(frame) + ":" + e.getName() + "/" + std::to_string(e.intValue));
        });
        state->setCompleteListener([this](int, int loops) {
            heard.push_back(std::to_string(frame) + ":complete/" + std::to_string(loops));
        });
    }
    void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            state->update(dt);
            state->apply(*sk);
        }
    }
    float rotationB() { return sk->findBone("b")->getRotation(); }
    float xC() { return sk->findBone("c")->getX(); }
    std::string current() {
        skel::TrackEntry* e = state->getCurrent(0);
        return e ? e->getAnimationName() : "";
    }

    std::shared_ptr<skel::SkeletonData> data;
    std::unique_ptr<skel::Skeleton> sk;
    std::shared_ptr<skel::AnimationStateData> stateData;
    std::unique_ptr<skel::AnimationState> state;
    std::vector<std::string> heard;
    int frame = 0;
};

}  // namespace

TEST_F(StateFixture, EventsAndCompletionsFireInOrderAcrossFrameBoundaries) {
    state->setAnimation(0, "one", true);
    step(0.4f, 5);  // clock 0.4, 0.8, 1.2, 1.6, 2.0
    EXPECT_EQ(heard, (std::vector<std::string>{"1:tick/7", "2:tock/3", "3:complete/1", "3:tick/7", "4:tock/3",
                                               "5:complete/2", "5:tick/7"}));
}

TEST_F(StateFixture, NonLoopingEntryCompletesOnceAndHoldsItsLastPose) {
    state->setAnimation(0, "two", false);
    step(0.3f, 4);
    EXPECT_EQ(heard, (std::vector<std::string>{"2:complete/1"}));
    EXPECT_EQ(current(), "two");
    EXPECT_FLOAT_EQ(xC(), 50.f);
}

TEST_F(StateFixture, SetReplacesAtOnceAndDropsTheQueue) {
    state->setAnimation(0, "two", false);
    step(0.25f);
    EXPECT_FLOAT_EQ(rotationB(), 100.f);
    EXPECT_FLOAT_EQ(xC(), 25.f);
    state->addAnimation(0, "late", false, 0.f);
    state->setAnimation(0, "one", false);
    step(0.f);
    EXPECT_EQ(current(), "one");
    EXPECT_FLOAT_EQ(rotationB(), 0.f);
    // "one" does not key c: with no mix it is handed straight back to the setup pose.
    EXPECT_FLOAT_EQ(xC(), 0.f);
    step(2.f);
    EXPECT_EQ(current(), "one");  // the queued "late" was dropped
}

TEST_F(StateFixture, QueuedEntryStartsWhenThePreviousEndsWithoutLosingTime) {
    state->setAnimation(0, "two", false);
    state->addAnimation(0, "one", false, 0.f);
    step(0.2f, 2);
    EXPECT_EQ(current(), "two");
    step(0.2f);  // "two" ends at 0.5, so "one" is 0.1 in
    EXPECT_EQ(current(), "one");
    EXPECT_NEAR(state->getCurrent(0)->trackTime, 0.1f, 1e-5);
    EXPECT_EQ(heard, (std::vector<std::string>{"3:complete/1", "3:tick/7"}));
}

TEST_F(StateFixture, QueueWithDelayCountsFromThePreviousStartAndFollowsALoopToItsEnd) {
    state->setAnimation(0, "one", true);
    state->addAnimation(0, "two", false, 0.3f);
    step(0.2f);
    EXPECT_EQ(current(), "one");
    step(0.2f);
    EXPECT_EQ(current(), "two");

    state->setAnimation(0, "one", true);
    step(0.6f);
    state->addAnimation(0, "two", false, 0.f);  // next loop completion: clock 1.0
    step(0.3f);
    EXPECT_EQ(current(), "one");
    step(0.2f);
    EXPECT_EQ(current(), "two");
    EXPECT_NEAR(state->getCurrent(0)->trackTime, 0.1f, 1e-5);
}

TEST_F(StateFixture, QueuedAfterAnEntryThatEndedLongAgoStartsFromItsBeginning) {
    for (float delay : {0.f, 0.3f}) {
        heard.clear();
        state->setAnimation(0, "two", false);
        step(1.f, 2);  // "two" ended at 0.5 and has held its last pose since
        heard.clear();
        state->addAnimation(0, "one", false, delay);
        step(0.1f);
        EXPECT_EQ(current(), "one") << delay;
        EXPECT_NEAR(state->getCurrent(0)->trackTime, 0.1f, 1e-5) << delay;
        EXPECT_EQ(heard, (std::vector<std::string>{std::to_string(frame) + ":tick/7"})) << delay;
    }
}

TEST_F(StateFixture, MixCrossfadesFromThePreviousPose) {
    ASSERT_TRUE(stateData->setMix("one", "two", 0.5f));
    state->setAnimation(0, "one", true);
    step(0.1f);
    state->setAnimation(0, "two", false);
    step(0.25f);  // halfway through the mix: b halfway from 0 to 100; c keyed by "two" only fades in
    EXPECT_NEAR(rotationB(), 50.f, 1e-3);
    EXPECT_NEAR(xC(), 12.5f, 1e-3);
    step(0.25f);
    EXPECT_NEAR(rotationB(), 100.f, 1e-3);
    EXPECT_NEAR(xC(), 50.f, 1e-3);
    EXPECT_EQ(state->getCurrent(0)->mixingFrom, nullptr);

    // No pair set for "two" -> "one": the default mix applies.
    stateData->defaultMix = 0.2f;
    state->setAnimation(0, "one", false);
    step(0.1f);
    EXPECT_NEAR(rotationB(), 50.f, 1e-3);
}

TEST_F(StateFixture, AnEntryDroppedMidFadeStillHandsItsPropertiesBack) {
    ASSERT_TRUE(stateData->setMix("two", "one", 0.5f));
    state->setAnimation(0, "two", false);
    step(0.25f);
    EXPECT_FLOAT_EQ(xC(), 25.f);
    state->setAnimation(0, "one", false);  // c, keyed by "two" only, starts fading back
    step(0.1f);
    state->setAnimation(0, "late", false);  // no mix: "two" is dropped, nothing keys c any more
    step(0.f);
    EXPECT_FLOAT_EQ(xC(), 0.f);
    EXPECT_EQ(state->getCurrent(0)->mixingFrom, nullptr);
}

TEST_F(StateFixture, FadingEntryStillFiresEventsButNoLongerReportsCompletion) {
    stateData->setMix("late", "one", 0.2f);
    state->setAnimation(0, "late", false);
    state->addAnimation(0, "one", true, 0.f);  // starts at 0.8, under the last 0.2 s of "late"
    step(0.1f, 11);
    // "one" starts at frame 8 (its tick); the tick of "late" at 0.95 still arrives, its completion does not.
    EXPECT_EQ(heard, (std::vector<std::string>{"8:tick/7", "10:tick/7"}));
}

TEST_F(StateFixture, CompletionListenerThatQueuesTheNextKeepsALoopGoingOnTime) {
    int completions = 0;
    state->setCompleteListener([&](int track, int) {
        ++completions;
        state->addAnimation(track, "two", false, 0.f);
    });
    state->setAnimation(0, "two", false);
    step(1.f / 60.f, 105);  // 1.75 s: three plays of 0.5 s done, the fourth a quarter in
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(current(), "two");
    EXPECT_NEAR(state->getCurrent(0)->trackTime, 0.25f, 1e-3);
    EXPECT_NEAR(xC(), 25.f, 0.1f);
}

TEST_F(StateFixture, ListenersMayReplaceThemselvesAndSetAnimations) {
    int oldCalls = 0, newCalls = 0;
    state->setEventListener([&](int, const skel::Event& e) {
        ++oldCalls;
        state->setEventListener([&](int, const skel::Event&) { ++newCalls; });
        state->setAnimation(0, "two", false);
    });
    state->setAnimation(0, "one", false);
    step(0.75f);  // tick and tock arrive in the same update: the second goes to the new listener
    EXPECT_EQ(oldCalls, 1);
    EXPECT_EQ(newCalls, 1);
    EXPECT_EQ(current(), "two");
    EXPECT_FLOAT_EQ(rotationB(), 100.f);
}

TEST_F(StateFixture, UnknownAnimationLogsAndLeavesTheTrack) {
    state->setAnimation(0, "one", false);
    skeltest::LogCapture log;
    EXPECT_EQ(state->setAnimation(0, "ghost", false), nullptr);
    EXPECT_EQ(state->addAnimation(0, "ghost", false, 0.f), nullptr);
    EXPECT_FALSE(stateData->setMix("one", "ghost", 0.1f));
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(current(), "one");
}

TEST_F(StateFixture, HugeStepsEndAndKeepCountingCompletions) {
    state->setAnimation(0, "one", true);
    step(1e9f);  // far beyond what one update covers: cut short, still one burst of notices
    step(1e9f);
    ASSERT_FALSE(heard.empty());
    EXPECT_LE(heard.size(), 2u * 3u * 1001u + 1u);
    EXPECT_EQ(current(), "one");
    EXPECT_TRUE(std::isfinite(state->getCurrent(0)->trackTime));
}
