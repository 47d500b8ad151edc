// ./play in a copy of the checkout whose cmake, dependency installer and game are stand-ins that
// write down how they were called: what ./play runs, and when.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace play_copy {

namespace fs = std::filesystem;

// The parent folders are made first because std::ofstream creates a file but not its folders. The
// stream is a temporary, so the file is flushed and closed at the end of that statement, before it
// is made executable and run.
inline void writeScript(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

class PlayCopy {
  public:
    PlayCopy() {
        std::string t = (fs::temp_directory_path() / "gp_play_XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs a writable string, and t then holds
        // the real folder name.
        root_ = mkdtemp(t.data()) ? t : "";
        fs::copy_file(std::string(GP_SOURCE_DIR) + "/play", root_ / "play");
        writeScript(root_ / "scripts/install-deps", "exit 0\n");
        writeScript(root_ / "bin/cmake", "echo \"$*\" >> \"$(dirname \"$0\")/cmake-calls\"\n");
        // A windowed run ends with the status it is told.
        writeScript(root_ / "build/host/gridiron",
                    "echo \"$*\" >> \"$(dirname \"$0\")/calls\"\n"
                    "case \" $* \" in *\" --headless \"*|*\" --help \"*) exit 0 ;; esac\n"
                    "exit \"${FAKE_WINDOW_STATUS:-0}\"\n");
    }
    ~PlayCopy() {
        // The overload taking an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    struct Result {
        int status = -1;
        std::string output;
        std::string calls;       // the game's command lines, one a line
        std::string cmakeCalls;  // cmake's
    };
    // Both arguments are pasted in unquoted so that the shell splits them: environment can hold
    // options of env, such as "-u DISPLAY", as well as assignments.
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
        // A process ended by a signal has no exit status and is reported as -1, like a pipe that
        // could not be opened.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.calls = take(root_ / "build/host/calls");
        r.cmakeCalls = take(root_ / "bin/cmake-calls");
        return r;
    }

  private:
    // Reads a call log and deletes it, so the next run on the same copy starts from an empty log.
    // A log that was never written gives an empty string, which means no calls.
    static std::string take(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        in.close();
        std::error_code ec;
        fs::remove(file, ec);
        return s.str();
    }

    fs::path root_;
};

}  // namespace play_copy
