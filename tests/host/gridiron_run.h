// Running the built gridiron executable from tests, as a player would: its exit status and output,
// and temporary folders for its saves and pictures.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace gridiron_run {

inline const std::string kGridiron = std::string(GP_BINARY_DIR) + "/host/gridiron";

struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// environment is a prefix for the shell ("SDL_VIDEODRIVER=dummy", "env -u DISPLAY", "ulimit -n 32;").
inline Outcome run(const std::string& arguments, const std::string& environment = "") {
    Outcome r;
    const std::string command = environment + " '" + kGridiron + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
    int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class TempDir {
  public:
    TempDir() {
        std::string t = (std::filesystem::temp_directory_path() / "gp_host_XXXXXX").string();
        path_ = mkdtemp(t.data()) ? t : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace gridiron_run
