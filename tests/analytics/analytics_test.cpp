/*
 * Drives the analytics functions on a test stage and checks where an event ends up: as a line of
 * analytics.jsonl, as a POST to a collector, in the log, or with an observer. The analytics state
 * is shared by the whole process, so the fixture resets it around each test. Events logged before
 * initialize are held, so a test calls initialize before it expects a line or a request. HTTP
 * answers are looked for after a stage.step().
 */
#include "analytics/analytics.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/net/http_client.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/write_failures.h"
#include "support/stage.h"

namespace {

class AnalyticsTest : public ::testing::Test {
  protected:
    // The stage member is built before SetUp and destroyed after TearDown, so both resets run
    // while its writable folder and HTTP client are in place.
    void SetUp() override { analytics::reset(); }
    void TearDown() override { analytics::reset(); }

    // A missing file gives an empty list and not an error, which lets a test check that nothing
    // has been written yet.
    std::vector<std::string> fileLines() const {
        std::ifstream in(stage.writablePath() + "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Text that is not valid JSON gives a document that is not an object, so tests check IsObject
    // before they index into it.
    static rapidjson::Document parsed(const std::string& line) {
        rapidjson::Document doc;
        doc.Parse(line.c_str());
        return doc;
    }

    Stage stage;
};

}  // namespace

TEST_F(AnalyticsTest, EventsBeforeInitialiseAreKeptInOrderAndWrittenThen) {
    analytics::logEvent("START_GAME", "START", "0", 0);
    analytics::logEvent("SECOND", "B", "x", 7);
    EXPECT_EQ(analytics::getPendingCount(), 2u);
    EXPECT_TRUE(fileLines().empty());

    analytics::initialize();
    analytics::startSession();
    analytics::logEvent("GAME_OVER", "SCORE", "12", 0);

    auto lines = fileLines();
    ASSERT_EQ(lines.size(), 3u);
    const char* categories[] = {"START_GAME", "SECOND", "GAME_OVER"};
    // The first two events were logged before startSession and carry session 0; the third follows
    // it and carries 1.
    const int sessions[] = {0, 0, 1};
    for (size_t i = 0; i < lines.size(); ++i) {
        auto doc = parsed(lines[i]);
        ASSERT_TRUE(doc.IsObject()) << lines[i];
        EXPECT_STREQ(doc["category"].GetString(), categories[i]);
        EXPECT_EQ(doc["session"].GetInt(), sessions[i]);
        EXPECT_TRUE(doc["time"].IsString());
    }
    auto last = parsed(lines[2]);
    EXPECT_STREQ(last["action"].GetString(), "SCORE");
    EXPECT_STREQ(last["label"].GetString(), "12");
    EXPECT_EQ(last["value"].GetInt64(), 0);
    EXPECT_EQ(analytics::getPendingCount(), 0u);
    EXPECT_TRUE(stage.logContains("ANALYTICS :: Event GAME_OVER / SCORE / 12 / 0"));
}

TEST_F(AnalyticsTest, AnyTextStaysOneValidLine) {
    analytics::initialize();
    // A quote, a backslash, line breaks, a tab and a control byte all need escaping in JSON. A
    // line break written raw would also split the event, and fileLines would return more than one
    // line.
    analytics::logEvent("CAT\"\n{", "a\\b", "line1\nline2\t\x01", -5);
    auto lines = fileLines();
    ASSERT_EQ(lines.size(), 1u);
    auto doc = parsed(lines[0]);
    ASSERT_TRUE(doc.IsObject()) << lines[0];
    EXPECT_STREQ(doc["category"].GetString(), "CAT\"\n{");
    EXPECT_STREQ(doc["label"].GetString(), "line1\nline2\t\x01");
    EXPECT_EQ(doc["value"].GetInt64(), -5);
}

TEST_F(AnalyticsTest, AppendsToWhatEarlierRunsWrote) {
    // The file exists before initialize, so opening it for anything but appending would lose this
    // first line.
    eng::FileUtils::getInstance()->writeStringToFile("{\"old\":1}\n",
                                                     stage.writablePath() + "analytics.jsonl");
    analytics::initialize();
    analytics::logEvent("A", "B", "C", 1);
    auto lines = fileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"old\":1}");
}

TEST_F(AnalyticsTest, NothingIsSentWithoutACollector) {
    analytics::initialize();
    analytics::logEvent("A", "B", "C", 1);
    // The step gives a queued request its chance to go out, so the empty list below is not a
    // matter of timing.
    stage.step();
    EXPECT_TRUE(stage.http().requests().empty());
    EXPECT_EQ(analytics::getCollectorUrl(), "");
}

TEST_F(AnalyticsTest, ACollectorGetsEachEventAsJsonAndAFailureIsOnlyLogged) {
    ASSERT_TRUE(analytics::setCollectorUrl("https://collector.example/events"));
    analytics::logEvent("START_GAME", "START", "0", 0);
    EXPECT_TRUE(stage.http().requests().empty());  // held like the file line until initialise
    analytics::initialize();
    stage.step();  // unscripted: the request fails like an unreachable host

    ASSERT_EQ(stage.http().requests().size(), 1u);
    const auto& request = stage.http().requests()[0];
    EXPECT_EQ(request.type, eng::HttpRequest::Type::POST);
    EXPECT_EQ(request.url, "https://collector.example/events");
    // The request carries the same text as the file line, without the line break that getline
    // takes off.
    EXPECT_EQ(request.body, fileLines().at(0));
    EXPECT_TRUE(stage.logContains("ANALYTICS :: Forward failed for event START_GAME/START"));
    EXPECT_EQ(fileLines().size(), 1u);
}

namespace {

// Holds every request until the test answers it, as a collector that accepts and never answers.
class HeldHttpClient : public eng::HttpClient {
  public:
    size_t held() const { return held_.size(); }
    void failAll(const std::string& error) {
        for (auto& [id, request] : held_) {
            eng::HttpResponse r;
            r.url = request.url;
            r.errorBuffer = error;
            complete(id, r);
        }
        held_.clear();
    }

  protected:
    // Nothing is completed here, so a request counts as unanswered until failAll reports its id
    // back to the base class.
    void perform(uint64_t id, const eng::HttpRequest& request) override { held_.emplace_back(id, request); }

  private:
    std::vector<std::pair<uint64_t, eng::HttpRequest>> held_;
};

}  // namespace

TEST_F(AnalyticsTest, ASilentCollectorHoldsAFewForwardsAndTheFileKeepsEveryEvent) {
    auto owned = std::make_unique<HeldHttpClient>();
    HeldHttpClient* client = owned.get();
    // The stage's own client comes back from setInstance and is kept to be restored at the end.
    // The raw pointer stays usable until then, because the installed instance owns the object.
    auto scripted = eng::HttpClient::setInstance(std::move(owned));
    ASSERT_TRUE(analytics::setCollectorUrl("http://127.0.0.1:9/events"));
    analytics::initialize();
    for (int i = 0; i < 30; ++i) analytics::logEvent("GAME_OVER", "SCORE", std::to_string(i), 0);
    // Of the 30 events, 8 are forwarded and fill the limit; the other 22 go to the file only.
    EXPECT_EQ(client->held(), analytics::kMaxForwardsInFlight);
    EXPECT_EQ(fileLines().size(), 30u);
    auto says = [&](const std::string& fragment) {
        return std::count_if(stage.log().begin(), stage.log().end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        });
    };
    // One line covers all 22 skipped events: the warning marks the moment forwarding falls behind
    // and is not repeated for each event.
    EXPECT_EQ(says("ANALYTICS :: Forwarding behind for collector http://127.0.0.1:9/events: 8 events "
                   "unanswered; later events stay in analytics.jsonl only until it answers."),
              1);

    // The failures arrive with the transport's reason; forwarding then starts again.
    client->failAll("timed out: Operation timed out after 10000 milliseconds with 0 bytes received");
    stage.step();
    EXPECT_EQ(says("ANALYTICS :: Forward failed for event GAME_OVER/SCORE (timed out: Operation timed out"),
              8);
    EXPECT_EQ(says("ANALYTICS :: Forwarding caught up; 22 event(s) were not forwarded."), 1);
    analytics::logEvent("GAME_OVER", "SCORE", "again", 0);
    // Only the new event is held: the 22 skipped ones are not sent late.
    EXPECT_EQ(client->held(), 1u);
    // Answers the last request before this client is replaced, so none is left open when it is
    // destroyed.
    client->failAll("x");
    stage.step();
    eng::HttpClient::setInstance(std::move(scripted));
}

// A file that stops taking lines (a full disk) is said once; the lost lines are counted and named
// when it works again.
TEST_F(AnalyticsTest, AFileThatStopsTakingLinesIsSaidOnceAndCounted) {
    const std::string file = stage.writablePath() + "analytics.jsonl";
    // Opening /dev/full works but each write to it fails with "No space left on device", so a full
    // disk is played without filling one.
    ASSERT_EQ(::symlink("/dev/full", file.c_str()), 0);
    // The failure count is kept outside the analytics state, so the fixture's reset is not relied
    // on and the test clears it before and after.
    eng::resetWriteFailures();
    analytics::initialize();
    for (int i = 0; i < 3; ++i) analytics::logEvent("A", "B", "C", i);
    EXPECT_EQ(eng::getWriteFailureCount(), 3u);
    ::unlink(file.c_str());
    analytics::logEvent("A", "B", "C", 4);
    // With the link gone the append creates an ordinary file. It holds the fourth event alone, as
    // the three lost lines are not written again.
    EXPECT_EQ(fileLines().size(), 1u);
    std::vector<std::string> said;
    for (const auto& line : stage.log())
        if (line.find("analytics.jsonl") != std::string::npos) said.push_back(line);
    EXPECT_EQ(said,
              (std::vector<std::string>{
                  "ANALYTICS :: Append failed for file " + file +
                      " (write: No space left on device); events are lost from it until it works again.",
                  "ANALYTICS :: Append works again for file " + file + "; 3 event(s) were lost from it."}));
    eng::resetWriteFailures();
}

TEST_F(AnalyticsTest, OnlyWebCollectorUrlsAreAccepted) {
    for (const char* url :
         {"file:///etc/passwd", "ftp://x/y", "http://", "collector.example", "gopher://a"}) {
        EXPECT_FALSE(analytics::setCollectorUrl(url)) << url;
        EXPECT_EQ(analytics::getCollectorUrl(), "") << url;
    }
    EXPECT_TRUE(analytics::setCollectorUrl("http://127.0.0.1:8080/e"));
    EXPECT_TRUE(analytics::setCollectorUrl(""));
    EXPECT_EQ(analytics::getCollectorUrl(), "");
}

TEST_F(AnalyticsTest, TheObserverSeesCallsInTheOrderTheyAreMade) {
    std::vector<analytics::Call::Kind> kinds;
    analytics::setObserver([&](const analytics::Call& call) { kinds.push_back(call.kind); });
    analytics::logEvent("A", "B", "C", 1);
    analytics::initialize();
    analytics::startSession();
    analytics::logEvent("D", "E", "F", 2);
    using K = analytics::Call::Kind;
    // The first Event comes before Initialize because the observer hears of a call when it is
    // made, not when the held event is written. Writing it later adds no second Event.
    EXPECT_EQ(kinds, (std::vector<K>{K::Event, K::Initialize, K::StartSession, K::Event}));
    EXPECT_EQ(analytics::getSessionNumber(), 1);
}
