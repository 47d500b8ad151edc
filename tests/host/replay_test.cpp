/*
 * Checks the text form of recorded input in both directions: lines parsed into events, and events
 * formatted back into lines. Around that it covers how times map to frames, how the comments ahead
 * of the first event supply seed, size and start, and how files on disk are refused or loaded. The
 * round-trip tests feed formatReplayEvent's output to parseReplay, so writer and reader have to
 * change together. Refusals are checked through fragments of the error text, which makes the
 * wording of those messages part of what is tested.
 */
#include "host/replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "host/options.h"
#include "host/session.h"
#include "support/stage.h"

using host::InputEvent;
using Kind = host::InputEvent::Kind;

TEST(Replay, ReadsEveryKindOfLineAndSkipsComments) {
    // The text also covers a blank line, a comment after an event, a CRLF ending, leading spaces
    // and a last line with no newline. Two events share the time 0.5, so equal times are accepted.
    auto r = host::parseReplay(
        "# recorded by hand\n"
        "\n"
        "0.5 down 0 270 480   # press\n"
        "0.5 move 0 271.5 470\r\n"
        "1.25 up 0 271.5 470\n"
        "  3 key 6\n"
        "4 background\n"
        "4.5 foreground");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.events.size(), 6u);
    EXPECT_EQ(r.events[0].kind, Kind::Down);
    EXPECT_DOUBLE_EQ(r.events[0].time, 0.5);
    EXPECT_EQ(r.events[0].id, 0);
    EXPECT_FLOAT_EQ(r.events[0].x, 270.f);
    EXPECT_FLOAT_EQ(r.events[0].y, 480.f);
    EXPECT_EQ(r.events[1].kind, Kind::Move);
    EXPECT_FLOAT_EQ(r.events[1].x, 271.5f);
    EXPECT_EQ(r.events[2].kind, Kind::Up);
    EXPECT_EQ(r.events[3].kind, Kind::Key);
    EXPECT_EQ(r.events[3].code, 6);
    EXPECT_EQ(r.events[4].kind, Kind::Background);
    EXPECT_EQ(r.events[5].kind, Kind::Foreground);
    EXPECT_DOUBLE_EQ(r.events[5].time, 4.5);
}

TEST(Replay, BadLinesNameTheLineAndKeepNothing) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Messages are matched as fragments, so a case may leave out the line number. The first case
    // has a good line before the bad one, which shows that events already parsed are dropped as
    // well.
    const Case cases[] = {
        {"0 down 0 1 1\nabc down 0 1 1", "line 2: expected a time"},
        {"-1 down 0 1 1", "line 1: expected a time"},
        {"nan down 0 1 1", "line 1: expected a time"},
        {"2 down 0 1 1\n1 up 0 1 1", "line 2: time goes backwards"},
        {"1", "line 1: expected an event"},
        {"1 jump", "unknown event 'jump'"},
        {"1 down 0 1", "expected X and Y"},
        {"1 down -1 1 1", "finger id"},
        {"1 down 10 1 1", "finger id"},
        {"1 key", "expected a key code"},
        {"1 key six", "expected a key code"},
        {"1 background now", "unexpected 'now'"},
        {"1 up 0 1 1 1", "unexpected '1'"},
        // Times past any run, or not times at all, would never end a run (or overflow a frame number).
        {"1e300 down 0 1 1", "line 1: expected a time in seconds from 0 to 10000000"},
        {"1e17 key 6", "expected a time in seconds from 0 to 10000000"},
        {"10000000.5 key 6", "expected a time in seconds from 0 to 10000000"},
        {"inf key 6", "expected a time"},
        {"-0.5 key 6", "expected a time"},
        {"1 down 0 1e300 1", "expected X and Y in pixels, within 1000000"},
        {"1 down 0 1 -2e6", "expected X and Y in pixels, within 1000000"},
        {"1 move 0 nan 1", "expected X and Y"},
    };
    for (const auto& c : cases) {
        auto r = host::parseReplay(c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_TRUE(r.events.empty()) << c.text;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.text << " -> " << r.error;
    }
}

// Times are compared by the frame they fall on, not as seconds, because a time written as decimal
// text may be rounded. What must survive is the frame on which the event is applied.
TEST(Replay, RecordedLinesReadBackToTheSameEventsOnTheSameFrames) {
    std::vector<InputEvent> recorded;
    auto add = [&](Kind kind, long frame, int id = 0, float x = 0, float y = 0, int code = 0) {
        InputEvent e;
        e.kind = kind;
        e.time = host::timeForFrame(frame);
        e.id = id;
        e.x = x;
        e.y = y;
        e.code = code;
        recorded.push_back(e);
    };
    // Frames never decrease here, since parseReplay refuses a time that goes backwards; frame 7
    // appears twice to keep two events on one frame. Values such as 270.3f and 0.1f have no exact
    // binary form, so they test the printed precision.
    add(Kind::Down, 1, 0, 270.3f, 480.f);
    add(Kind::Move, 7, 0, 12.7f, 0.1f);
    add(Kind::Down, 7, 1, 539.9f, 959.9f);
    add(Kind::Up, 61, 0, 12.7f, 0.1f);
    add(Kind::Key, 1000, 0, 0, 0, 6);
    // Neighbouring frames at a large time, about 2057.6 seconds in at 60 frames a second: rounding
    // in the text must not merge or shift them.
    add(Kind::Background, 123457);
    add(Kind::Foreground, 123458);

    std::string text = "# seed 3\n";
    for (const auto& e : recorded) text += host::formatReplayEvent(e) + "\n";
    auto r = host::parseReplay(text);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.events.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i) {
        const auto &a = recorded[i], &b = r.events[i];
        EXPECT_EQ(b.kind, a.kind) << i;
        EXPECT_EQ(host::frameForTime(b.time), host::frameForTime(a.time)) << i;
        EXPECT_EQ(b.id, a.id) << i;
        EXPECT_FLOAT_EQ(b.x, a.x) << i;
        EXPECT_FLOAT_EQ(b.y, a.y) << i;
        EXPECT_EQ(b.code, a.code) << i;
    }
}

// At 60 frames a second 0.51 is frame 30.6 and rounds up to 31. But 0.0167 is 1.002 and must still
// give 1, so rounding up has to forgive a small excess.
TEST(Replay, HandWrittenTimesLandOnTheFirstFrameAtOrAfterThem) {
    EXPECT_EQ(host::frameForTime(0.0), 0);
    EXPECT_EQ(host::frameForTime(0.5), 30);
    EXPECT_EQ(host::frameForTime(0.51), 31);
    EXPECT_EQ(host::frameForTime(0.0167), 1);  // 1/60 written with four decimals
    EXPECT_EQ(host::frameForTime(30.0), 1800);
}

TEST(Replay, TheSeedComesFromTheHeaderComments) {
    EXPECT_EQ(host::replaySeed("# Gridiron Playbook replay\n# size 540x960, seed 77, start bonus\n0 key 6\n"),
              77u);
    // The largest 32-bit seed is accepted, while one more, below, gives no seed instead of
    // wrapping round to 0.
    EXPECT_EQ(host::replaySeed("# seed 4294967295\n"), 4294967295u);
    EXPECT_FALSE(host::replaySeed("0 key 6\n# seed 5\n").has_value());  // after the events: a remark
    EXPECT_FALSE(host::replaySeed("# seed 4294967296\n").has_value());
    EXPECT_FALSE(host::replaySeed("# seedless\n").has_value());
    EXPECT_FALSE(host::replaySeed("").has_value());
}

TEST(Replay, TheHeaderStandsInForOptionsTheCommandLineLeftOut) {
    const std::string recorded =
        "# Gridiron Playbook replay\n# size 1080x1920, seed 77, start bonus\n0 key 6\n";
    struct Case {
        std::vector<std::string> args;
        std::string header;
        int width, height;
        const char* start;
        uint32_t seed;
    };
    // The first case gives no options, so the header supplies all four values; in the second the
    // command line wins on each. The rest pass a seed so that the expected one is known, and show
    // 540 x 960 and bonus-untimed left in place when the header has nothing usable.
    const Case cases[] = {
        {{}, recorded, 1080, 1920, "bonus", 77},
        {{"--size", "320x480", "--start", "bonus-untimed", "--seed", "5"},
         recorded,
         320,
         480,
         "bonus-untimed",
         5},
        // Unknown or out-of-range names are remarks, not settings.
        {{"--seed", "1"}, "# size 0x960, start moon\n", 540, 960, "bonus-untimed", 1},
        {{"--seed", "1"}, "# size 99999x960 start\n", 540, 960, "bonus-untimed", 1},
        // Only the comments before the first event are the header.
        {{"--seed", "1"}, "0 key 6\n# size 1080x1920, start bonus\n", 540, 960, "bonus-untimed", 1},
    };
    for (const auto& c : cases) {
        // Parsing comes first because adoptReplayHeader changes the parsed options in place,
        // filling in what the arguments did not set.
        auto parsed = host::parseOptions(c.args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        host::Options o = parsed.options;
        host::adoptReplayHeader(o, c.header);
        EXPECT_EQ(o.width, c.width) << c.header;
        EXPECT_EQ(o.height, c.height) << c.header;
        EXPECT_EQ(o.start, c.start) << c.header;
        EXPECT_EQ(o.seed, c.seed) << c.header;
    }
}

TEST(Replay, ABadLineIsQuotedByItsFirstEightyCharacters) {
    const std::string junk = "1 jump " + std::string(300, 'z') + "\x01\xff";
    auto r = host::parseReplay(junk);
    ASSERT_FALSE(r.ok());
    // "1 jump " is 7 characters, so 73 of the z's complete the 80 that are quoted, and the dots
    // mark the cut.
    EXPECT_NE(r.error.find("in '1 jump " + std::string(73, 'z') + "...'"), std::string::npos) << r.error;
    EXPECT_LT(r.error.size(), 200u);
    // Unprintable input is replaced byte by byte: a control character, DEL and the two bytes of
    // one UTF-8 letter come out as four question marks.
    auto binary = host::parseReplay("1 \x01\x7f\xc3\xa9");
    EXPECT_NE(binary.error.find("in '1 " + std::string(4, '?') + "'"), std::string::npos) << binary.error;
}

// Whatever a user names as a replay, the answer is one line, quickly and in little memory.
TEST(Replay, FilesThatAreNotReplaysAreRefusedWithinTheLimits) {
    Stage stage;
    const std::string dir = stage.writablePath();
    // One character over the limit, on the second line, so the reported line number is checked
    // too.
    std::ofstream(dir + "long.replay") << "0 key 6\n" << std::string(host::kMaxReplayLine + 1, '1') << "\n";
    // The event itself is valid and only trailing spaces make the line too long, so the limit
    // applies to the raw line before any trimming. The line also has no newline to end it.
    std::ofstream(dir + "endless.replay") << "0 key 6\n0 key 6" << std::string(5000, ' ');
    // Sparse: as large as it claims, without writing it.
    std::ofstream(dir + "huge.replay");
    ASSERT_EQ(::truncate((dir + "huge.replay").c_str(), off_t(host::kMaxReplayBytes) + 1), 0);
    struct Case {
        std::string path;
        std::string message;
    };
    // /dev/zero never ends and never contains a newline, so it is the line limit that has to stop
    // the reading. Its zero bytes are quoted as question marks.
    const Case cases[] = {
        {dir, dir + ": is a folder, not a replay file"},
        {dir + "missing.replay", "cannot read the replay file (No such file or directory)"},
        {"/dev/zero", "/dev/zero: line 1: longer than 1024 characters in '" + std::string(80, '?') + "...'"},
        {dir + "long.replay", "line 2: longer than 1024 characters in '1111"},
        {dir + "endless.replay", "line 2: longer than 1024 characters in '0 key 6"},
        {dir + "huge.replay", "larger than 64 MiB, not a replay file"},
    };
    for (const auto& c : cases) {
        const auto r = host::loadReplay(c.path);
        EXPECT_FALSE(r.ok()) << c.path;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.path << " -> " << r.error;
        EXPECT_LT(r.error.size(), host::kMaxReplayLine) << c.path;
    }
    // A line of exactly the maximum length is still accepted, the counterpart of the file above
    // that is one character longer.
    std::ofstream(dir + "ok.replay") << "# fine\n" << std::string(host::kMaxReplayLine, ' ') << "\n0 key 6\n";
    std::string text;
    // The optional second argument receives the file's text, comments included, which the header
    // functions need.
    const auto ok = host::loadReplay(dir + "ok.replay", &text);
    ASSERT_TRUE(ok.ok()) << ok.error;
    EXPECT_EQ(ok.events.size(), 1u);
    EXPECT_EQ(text.substr(0, 7), "# fine\n");
}

// What the recorder writes, the reader reads back: at the edges of every field, and whatever the
// live input held (a point at infinity is brought within the limits before it is applied).
TEST(Replay, EveryRecordableEventReadsBackAndEveryLiveOneIsRecordable) {
    std::vector<InputEvent> events;
    // Each event passes through boundedEvent before it is kept, so the list holds what is left
    // after limiting, not the raw values given below.
    auto add = [&](Kind kind, double time, int id, float x, float y, int code = 0) {
        InputEvent e;
        e.kind = kind;
        e.time = time;
        e.id = id;
        e.x = x;
        e.y = y;
        e.code = code;
        events.push_back(host::boundedEvent(e));
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Infinities are brought to the nearest limit, -1000000 and 1000000, while the NaN in the next
    // event becomes 0. Finger 9 is the highest id the parser takes.
    add(Kind::Down, 0.0, 9, -inf, inf);
    add(Kind::Move, 1.0, 9, std::nanf(""), 3e38f);
    add(Kind::Up, 2.0, 0, -1e6f, 1e6f);
    add(Kind::Key, 3.0, 0, 0, 0, 999999999);
    // This sits just below the largest time and the next event exactly on it. The text must keep
    // the two in order and within the limit, or parseReplay would refuse the file.
    add(Kind::Background, 9999999.9999, 0, 0, 0);
    add(Kind::Foreground, host::kMaxReplayTime, 0, 0, 0);
    std::string text;
    for (const auto& e : events) {
        ASSERT_TRUE(host::recordable(e)) << host::formatReplayEvent(e);
        text += host::formatReplayEvent(e) + "\n";
    }
    const auto r = host::parseReplay(text);
    ASSERT_TRUE(r.ok()) << r.error << "\n" << text;
    ASSERT_EQ(r.events.size(), events.size());
    EXPECT_FLOAT_EQ(r.events[0].x, -1e6f);
    EXPECT_FLOAT_EQ(r.events[0].y, 1e6f);
    EXPECT_FLOAT_EQ(r.events[1].x, 0.f);
    EXPECT_EQ(r.events[3].code, 999999999);
    // This event skips boundedEvent, and its time is one second past the limit, so recordable has
    // to turn it down.
    InputEvent late;
    late.kind = Kind::Background;
    late.time = host::kMaxReplayTime + 1;
    EXPECT_FALSE(host::recordable(late));
}
