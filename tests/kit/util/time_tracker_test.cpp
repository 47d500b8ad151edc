// The time tracker against a time service on 127.0.0.1, with the device clock fixed.
#include "kit/util/time_tracker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/scene.h"
#include "kit/util/log_layer.h"
#include "online_stage.h"
#include "support/loopback_server.h"

namespace {

using kit_test::LoopbackServer;

// Ten digits long, as the answer format needs; kNow + 3600 and kNow - 120 keep that length.
constexpr int64_t kNow = 1700000000;
const std::string kQuery = "/actualtime.cgi?lzbc=gpkick";

// The shape a time service answers in: the seconds at offset 17, microseconds after them.
std::string answerAt(int64_t serverTime) {
    // The text before the digits is 17 characters long, so kNow + 3600 gives "1700003600" at
    // offsets 17 to 26, followed by "123456". A serverTime with fewer digits would let microsecond
    // digits slip into the seconds.
    return "<timestamp time=\"" + std::to_string(serverTime) + "123456\" delay=\"1\"/>";
}

// The name becomes part of the request path in timeService(), so it has to be plain URL text
// without spaces.
struct Body {
    std::string name;
    std::string text;
};
// Each body fails for one reason: nothing at all, nine digits instead of ten, a letter among the
// digits, a good time in an answer over the size limit, and ten digits that give a time too far
// off to accept.
const std::vector<Body>& unreadableAnswers() {
    static const std::vector<Body> bodies = {
        {"empty", ""},
        {"short", "<timestamp time=\"170000000"},
        {"letters", "<timestamp time=\"17000x0000\"/>"},
        {"huge", answerAt(kNow + 3600) + std::string(vrk::kMaxTimeAnswerBytes, ' ')},
        {"out_of_range", answerAt(9999999999)},
    };
    return bodies;
}

// "<prefix>/actualtime.cgi?…": "" is an hour ahead at once, "/late" two minutes behind after
// 300 ms, "/never" never answers, "/body/<name>" answers an unreadable body; anything else is a 404.
LoopbackServer::Reply timeService(const std::string& path) {
    // The whole path with its query has to match, so a request with a different query gets the 404
    // and the sync fails.
    if (path == kQuery) return {200, answerAt(kNow + 3600)};
    if (path == "/late" + kQuery) return {200, answerAt(kNow - 120), 300};
    if (path == "/never" + kQuery) return {200, "", 0, true};
    for (const Body& b : unreadableAnswers())
        if (path == "/body/" + b.name + kQuery) return {200, b.text};
    return {404, "nope"};
}

class TimeTracker : public ::testing::Test {
  protected:
    // Starts from a fresh tracker, since a difference or synced flag left in the shared instance
    // would change the results. The fixed clock makes the expected times exact, however long a
    // request takes.
    TimeTracker() {
        vrk::VRKTimeTracker::destroyInstance();
        tracker = vrk::VRKTimeTracker::getInstance();
        tracker->setDeviceClock([] { return kNow; });
    }
    ~TimeTracker() override { vrk::VRKTimeTracker::destroyInstance(); }

    struct Outcome {
        int succeeded = 0;
        int failed = 0;
    };
    // One sync against the service at address, run until its callback ran.
    Outcome syncAt(const std::string& address) {
        net.pointAt(address, server.address());
        // The callbacks write into o by reference, so the function returns only after one has run
        // or runUntil() has given up.
        Outcome o;
        tracker->sync(net.counter(o.succeeded), net.counter(o.failed));
        EXPECT_TRUE(net.runUntil([&] { return o.succeeded + o.failed > 0; })) << address;
        return o;
    }
    // ASSERT macros need a function returning void, which is why this is separate from syncAt(). A
    // failure here leaves this helper only; the calling test goes on.
    void syncAnHourAhead() {
        const Outcome o = syncAt(server.address());
        ASSERT_EQ(o.succeeded, 1);
        ASSERT_TRUE(tracker->getTimerSynced());
    }

    // Members are destroyed in reverse order, so the tracker reference and the stage go before the
    // server they talk to.
    LoopbackServer server{timeService};
    kit_test::OnlineStage net;
    std::shared_ptr<vrk::VRKTimeTracker> tracker;
};

// Until a sync succeeds, getRemainingTime() gives -1 whatever the times are, and getCurrentTime()
// is the plain device clock. Afterwards the difference of 3600 is added to the device clock.
TEST_F(TimeTracker, SyncedDifferenceCorrectsTheClockForRemainingTimes) {
    EXPECT_FALSE(tracker->getTimerSynced());
    EXPECT_EQ(tracker->getCurrentTime(), kNow);
    EXPECT_EQ(tracker->getRemainingTime(kNow, 3600), -1);  // even though it lies in the future

    const Outcome o = syncAt(server.address());
    EXPECT_EQ(o.succeeded, 1);
    EXPECT_EQ(o.failed, 0);
    EXPECT_EQ(server.paths(), std::vector<std::string>{kQuery});
    EXPECT_TRUE(tracker->getTimerSynced());
    EXPECT_EQ(tracker->getCurrentTime(), kNow + 3600);

    const int64_t now = kNow + 3600;
    struct Case {
        int64_t start, duration, remaining;
    };
    // Remaining is start + duration - now, and never below 0: 60 - 10 = 50, while 60 - 600 gives
    // 0. A start 5 s ahead gives 15, more than the duration of 10, so there is no upper cap.
    const Case cases[] = {
        {now - 10, 60, 50}, {now - 60, 60, 0}, {now - 600, 60, 0},
        {now + 5, 10, 15},  {kNow, 60, 0},  // started by the device clock: over by the server's
    };
    for (const Case& c : cases)
        EXPECT_EQ(tracker->getRemainingTime(c.start, c.duration), c.remaining) << c.start - now;

    const std::string line = "VRK TIME TRACKER :: time synced with time difference from server 3600";
    EXPECT_EQ(std::count(net.stage.log().begin(), net.stage.log().end(), line), 1);
    // The same line is also shown on screen, in a layer found by name in the running scene. The
    // null check must come first, as the labels are read through this pointer.
    auto* layer = dynamic_cast<vrk::VRKLogLayer*>(net.stage.scene()->getChildByName("vrk_log_layer"));
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getLogLabels().size(), 1u);
    EXPECT_EQ(layer->getLogLabels()[0]->getString(), line);
}

TEST_F(TimeTracker, OnlyTheNewestSyncCountsAndItClearsTheFlagUntilItLands) {
    struct Case {
        const char* first;
        const char* second;
        int64_t difference;  // the second one's
    };
    // Both orders of arrival are covered. "/late" answers after 300 ms and the plain address at
    // once, so the pair's order decides which sync lands first.
    const Case cases[] = {
        {"", "/late", -120},  // the older answer lands first, while the newer is on its way
        {"/late", "", 3600},  // the older answer lands last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        // Begins each round synced, so the check below shows that starting a sync clears the flag.
        syncAnHourAhead();
        Outcome first, second;
        // Set to opposite values so that the comparison at the end fails if the first sync's
        // failure callback never runs.
        bool syncedWhenFirstLanded = true, secondHadLanded = false;
        auto countFirstFailure = net.counter(first.failed);
        // Long enough for the late answer.
        net.pointAt(server.address() + c.first, server.address(), 5.f);
        // The failure callback also notes the state at that moment. If the first answer lands
        // early, the flag must still be false; if it lands after the second, the flag is already
        // true and must stay so.
        tracker->sync(net.counter(first.succeeded), [&, countFirstFailure] {
            countFirstFailure();
            syncedWhenFirstLanded = tracker->getTimerSynced();
            secondHadLanded = second.succeeded + second.failed > 0;
        });
        // The 5 s timeout matters here too: the default 0.3 s is no longer than the 300 ms "/late"
        // takes, so that sync could time out.
        net.pointAt(server.address() + c.second, server.address(), 5.f);
        tracker->sync(net.counter(second.succeeded), net.counter(second.failed));
        // Checked before any frame has run: sync() itself clears the flag, not the arrival of an
        // answer.
        EXPECT_FALSE(tracker->getTimerSynced());
        EXPECT_EQ(tracker->getRemainingTime(kNow, 3600), -1);

        ASSERT_TRUE(net.runUntil([&] { return first.failed + first.succeeded > 0 && second.succeeded > 0; }));
        // A sync overtaken by a newer one reports failure even though its answer was readable, so
        // each sync still calls exactly one of its callbacks.
        EXPECT_EQ(first.succeeded, 0);
        EXPECT_EQ(first.failed, 1);
        EXPECT_EQ(second.failed, 0);
        EXPECT_EQ(syncedWhenFirstLanded, secondHadLanded);
        EXPECT_TRUE(tracker->getTimerSynced());
        EXPECT_EQ(tracker->getCurrentTime(), kNow + c.difference);
    }
}

// A failed request clears the synced flag but keeps the old difference. One good sync before the
// loop is therefore enough: getCurrentTime() stays at kNow + 3600 through all three cases, while
// remaining times are -1.
TEST_F(TimeTracker, FailedRequestKeepsTheDifferenceAndStaysUnsynced) {
    syncAnHourAhead();
    struct Case {
        const char* why;
        std::string address;
        const char* logged;  // the reason, as the failure line gives it
    };
    const Case cases[] = {
        {"404", server.address() + "/missing", "HTTP status 404"},
        {"refused", LoopbackServer::refusedAddress(), "connect"},
        {"no answer before the timeout", server.address() + "/never", "timed out"},
    };
    for (const Case& c : cases) {
        // Without this, a reason logged in an earlier round could satisfy the checks below.
        net.stage.clearLog();
        const Outcome o = syncAt(c.address);
        EXPECT_EQ(o.failed, 1) << c.why;
        EXPECT_EQ(o.succeeded, 0) << c.why;
        EXPECT_FALSE(tracker->getTimerSynced()) << c.why;
        EXPECT_EQ(tracker->getCurrentTime(), kNow + 3600) << c.why;
        EXPECT_EQ(tracker->getRemainingTime(kNow, 3600), -1) << c.why;
        ASSERT_TRUE(net.stage.logContains("VRK TIME TRACKER :: time sync failed: ")) << c.why;
        EXPECT_TRUE(net.stage.logContains(c.logged)) << c.why;
    }
}

// Unlike a failed request, an answer that arrives but can't be used also drops the difference, so
// the time returns to kNow. That is why each round needs a new good sync first.
TEST_F(TimeTracker, AnswerWithoutAPlausibleTimeIsAFailedSyncWithNoDifference) {
    for (const Body& b : unreadableAnswers()) {
        syncAnHourAhead();
        // The good sync has just logged "time synced"; it must be gone before the check that no
        // such line appears.
        net.stage.clearLog();
        const Outcome o = syncAt(server.address() + "/body/" + b.name);
        EXPECT_EQ(o.failed, 1) << b.name;
        EXPECT_EQ(o.succeeded, 0) << b.name;
        EXPECT_FALSE(tracker->getTimerSynced()) << b.name;
        EXPECT_EQ(tracker->getCurrentTime(), kNow) << b.name;
        EXPECT_TRUE(net.stage.logContains("VRK TIME TRACKER :: time sync failed: ")) << b.name;
        EXPECT_FALSE(net.stage.logContains("time synced")) << b.name;
    }
}

TEST(TimeServiceAnswer, TenDigitsAtOffsetSeventeenOrNothing) {
    const std::string head = "<timestamp time=\"";
    // Exactly kMaxTimeAnswerBytes long: 17 bytes of head, 10 digits, and zeros for the remaining
    // limit - 27. This is still read, and one byte more gives nothing.
    const std::string atLimit = head + "1700000000" + std::string(vrk::kMaxTimeAnswerBytes - 27, '0');
    struct Case {
        std::string body;
        std::optional<int64_t> seconds;
    };
    // Each of the ten places must hold an ASCII digit. A sign or a space in the first place is
    // refused, although many number parsers would skip it, and so are two non-ASCII bytes in the
    // last two. Leading zeros are fine: "0000000042" gives 42. The text before offset 17 is not
    // checked, as the case with 17 zero bytes shows.
    const Case cases[] = {
        {head + "1700000000", 1700000000},
        {answerAt(1234567890), 1234567890},
        {head + "0000000042\"/>", 42},
        {atLimit, 1700000000},
        {atLimit + "0", std::nullopt},
        {head + "170000000", std::nullopt},
        {"", std::nullopt},
        {head + "-700000000\"/>", std::nullopt},
        {head + " 700000000\"/>", std::nullopt},
        {head + "+700000000\"/>", std::nullopt},
        {head + "17000000\xd9\xa0\"/>", std::nullopt},
        {std::string(17, '\0') + "1700000000", 1700000000},
    };
    for (const Case& c : cases) EXPECT_EQ(vrk::readServerTime(c.body), c.seconds) << c.body;
}

}  // namespace
