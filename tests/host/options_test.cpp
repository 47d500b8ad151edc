/*
 * Pins down how command-line words become host options, and how two paths are derived from plain
 * strings. parseOptions takes the arguments without the program name and returns a result carrying
 * ok(), an error text and the parsed options. Tests of accepted lines assert ok() before reading
 * the options, so a refusal stops the test and prints its error. The refused lines sit in one
 * table that is matched on error text. No state passes between the tests, so they can run in any
 * order.
 */
#include "host/options.h"

#include <gtest/gtest.h>

using host::parseOptions;

TEST(HostOptions, DefaultsRunTheLaunchGameAt540x960) {
    auto r = parseOptions({});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.width, 540);
    EXPECT_EQ(r.options.height, 960);
    EXPECT_EQ(r.options.start, "bonus-untimed");
    EXPECT_FALSE(r.options.headless);
    // Seed and frames stay empty when not given, so a caller can tell an absent option from any
    // number typed.
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_FALSE(r.options.frames.has_value());
    EXPECT_EQ(r.options.fps, 60);
}

TEST(HostOptions, EveryOptionInBothSpellings) {
    auto r = parseOptions({"--size", "720x1280", "--data-dir=/tmp/d", "--seed", "4294967295", "--headless",
                           "--frames=120", "--fps", "30", "--screenshot", "a.png", "--screenshot-every", "30",
                           "--replay", "r.txt", "--record=w.txt", "--start", "bonus", "--demo", "--keep-demo"});
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& o = r.options;
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    // The largest 32-bit unsigned value, 2^32 - 1, must survive parsing; the table of bad lines
    // refuses 4294967296, one higher.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.screenshotEvery, 30);
    EXPECT_EQ(o.replay, "r.txt");
    EXPECT_EQ(o.record, "w.txt");
    EXPECT_EQ(o.start, "bonus");
    EXPECT_TRUE(o.demo);
    EXPECT_TRUE(o.keepDemo);
}

TEST(HostOptions, ViewSkeletonTakesTwoOrThreeArguments) {
    // The animation is optional: the word after the atlas starts with dashes, so it is parsed as
    // the next option and the animation stays empty.
    auto two = parseOptions({"--view-skeleton", "a.json", "a.atlas", "--headless"});
    ASSERT_TRUE(two.ok()) << two.error;
    EXPECT_TRUE(two.options.viewSkeleton);
    EXPECT_EQ(two.options.skeletonJson, "a.json");
    EXPECT_EQ(two.options.skeletonAtlas, "a.atlas");
    EXPECT_EQ(two.options.skeletonAnimation, "");
    EXPECT_TRUE(two.options.headless);

    auto three = parseOptions({"--view-skeleton", "a.json", "a.atlas", "run"});
    ASSERT_TRUE(three.ok()) << three.error;
    EXPECT_EQ(three.options.skeletonAnimation, "run");

    // A file whose name begins with dashes is still reachable.
    auto dashed = parseOptions({"--view-skeleton", "./--a.json", "a.atlas", "--screenshot=--x.png"});
    // The leading ./ stops the name from looking like an option, and the = form ties a dashed
    // value to its option.
    ASSERT_TRUE(dashed.ok()) << dashed.error;
    EXPECT_EQ(dashed.options.skeletonJson, "./--a.json");
    EXPECT_EQ(dashed.options.screenshot, "--x.png");
}

TEST(HostOptions, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* message;  // a fragment of the error
    };
    // Sizes must be two numbers around one x, so 0x960 is read as a width of 0 and refused, not as
    // hexadecimal.
    const Case cases[] = {
        {{"--fly"}, "unknown option --fly"},
        {{"-x"}, "unknown option -x"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--size"}, "--size needs a value"},
        {{"--size", "540"}, "bad value '540' for --size"},
        {{"--size", "0x960"}, "bad value '0x960' for --size"},
        {{"--size", "-540x960"}, "bad value"},
        {{"--size", "540x960x2"}, "bad value"},
        {{"--size", "99999x960"}, "bad value"},
        {{"--seed", "-1"}, "bad value '-1' for --seed"},
        {{"--seed", "4294967296"}, "for --seed"},
        {{"--seed", "12abc"}, "for --seed"},
        {{"--frames", "0"}, "for --frames"},
        {{"--frames", ""}, "for --frames"},
        {{"--screenshot-every", "0"}, "for --screenshot-every"},
        {{"--fps", "0"}, "for --fps"},
        {{"--fps", "61"}, "for --fps"},
        {{"--start", "arena"}, "expected one of bonus-untimed, bonus"},
        {{"--headless=yes"}, "takes no value"},
        {{"--view-skeleton", "only.json"},
         "needs a JSON file and an atlas file (JSON ATLAS [ANIMATION]): ATLAS is missing"},
        // Options are never taken as file names.
        {{"--view-skeleton", "player.json", "--headless"}, "ATLAS is missing; '--headless' is an option"},
        {{"--view-skeleton", "--headless", "a.atlas"}, "JSON is missing; '--headless' is an option"},
        {{"--screenshot", "--headless"}, "--screenshot needs a value; '--headless' is an option"},
        {{"--replay", "-h"}, "--replay needs a value; '-h' is an option"},
        {{"--data-dir="}, "for --data-dir"},
    };
    for (const auto& c : cases) {
        auto r = parseOptions(c.args);
        // The first argument labels a failure, so each row needs at least one. EXPECT lets the
        // remaining rows run after a mismatch.
        EXPECT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.message), std::string::npos) << "got: " << r.error;
    }
}

TEST(HostOptions, DataDirFollowsXdgThenHome) {
    // The result ends in exactly one slash whether or not the base directory had its own.
    EXPECT_EQ(host::defaultDataDir("/x/data", "/home/p"), "/x/data/gridiron-playbook/");
    EXPECT_EQ(host::defaultDataDir("/x/data/", "/home/p"), "/x/data/gridiron-playbook/");
    EXPECT_EQ(host::defaultDataDir(nullptr, "/home/p"), "/home/p/.local/share/gridiron-playbook/");
    EXPECT_EQ(host::defaultDataDir("", "/home/p"), "/home/p/.local/share/gridiron-playbook/");
    // A relative XDG_DATA_HOME is not valid and is ignored.
    EXPECT_EQ(host::defaultDataDir("rel", "/home/p"), "/home/p/.local/share/gridiron-playbook/");
    // With neither variable to build on, the result is empty rather than a relative path.
    EXPECT_EQ(host::defaultDataDir(nullptr, nullptr), "");
}

TEST(HostOptions, NumberedScreenshotsKeepTheExtension) {
    // The number is padded to six digits, so files sort by name in frame order.
    EXPECT_EQ(host::numberedScreenshot("shots/a.png", 120), "shots/a-000120.png");
    EXPECT_EQ(host::numberedScreenshot("a", 1), "a-000001.png");
    // Only a dot after the last slash starts an extension; cutting at the one in dir.v2 would give
    // dir-000007.v2/a.
    EXPECT_EQ(host::numberedScreenshot("dir.v2/a", 7), "dir.v2/a-000007.png");
}
