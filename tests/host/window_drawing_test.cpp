// The host's choices for drawing a window on a machine without a GPU: the rasteriser's threads,
// the savings a player can switch off, which frames a lower --fps draws, and a real window on a
// virtual display redrawing only what changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <thread>

#include "host/gridiron_run.h"
#include "support/files.h"

#include "host/frame_gate.h"
#include "host/raster_threads.h"
#include "host/savings.h"

// Larger windows get fewer threads and few cores lower the number further: with 15 cores 540 x 960
// gets 3 and 1080 x 1920 gets 2, while 540 x 960 drops to 2 with 4 cores and to 1 with 2. A core
// count of 0, which the standard library reports when it cannot tell, still gives one thread.
TEST(WindowDrawing, RasteriserThreadsFollowTheWindowsPixels) {
    struct Case {
        int w, h;
        unsigned cores;
        int threads;
    };
    const Case cases[] = {
        {540, 960, 15, 3}, {641, 1140, 15, 3}, {1080, 1920, 15, 2}, {2160, 3840, 15, 2},
        {540, 960, 4, 2},  {540, 960, 2, 1},   {1080, 1920, 1, 1},  {1080, 1920, 0, 1},  // cores unknown
        {1, 1, 8, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::rasterThreadsFor(c.w, c.h, c.cores), c.threads)
            << c.w << "x" << c.h << " " << c.cores;
}

TEST(WindowDrawing, APlayersOwnThreadCountWins) {
    const char* had = std::getenv("LP_NUM_THREADS");
    // The value is copied because changing the environment can invalidate the pointer getenv
    // returned.
    const std::string saved = had ? had : "";
    setenv("LP_NUM_THREADS", "5", 1);
    // A return of 0 means the choice was left to the variable already set, which must stay as it
    // was.
    EXPECT_EQ(host::chooseRasterThreads(540, 960), 0);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "5");
    unsetenv("LP_NUM_THREADS");
    // With the variable unset, the choice follows the window and this machine's cores, and is
    // written to the variable as well as returned.
    const int chosen = host::chooseRasterThreads(1080, 1920);
    EXPECT_EQ(chosen, host::rasterThreadsFor(1080, 1920, std::thread::hardware_concurrency()));
    EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), std::to_string(chosen));
    // The environment belongs to the whole process, so it is put back for the tests that follow,
    // including the case where the variable was not set at all.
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
    // In the last case "Rows" has the wrong capital and " sky" keeps its leading space, so neither
    // matches and everything stays on.
    const Case cases[] = {{nullptr, true, true, true},
                          {"", true, true, true},
                          {"rows", false, true, true},
                          {"sky,art", true, false, false},
                          {"rows,sky,art", false, false, false},
                          {"Rows, sky", true, true, true}};  // exact names only, no spaces
    // The changes saving is checked apart, since no case in the table names it.
    EXPECT_TRUE(host::Savings::fromText(nullptr).changes);
    EXPECT_FALSE(host::Savings::fromText("rows,changes").changes);
    for (const auto& c : cases) {
        const host::Savings s = host::Savings::fromText(c.off);
        EXPECT_TRUE(s.changes);
        EXPECT_EQ(s.rows, c.rows) << (c.off ? c.off : "(unset)");
        EXPECT_EQ(s.sky, c.sky) << (c.off ? c.off : "(unset)");
        EXPECT_EQ(s.art, c.art) << (c.off ? c.off : "(unset)");
    }
}

// 600 frames are ten seconds at 60 a second, so a rate of 24 must draw exactly 240 of them.
TEST(WindowDrawing, ALowerRateDrawsEvenlySpreadFrames) {
    for (const int fps : {60, 45, 30, 24, 1}) {
        int drawn = 0, longestGap = 0, gap = 0;
        for (long frame = 0; frame < 600; ++frame) {
            if (host::FrameGate::drawsFrame(frame, fps)) {
                ++drawn;
                gap = 0;
            } else {
                // Counts the frames skipped in a row; a drawn frame sets the count back to zero.
                longestGap = std::max(longestGap, ++gap);
            }
        }
        EXPECT_EQ(drawn, fps * 10) << fps;
        // Whole-number division sets the limit: 1 for 45, 2 for 24 and 60 for 1.
        EXPECT_LE(longestGap, 60 / fps) << fps;  // never more than a step's worth left undrawn
    }
    // At 30 the second frame of the first pair is the one drawn, not the first.
    EXPECT_TRUE(host::FrameGate::drawsFrame(1, 30));
    EXPECT_FALSE(host::FrameGate::drawsFrame(0, 30));
}

TEST(WindowDrawing, AWindowRedrawingOnlyWhatChangedShowsWhatWholeFramesShow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xvfb-run";
    using gridiron_run::run;
    gridiron_run::TempDir dir;
    // Kicks with the ball in flight and goals; the timed game's clock; passes with the camera
    // following the run.
    const struct {
        const char* name;
        const char* arguments;
    } runs[] = {{"kicks", "--start bonus-untimed --demo --frames 300"},
                {"clock", "--start bonus --frames 150"},
                {"passes", "--start main-play --demo --frames 300"}};
    const std::regex redrawn("([0-9.]+)% of the pixels redrawn");
    for (const auto& r : runs) {
        std::string shots[2];
        // The flag doubles as the index: shots[1] is the run that redraws changes, shots[0] the
        // one with whole frames.
        for (const bool changesOnly : {true, false}) {
            const std::string name = dir.path() + "/" + r.name + (changesOnly ? "-changes" : "-whole");
            shots[changesOnly] = name + ".png";
            // Both runs share size, seed and frame count so that their last frames can be
            // compared, and each has its own data folder so that neither starts from the other's
            // saves.
            const auto outcome = run(
                std::string(r.arguments) + " --size 540x960 --seed 7 --data-dir '" + name + "'",
                // Mesa's driver leaves allocations behind once SDL unloads it at exit: a
                // sanitizer build's leak check of this child would report only those.
                "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" SDL_AUDIODRIVER=dummy GRIDIRON_WINDOW_SHOT='" +
                    shots[changesOnly] + "'" + (changesOnly ? "" : " GRIDIRON_SAVINGS_OFF=changes") +
                    " xvfb-run -a -s '-screen 0 1000x1200x24'");
            // A failed run ends the test here, before its missing picture could be compared.
            ASSERT_EQ(outcome.status, 0) << outcome.output;
            std::smatch share;
            ASSERT_TRUE(std::regex_search(outcome.output, share, redrawn)) << outcome.output;
            if (changesOnly) {
                EXPECT_NE(outcome.output.find("RENDER :: The window keeps the frame it shows"),
                          std::string::npos)
                    << outcome.output;
                // Staying under 60 % shows that the saving took effect; matching pictures alone
                // would not.
                EXPECT_LT(std::stod(share[1]), 60.0) << r.name;
            } else {
                EXPECT_EQ(std::stod(share[1]), 100.0) << r.name;
            }
        }
        const std::string changes = support::readFile(shots[1]), whole = support::readFile(shots[0]);
        // Two empty files would compare equal, so the picture must have some size first.
        EXPECT_GT(changes.size(), 1000u) << r.name;
        // Compared as a plain truth value so that a failure does not print the binary contents of
        // both files.
        EXPECT_TRUE(changes == whole) << r.name << ": the window's last frames differ";
    }
}
