// ./play itself, in a copy of the checkout whose build and game are stand-ins: what it runs, when.
#include <gtest/gtest.h>

#include <string>

#include "host/play_copy.h"

using play_copy::PlayCopy;

TEST(PlayScript, WithNoDisplayItSaysSoAndRunsTheHeadlessDemo) {
    struct Case {
        const char* environment;
        const char* args;
        int status;
        const char* calls;
        const char* says;  // a fragment of what ./play writes; empty for nothing of its own
    };
    const Case cases[] = {
        {"-u DISPLAY -u WAYLAND_DISPLAY", "--seed 4", 0, "--headless --demo --seed 4\n", "no display found"},
        // A display is named but the game cannot open it.
        {"DISPLAY=:9 FAKE_WINDOW_STATUS=3", "--seed 4", 0, "--seed 4\n--headless --demo --seed 4\n",
         "the display cannot be opened"},
        {"DISPLAY=:9", "--seed 4", 0, "--seed 4\n", ""},
        // The game's own failures are passed on, with no demo after them.
        {"DISPLAY=:9 FAKE_WINDOW_STATUS=2", "--warp", 2, "--warp\n", ""},
        {"-u DISPLAY -u WAYLAND_DISPLAY", "--help", 0, "--help\n", ""},
        {"-u DISPLAY -u WAYLAND_DISPLAY", "--headless --frames 3", 0, "--headless --frames 3\n", ""},
    };
    PlayCopy play;
    for (const auto& c : cases) {
        const auto r = play.run(c.environment, c.args);
        EXPECT_EQ(r.status, c.status) << c.environment << " " << c.args << "\n" << r.output;
        EXPECT_EQ(r.calls, c.calls) << c.environment << " " << c.args;
        if (c.says[0]) {
            EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        } else {
            EXPECT_EQ(r.output.find("play:"), std::string::npos) << r.output;
        }
    }
}
