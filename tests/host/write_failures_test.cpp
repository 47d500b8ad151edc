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

TEST(WriteFailures, TheLowerLayersFailedWritesAreReadFromTheirLogLines) {
    struct Case {
        const char* line;
        bool failed;
    };
    const Case cases[] = {
        {"VRK JSON :: Data write failed for file kv_bucket.crg (open: No space left on device).", true},
        {"VRK JSON :: File config.json is opened in read only mode. Data write failed.", true},
        {"ANALYTICS :: Append failed for file /d/analytics.jsonl.", true},
        {"VRK JSON :: Data write successful to file kv_bucket.crg.", false},
        {"HOST :: Replay key ignored for code 9: Data write failed", false},
    };
    for (const auto& c : cases) {
        host::WriteFailures counted(true), windowed(false);
        counted.watch(c.line);
        windowed.watch(c.line);
        counted.poll();
        EXPECT_EQ(counted.any(), c.failed) << c.line;
        EXPECT_EQ(counted.failRun(), c.failed) << c.line;
        // A player at a window is told, and the exit stays 0.
        EXPECT_EQ(windowed.any(), c.failed) << c.line;
        EXPECT_FALSE(windowed.failRun()) << c.line;
    }
}
