// ./play itself, in a copy of the checkout whose build and game are stand-ins: what it runs, when.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

void writeScript(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

class PlayCopy {
  public:
    PlayCopy() {
        std::string t = (fs::temp_directory_path() / "gp_play_XXXXXX").string();
        root_ = mkdtemp(t.data()) ? t : "";
        fs::copy_file(std::string(GP_SOURCE_DIR) + "/play", root_ / "play");
        writeScript(root_ / "scripts/install-deps", "exit 0\n");
        writeScript(root_ / "bin/cmake", "exit 0\n");
        // The game writes down each command line; a windowed run ends with the status it is told.
        writeScript(root_ / "build/host/gridiron",
                    "echo \"$*\" >> \"$(dirname \"$0\")/calls\"\n"
                    "case \" $* \" in *\" --headless \"*|*\" --help \"*) exit 0 ;; esac\n"
                    "exit \"${FAKE_WINDOW_STATUS:-0}\"\n");
    }
    ~PlayCopy() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    struct Result {
        int status = -1;
        std::string output;
        std::string calls;
    };
    Result run(const std::string& environment, const std::string& args) {
        Result r;
        const std::string command = "env " + environment + " PATH='" + (root_ / "bin").string() +
                                    "':\"$PATH\" '" + (root_ / "play").string() + "' " + args + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return r;
        char buffer[1024];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
        const int raw = pclose(pipe);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(root_ / "build/host/calls");
        std::stringstream s;
        s << in.rdbuf();
        r.calls = s.str();
        fs::remove(root_ / "build/host/calls");
        return r;
    }

  private:
    fs::path root_;
};

}  // namespace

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
