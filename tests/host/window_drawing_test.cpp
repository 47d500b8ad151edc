// The host's choices for drawing a window on a machine without a GPU: the rasteriser's threads,
// the savings a player can switch off, and which frames a lower --fps draws.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/frame_gate.h"
#include "host/raster_threads.h"
#include "host/savings.h"

TEST(WindowDrawing, RasteriserThreadsFollowTheWindowsPixels) {
    struct Case {
        int w, h;
        unsigned cores;
        int threads;
    };
    const Case cases[] = {
        {540, 960, 15, 1},  {641, 1140, 15, 1}, {1080, 1920, 15, 2}, {2160, 3840, 15, 7},
        {2160, 3840, 4, 2}, {1080, 1920, 1, 1}, {1080, 1920, 0, 1},  // cores unknown
        {1, 1, 8, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::rasterThreadsFor(c.w, c.h, c.cores), c.threads)
            << c.w << "x" << c.h << " " << c.cores;
}

TEST(WindowDrawing, APlayersOwnThreadCountWins) {
    const char* had = std::getenv("LP_NUM_THREADS");
    const std::string saved = had ? had : "";
    setenv("LP_NUM_THREADS", "5", 1);
    EXPECT_EQ(host::chooseRasterThreads(540, 960), 0);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "5");
    unsetenv("LP_NUM_THREADS");
    EXPECT_EQ(host::chooseRasterThreads(540, 960), 1);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "1");
    if (had) {
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    } else {
        unsetenv("LP_NUM_THREADS");
    }
}

TEST(WindowDrawing, SavingsAreOnUnlessNamed) {
    struct Case {
        const char* off;
        bool rows, sky, art;
    };
    const Case cases[] = {{nullptr, true, true, true},
                          {"", true, true, true},
                          {"rows", false, true, true},
                          {"sky,art", true, false, false},
                          {"rows,sky,art", false, false, false},
                          {"Rows, sky", true, true, true}};  // exact names only, no spaces
    for (const auto& c : cases) {
        const host::Savings s = host::Savings::fromText(c.off);
        EXPECT_EQ(s.rows, c.rows) << (c.off ? c.off : "(unset)");
        EXPECT_EQ(s.sky, c.sky) << (c.off ? c.off : "(unset)");
        EXPECT_EQ(s.art, c.art) << (c.off ? c.off : "(unset)");
    }
}

TEST(WindowDrawing, ALowerRateDrawsEvenlySpreadFrames) {
    for (const int fps : {60, 45, 30, 24, 1}) {
        int drawn = 0, longestGap = 0, gap = 0;
        for (long frame = 0; frame < 600; ++frame) {
            if (host::FrameGate::drawsFrame(frame, fps)) {
                ++drawn;
                gap = 0;
            } else {
                longestGap = std::max(longestGap, ++gap);
            }
        }
        EXPECT_EQ(drawn, fps * 10) << fps;
        EXPECT_LE(longestGap, 60 / fps) << fps;  // never more than a step's worth left undrawn
    }
    EXPECT_TRUE(host::FrameGate::drawsFrame(1, 30));
    EXPECT_FALSE(host::FrameGate::drawsFrame(0, 30));
}
