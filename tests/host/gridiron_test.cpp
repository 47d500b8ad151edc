// The built executable, run as a player would run it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/gridiron_run.h"
#include "host/play_copy.h"
#include "support/pictures.h"

namespace fs = std::filesystem;
using namespace gridiron_run;

namespace {

// Whatever a shell command prints, and whether it exited 0.
bool shell(const std::string& command, std::string* output = nullptr) {
    // The redirection is glued to the end of the text, so in a list such as "a && b" it belongs to
    // the last command; stdout of the whole list is captured either way.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return false;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    // The text is handed over before the exit status is known, so a failed command still gives its
    // output for the assertion message. If popen fails, the caller's string is left untouched.
    if (output) *output = text;
    // pclose returns the raw wait status, which is 0 just for a normal exit with status 0; a
    // non-zero exit and a death by signal both come back as false.
    return pclose(pipe) == 0;
}

// The value of KEY= in the source tree's desktop entry.
std::string desktopEntry(const std::string& key) {
    // A file that cannot be opened yields no lines, so it ends in the same empty result as a key
    // that is not there. Callers have to check for that.
    std::ifstream in(std::string(GP_SOURCE_DIR) + "/host/gridiron-playbook.desktop");
    for (std::string line; std::getline(in, line);) {
        // The match must start the line and include the '=', so a key that is merely the beginning
        // of a longer one is passed over. For StartupWMClass (14 characters) the value starts at
        // index 15. The first matching line wins.
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return "";
}

}  // namespace

TEST(GridironExecutable, BadCommandLinesExitWithStatusTwoAndSayWhy) {
    struct Case {
        const char* args;
        const char* message;
    };
    // The last case covers an option that takes two operands: the word after player.json starts
    // with dashes, so it must be reported as an option standing where ATLAS belongs, not opened as
    // a file.
    const Case cases[] = {
        {"--warp", "gridiron: unknown option --warp"},
        {"--size 12", "bad value '12' for --size"},
        {"--frames -3", "bad value '-3' for --frames"},
        {"--start moon", "expected one of bonus-untimed, bonus"},
        {"--view-skeleton player.json --headless", "ATLAS is missing; '--headless' is an option"},
    };
    for (const auto& c : cases) {
        Outcome r = run(c.args);
        // Status 2 is kept for a command line that cannot be used; the tests below expect 1 for
        // writes that failed and 3 for a missing display, so scripts can tell them apart.
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("Try 'gridiron --help'"), std::string::npos) << r.output;
    }
    Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--view-skeleton JSON ATLAS [ANIMATION]"), std::string::npos);
    EXPECT_EQ(run("--version").status, 0);
}

TEST(GridironExecutable, HeadlessRunSavesAndLeavesTheLastFrame) {
    TempDir dir;
    const std::string data = dir.path() + "/saves";
    const std::string shot = dir.path() + "/shots/last.png";
    // Neither the saves folder nor the shots folder exists yet, so the run has to create both.
    // With 20 frames and a picture every 10, numbered pictures for frames 10 and 20 are expected
    // beside last.png, the six-digit frame number going before the extension.
    Outcome r = run("--headless --frames 20 --seed 5 --screenshot-every 10 --data-dir '" + data +
                    "' --screenshot '" + shot + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::is_regular_file(data + "/gridiron_playbook_store1.crg"));
    EXPECT_TRUE(fs::is_regular_file(data + "/analytics.jsonl"));
    // The game itself is in the picture (only written frames are drawn headless: these must be).
    EXPECT_GT(support::coloursIn(shot), 20u);
    EXPECT_GT(support::coloursIn(dir.path() + "/shots/last-000010.png"), 20u);
    EXPECT_TRUE(fs::is_regular_file(dir.path() + "/shots/last-000020.png"));
}

TEST(GridironExecutable, DataFolderDefaultsUnderXdgDataHome) {
    TempDir dir;
    // No --data-dir is given here, so the place of the save depends on the environment alone;
    // pointing XDG_DATA_HOME at the temporary folder also keeps the run out of the real user's
    // saves.
    Outcome r = run("--headless --frames 2", "XDG_DATA_HOME='" + dir.path() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::is_regular_file(dir.path() + "/gridiron-playbook/gridiron_playbook_store1.crg"));
}

TEST(GridironExecutable, WithoutADisplayAWindowedRunSaysSo) {
    // No display named, and one named that nobody serves (a stale DISPLAY).
    for (const char* environment : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                    "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4871"}) {
        TempDir dir;
        // SDL_VIDEODRIVER is cleared in both environments because an inherited value such as
        // "dummy" would let the window open without a display, and the run would then succeed.
        Outcome r = run("--frames 2 --data-dir '" + dir.path() + "'", environment);
        EXPECT_EQ(r.status, 3) << environment << "\n" << r.output;
        EXPECT_NE(r.output.find("no display available"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    }
}

TEST(GridironExecutable, AfterPlaysBuildTheReadmeInstallWorksAndTheGameFindsItsPackage) {
    const std::string binary = GP_BINARY_DIR;
    // The targets ./play builds, as it asks cmake for them.
    play_copy::PlayCopy play;
    // The target names are taken from what ./play really passes to cmake rather than written out
    // here, so the checks below follow the script when its targets change.
    const auto calls = play.run("-u DISPLAY -u WAYLAND_DISPLAY", "--help").cmakeCalls;
    std::vector<std::string> targets;
    {
        std::istringstream lines(calls);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("--build build", 0) != 0) continue;
            // Adding 8 skips the word "--target" itself. The words after it are collected up to
            // the next one that starts with a dash, so "--target a b -j 4" would give a and b.
            std::istringstream words(line.substr(line.find("--target") + 8));
            for (std::string w; words >> w && w.rfind("-", 0) != 0;) targets.push_back(w);
        }
    }
    ASSERT_FALSE(targets.empty()) << calls;
    std::string list;
    // Each name gets a leading space and quotes, so the list can be appended directly to the ninja
    // command and printed in the messages below.
    for (const auto& t : targets) list += " '" + t + "'";

    // Every command building those targets from nothing runs (ninja lists them without building),
    // so a fresh clone's ./play build is all the install below may take from.
    std::string commands;
    const bool ninja = fs::exists(binary + "/build.ninja");
    // With another generator, commands stays empty: the search for unbuilt programs then finds
    // nothing and the check of each installed name is left out, while the install itself is still
    // tested.
    if (ninja) {
        ASSERT_TRUE(shell("ninja -C '" + binary + "' -t commands" + list, &commands)) << commands;
    }

    // A tree built only in part (a test runner alone, say) has nothing to install yet.
    const std::regex linked("-o ([^ ]+/)?(gridiron|crgtool)( |$)");
    // Group 1 is the optional folder and group 2 the program, so "-o host/gridiron " leads to
    // host/gridiron under the build folder. One missing program skips the whole test, since cmake
    // --install does not build and would fail for a reason that says nothing about the install
    // rules.
    for (std::sregex_iterator m(commands.begin(), commands.end(), linked), end; m != end; ++m) {
        const std::string program = binary + "/" + (*m)[1].str() + (*m)[2].str();
        if (!fs::exists(program)) GTEST_SKIP() << "the install needs" << list << " built in " << binary;
    }
    std::string output;
    TempDir prefix;
    ASSERT_TRUE(shell("cmake --install '" + binary + "' --strip --prefix '" + prefix.path() + "'", &output))
        << output;
    size_t programs = 0;
    for (const auto& entry : fs::directory_iterator(prefix.path() + "/bin")) {
        ++programs;
        const std::string name = entry.path().filename().string();
        if (ninja) {
            // The name must be the complete last part of an -o path in the listed commands. A
            // program that is installed but built by some other target would make the install fail
            // on a fresh clone, even though it passes in a full build tree.
            EXPECT_TRUE(std::regex_search(commands, std::regex("-o (\\S*/)?" + name + "(\\s|$)")))
                << name << " is installed but ./play's build (" << list << " ) does not make it";
        }
        std::string sections;
        // Stripping removes the .symtab and .debug sections; .dynsym stays because the dynamic
        // loader needs it, which is why the search is for ".symtab" and not for symbols in
        // general.
        ASSERT_TRUE(shell("readelf -S '" + entry.path().string() + "'", &sections)) << sections;
        EXPECT_EQ(sections.find(".symtab"), std::string::npos) << name << " is not stripped";
        EXPECT_EQ(sections.find(".debug_info"), std::string::npos) << name << " is not stripped";
    }
    // Together with the check for crgtool below and the run of the installed gridiron, this count
    // pins the contents of bin: adding a program to the install means changing it here.
    EXPECT_EQ(programs, 2u);
    EXPECT_TRUE(fs::is_regular_file(prefix.path() + "/bin/crgtool"));
    std::ifstream entry(prefix.path() + "/share/applications/gridiron-playbook.desktop");
    const std::string desktop{std::istreambuf_iterator<char>(entry), {}};
    // The newlines on both sides make this a match of the whole line, so a longer class name that
    // merely begins the same way does not pass.
    EXPECT_NE(desktop.find("\nStartupWMClass=gridiron-playbook\n"), std::string::npos) << desktop;
    EXPECT_TRUE(
        fs::is_regular_file(prefix.path() + "/share/icons/hicolor/scalable/apps/gridiron-playbook.svg"));

    const std::string installed = prefix.path() + "/bin/gridiron";
    ASSERT_TRUE(shell("XDG_DATA_HOME='" + prefix.path() + "/data' '" + installed + "' --headless --frames 2",
                      &output))
        << output;
    // The temporary folder may be reached through a symbolic link, so the prefix is resolved
    // first; the path the game prints is expected in its resolved form. Naming the prefix proves
    // that the package came from the install and not from the source tree.
    const std::string package = fs::canonical(prefix.path()).string() + "/share/gridiron-playbook/package/";
    EXPECT_NE(output.find("HOST :: Package " + package), std::string::npos) << output;
}

TEST(GridironExecutable, AWindowCarriesTheClassItsDesktopEntryNames) {
    if (!shell("command -v xvfb-run && command -v xprop")) GTEST_SKIP() << "needs xvfb-run and xprop";
    TempDir dir;
    // The game runs under a virtual display until xprop has found its window, then quits.
    const std::string script = dir.path() + "/look.sh";
    // xprop fails until the window exists, so the loop tries up to 200 times with 0.05 seconds
    // between tries, about 10 seconds of waiting. The kill ends the game early; --frames 1200
    // bounds it if the kill does not. The game's own output is discarded so that what is captured
    // comes from xprop.
    std::ofstream(script) << "'" << kGridiron << "' --frames 1200 --data-dir '" << dir.path()
                          << "' >/dev/null 2>&1 & pid=$!\n"
                             "for i in $(seq 200); do\n"
                             "  xprop -name 'Gridiron Playbook' WM_CLASS 2>/dev/null && break; sleep 0.05\n"
                             "done\n"
                             "kill $pid; wait $pid\n";
    std::string output;
    // The result is ignored on purpose: the script ends with the status of a game that was stopped
    // by a signal, and the printed WM_CLASS decides the test. The -a option picks a free display
    // number, so parallel runs do not collide.
    shell("SDL_AUDIODRIVER=dummy xvfb-run -a sh '" + script + "'", &output);
    const std::string wmClass = desktopEntry("StartupWMClass");
    ASSERT_FALSE(wmClass.empty());
    // WM_CLASS holds two strings, the instance and the class. Both are expected to equal the
    // desktop entry's value, which is how a desktop matches a window to its launcher and icon.
    EXPECT_NE(output.find("WM_CLASS(STRING) = \"" + wmClass + "\", \"" + wmClass + "\""), std::string::npos)
        << output;
}

TEST(GridironExecutable, TheSameSeedAndReplayGiveTheSameFilesAndLastScreenshot) {
    TempDir dir;
    const std::string replay = dir.path() + "/kicks.replay";
    // There is no --frames in these runs, so the replay is what bounds them. The two holds differ,
    // 0.7 and 0.5 seconds.
    std::ofstream(replay) << "# two kicks and a pause\n"
                             "0.5 down 0 270 480\n1.2 up 0 270 480\n"
                             "4.0 down 0 270 480\n4.5 up 0 270 480\n"
                             "5.0 background\n5.5 foreground\n";
    // Each run gets its own data folder, so the second starts from nothing like the first instead
    // of continuing from its saves.
    auto play = [&](const std::string& name) {
        const std::string folder = dir.path() + "/" + name;
        Outcome r = run("--headless --seed 11 --replay '" + replay + "' --data-dir '" + folder +
                        "' --screenshot '" + folder + "/last.png'");
        EXPECT_EQ(r.status, 0) << r.output;
        auto read = [&](const std::string& file) {
            std::ifstream in(folder + "/" + file, std::ios::binary);
            // A file that does not exist reads as an empty string, and two missing files would
            // compare equal. That is why the save and the picture are checked for content before
            // the comparison.
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        return std::vector<std::string>{read("gridiron_playbook_store1.crg"), read("kv_bucket.crg"),
                                        read("last.png")};
    };
    const auto first = play("a");
    const auto second = play("b");
    ASSERT_FALSE(first[0].empty());
    ASSERT_FALSE(first[2].empty());
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(first[1], second[1]);
    EXPECT_EQ(first[2], second[2]);
}

TEST(GridironExecutable, AWindowedRunPlaysInRealTimeAndExitsSaved) {
    TempDir dir;
    const std::string shot = dir.path() + "/window.png";
    // The dummy SDL drivers let the windowed path run on a machine without a screen or sound;
    // leaving out --headless is what makes this differ from the earlier screenshot test.
    Outcome r = run("--frames 30 --data-dir '" + dir.path() + "' --screenshot '" + shot + "'",
                    "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::is_regular_file(dir.path() + "/gridiron_playbook_store1.crg"));
    EXPECT_GT(support::coloursIn(shot), 20u);
}

TEST(GridironExecutable, EndedByThePlayerItStillWritesTheLastFrame) {
    // No --frames: only the player ends these runs (Ctrl-C here; closing the window is the same quit).
    for (const bool headless : {true, false}) {
        TempDir dir;
        const std::string shot = dir.path() + "/last.png";
        // run() waits for the game to end and never learns its process id, so a run that has to be
        // interrupted is started by hand.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const std::string out = dir.path() + "/out.txt";
            // stdout goes to a file the parent can read afterwards. The child leaves by _exit when
            // something fails, so it does not run the test program's exit handlers or flush its
            // copied buffers; 126 and 127 then show up as a failed status below.
            if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen("/dev/null", "w", stderr))
                _exit(126);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // execl keeps the process id, so pid is the game itself, with no shell between it and
            // the signal. Its argument list ends at the first null pointer, so the windowed run
            // needs a harmless option in the place of --headless.
            execl(kGridiron.c_str(), "gridiron", "--data-dir", dir.path().c_str(), "--screenshot",
                  shot.c_str(), headless ? "--headless" : "--seed=1", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The launch has run once the game data is seeded.
        const std::string save = dir.path() + "/gridiron_playbook_store1.crg";
        // Waits up to 3000 times 10 ms, about 30 seconds, and stops as soon as the save appears. A
        // signal sent earlier could arrive before the game is ready to handle it.
        for (int i = 0; i < 3000 && !fs::exists(save); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(fs::exists(save)) << headless;
        kill(pid, SIGINT);
        int raw = 0;
        ASSERT_EQ(waitpid(pid, &raw, 0), pid);
        // A process killed by SIGINT fails WIFEXITED, so passing means the game took the signal as
        // a request to quit and left in its own time with status 0.
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << headless;
        EXPECT_GT(support::coloursIn(shot), 20u) << headless;
        // A headless run with no end says once how it stops and where its picture goes.
        std::ifstream in(dir.path() + "/out.txt");
        const std::string said{std::istreambuf_iterator<char>(in), {}};
        const std::string line = "gridiron: running headless with no end";
        if (headless) {
            EXPECT_NE(said.find(line), std::string::npos) << said;
            // The first and the last occurrence being at the same place means that the line was
            // printed exactly once.
            EXPECT_EQ(said.find(line), said.rfind(line)) << said;
            EXPECT_NE(said.find("Ctrl-C or 'kill " + std::to_string(pid) + "'"), std::string::npos) << said;
            EXPECT_NE(said.find("the last frame goes to " + shot), std::string::npos) << said;
        } else {
            EXPECT_EQ(said.find(line), std::string::npos) << said;
        }
    }
}

TEST(GridironExecutable, FailedWritesAreSaidOnceAndTheRunExitsWithStatusOne) {
    TempDir dir;
    const std::string data = dir.path() + "/saves";
    const std::string notAFolder = dir.path() + "/file";
    // A regular file stands where the screenshot's folder would have to be, so no folder can be
    // made there. Unlike a permission, this stops root as well.
    std::ofstream(notAFolder) << "x";
    struct Case {
        std::string args;
        const char* says;  // once, or nothing for a run whose writes all land
    };
    const Case cases[] = {
        {"--screenshot '" + notAFolder + "/last.png' --screenshot-every 5", "cannot write the screenshot"},
        // A full disk: the PNG writer itself notices nothing.
        {"--screenshot /dev/full", "cannot write the screenshot /dev/full"},
        {"--record /dev/full", "cannot write the record file /dev/full"},
        {"--screenshot '" + dir.path() + "/fine.png' --record '" + dir.path() + "/fine.replay'", ""},
    };
    for (const auto& c : cases) {
        Outcome r = run("--headless --frames 20 --data-dir '" + data + "' " + c.args);
        EXPECT_EQ(r.status, c.says[0] ? 1 : 0) << c.args << "\n" << r.output;
        if (c.says[0]) {
            EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
            // With 20 frames and a picture every 5, the first case asks for several pictures that
            // cannot be written, yet the closing message must appear a single time.
            EXPECT_EQ(r.output.find("gridiron: cannot write"), r.output.rfind("gridiron: cannot write"))
                << r.output;
            EXPECT_EQ(r.output.find("Screenshot written"), std::string::npos) << r.output;
        } else {
            EXPECT_EQ(r.output.find("cannot write"), std::string::npos) << r.output;
        }
    }
}

TEST(GridironExecutable, ARunWhoseSavesAllFailInAReadOnlyFolderExitsWithStatusOne) {
    TempDir dir;
    const std::string data = dir.path() + "/saves";
    fs::create_directories(data);
    // The owner may write anywhere when the owner is root: then the game runs as nobody.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    // The data folder can be entered and listed but nothing can be created in it. Its parent is
    // opened to others because mkdtemp makes folders that only their owner may enter, and user
    // nobody has to get through it.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    std::string as;
    if (geteuid() == 0) {
        as = "setpriv --reuid=65534 --regid=65534 --clear-groups";
        // One probe covers two needs: it fails when setpriv is absent or not permitted, and also
        // when nobody cannot reach or execute the binary, as with a build under a private home
        // folder.
        if (std::system((as + " test -x '" + kGridiron + "' 2>/dev/null").c_str()) != 0) {
            GTEST_SKIP() << "needs setpriv and a build that user nobody may run";
        }
    }
    // run() puts its second argument in front of the command, so the setpriv prefix goes there
    // just as a variable assignment would; for an ordinary user it adds nothing.
    Outcome r = run("--headless --frames 20 --data-dir '" + data + "'", as);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("Data write failed"), std::string::npos) << r.output;
    const std::string saves = "gridiron: cannot write the saves";
    EXPECT_NE(r.output.find(saves), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(saves), r.output.rfind(saves)) << r.output;
    EXPECT_NE(r.output.find("gridiron: cannot write analytics.jsonl"), std::string::npos) << r.output;
}

TEST(GridironExecutable, ADemoRemovesItsFolderUnlessAskedToKeepIt) {
    for (const bool keep : {false, true}) {
        TempDir tmp;
        // TMPDIR moves the demo's folder into this round's own temporary folder, so the test can
        // find it and a kept one is still cleaned up at the end of the round.
        Outcome r = run(std::string("--headless --demo --frames 120") + (keep ? " --keep-demo" : ""),
                        "TMPDIR='" + tmp.path() + "'");
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string folder = tmp.path() + "/gridiron-demo-";
        const size_t at = r.output.find("demo screenshots go to " + folder);
        ASSERT_NE(at, std::string::npos) << r.output;
        // 23 is the length of "demo screenshots go to ", and the path runs from there to the next
        // comma. It is expected to end in a slash, since the picture's name is appended to it
        // directly below.
        const std::string path = r.output.substr(at + 23, r.output.find(',', at) - at - 23);
        // Frame 60 lies well within the 120 frames of the run. Checking a picture as well as the
        // folder shows that a kept demo holds its pictures and is not just an empty folder.
        EXPECT_EQ(fs::exists(path + "demo-000060.png"), keep) << path;
        EXPECT_EQ(fs::exists(path), keep) << path;
        EXPECT_NE(r.output.find(keep ? "is kept" : "is removed"), std::string::npos) << r.output;
    }
}
