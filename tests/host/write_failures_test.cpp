#include "host/write_failures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/stage.h"

namespace fs = std::filesystem;

TEST(WriteFailures, OnlyAWholePngCountsAsWritten) {
    Stage stage;
    const std::string whole = stage.screenshot(stage.writablePath() + "whole.png");
    ASSERT_FALSE(whole.empty());
    EXPECT_TRUE(host::isCompletePng(whole));
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Cut short as on a full disk, at the end and early on; nothing at all; no file.
    for (size_t keep : {bytes.size() - 1, bytes.size() / 2, size_t(8), size_t(0)}) {
        const std::string cut = stage.writablePath() + "cut.png";
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, keep);
        EXPECT_FALSE(host::isCompletePng(cut)) << keep;
    }
    EXPECT_FALSE(host::isCompletePng(stage.writablePath() + "missing.png"));
}

TEST(WriteFailures, TheLowerLayersReportedWritesCountAndPicturesAreLeftToTheHost) {
    struct Case {
        const char* path;
        bool failed;
    };
    const Case cases[] = {
        {"/d/kv_bucket.crg", true},   {"/d/gridiron_playbook_store1.crg", true}, {"/d/analytics.jsonl", true},
        {"/d/shots/last.png", false},  // the host checks the picture it asked for itself
        {"/dev/full", false},
    };
    for (const auto& c : cases) {
        host::WriteFailures counted(true), windowed(false);
        counted.reported({c.path, "write: No space left on device"});
        windowed.reported({c.path, "write: No space left on device"});
        counted.poll();
        EXPECT_EQ(counted.any(), c.failed) << c.path;
        EXPECT_EQ(counted.failRun(), c.failed) << c.path;
        // A player at a window is told, and the exit stays 0.
        EXPECT_EQ(windowed.any(), c.failed) << c.path;
        EXPECT_FALSE(windowed.failRun()) << c.path;
    }
}
