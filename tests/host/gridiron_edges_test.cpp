// The built executable against bad input, a second instance, files it may not open, full disks and a
// collector that never answers. Every run is bounded: a fixed number of frames or a replay.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "host/gridiron_run.h"
#include "kit/store/encryption.h"
#include "store_locks.h"
#include "support/file_permissions.h"
#include "support/loopback_server.h"

namespace fs = std::filesystem;

using gridiron_run::kGridiron;
using gridiron_run::Outcome;
using gridiron_run::run;
using gridiron_run::TempDir;

namespace {

const char kSave[] = "gridiron_playbook_store1.crg";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t count(const std::string& text, const std::string& fragment) {
    size_t n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

// Starts the game with its output in a file; prepare runs in the child first.
pid_t start(const std::vector<std::string>& args, const std::string& output, void (*prepare)() = nullptr) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (prepare) prepare();
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) _exit(126);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    std::vector<char*> argv{const_cast<char*>("gridiron")};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(kGridiron.c_str(), argv.data());
    _exit(127);
}

int waitFor(pid_t pid) {
    int raw = 0;
    if (waitpid(pid, &raw, 0) != pid) return -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Quick kicks that miss, one a second: each miss is an analytics event.
std::string missingKicks(double seconds) {
    std::string text;
    for (double t = 0.5; t < seconds; t += 1.0) {
        text += std::to_string(t) + " down 0 270 480\n" + std::to_string(t + 0.05) + " up 0 270 480\n";
    }
    return text;
}

}  // namespace

TEST(GridironAtTheEdges, AFileThatIsNotAReplayIsOneLineAndStatusTwo) {
    TempDir dir;
    std::ofstream(dir.path() + "/far.replay") << "0 key 6\n1e300 down 0 1 1\n";
    std::ofstream(dir.path() + "/binary.replay") << std::string(
                                                        "\x7f"
                                                        "ELF\x02\x01\x01\0\0\0\n",
                                                        11)
                                                 << std::string(2000, '\x90');
    struct Case {
        std::string replay;
        std::string message;
    };
    const Case cases[] = {
        {dir.path(), "is a folder, not a replay file"},
        {"/dev/zero", "line 1: longer than 1024 characters"},
        {dir.path() + "/far.replay", "line 2: expected a time in seconds from 0 to 10000000"},
        {dir.path() + "/binary.replay", "line 2: longer than 1024 characters"},
    };
    for (const auto& c : cases) {
        Outcome r = run("--headless --replay '" + c.replay + "' --data-dir '" + dir.path() + "/data'");
        EXPECT_EQ(r.status, 2) << c.replay << "\n" << r.output;
        EXPECT_EQ(r.output.rfind("gridiron: " + c.replay + ": ", 0), 0u) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_LT(r.output.size(), 300u) << c.replay;
    }
}

// A second game on the same data folder would overwrite the first one's progress with its own.
TEST(GridironAtTheEdges, OneGamePerDataFolderAndTheLockDiesWithItsOwner) {
    TempDir dir;
    const std::string data = dir.path() + "/data";
    // Headless with no end: it runs until it is stopped.
    const pid_t first = start({"--headless", "--data-dir", data}, dir.path() + "/first.txt");
    ASSERT_GT(first, 0);
    for (int i = 0; i < 3000 && !fs::exists(data + "/" + kSave); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(data + "/" + kSave));

    Outcome second = run("--headless --frames 2 --data-dir '" + data + "'");
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("gridiron: another gridiron is already using the data folder " + data +
                                 "/; only one may run on a folder at a time"),
              std::string::npos)
        << second.output;

    // Killed outright: the operating system releases the lock.
    kill(first, SIGKILL);
    EXPECT_EQ(waitFor(first), -1);
    Outcome third = run("--headless --frames 2 --data-dir '" + data + "'");
    EXPECT_EQ(third.status, 0) << third.output;
}

// A valid save the game may not read is not a corrupt one: left where it is, unchanged, while the
// game plays on the defaults. Root reads everything, so this game runs without that right.
TEST(GridironAtTheEdges, ASaveThatCannotBeOpenedIsLeftAsItIs) {
    TempDir dir;
    const std::string data = dir.path() + "/data";
    fs::create_directories(data);
    const std::string save = data + "/" + kSave;
    const std::string valid = vrk::encryption::encrypt(vrk::settings::kGameDataLock, R"({"coins":250})");
    std::ofstream(save, std::ios::binary) << valid;
    ASSERT_EQ(chmod(save.c_str(), 0), 0);
    const pid_t game =
        start({"--headless", "--frames", "30", "--data-dir", data}, dir.path() + "/out.txt", [] {
            if (!testsupport::obeyFilePermissions()) _exit(125);
        });
    ASSERT_NE(waitFor(game), 125) << "could not give up reading every file";
    const std::string output = readFile(dir.path() + "/out.txt");
    chmod(save.c_str(), 0600);
    EXPECT_EQ(readFile(save), valid) << output;
    EXPECT_FALSE(fs::exists(save + ".corrupt"));
    EXPECT_EQ(count(output,
                    "DATA USER :: Read failed for file gridiron_playbook_store1.crg (open: Permission "
                    "denied). The file is left as it is and this run saves nothing to it."),
              1u)
        << output;
}

// A full disk (here /dev/full, whose every write fails for want of space) is said by each writer,
// once, and a screenshot that did not reach the disk is never announced as written.
TEST(GridironAtTheEdges, AFullDiskIsSaidOnceByEachWriterAndNeverTakenForSuccess) {
    TempDir dir;
    const std::string data = dir.path() + "/data";
    fs::create_directories(data);
    fs::create_symlink("/dev/full", data + "/analytics.jsonl");
    Outcome r =
        run("--headless --frames 30 --seed 2 --screenshot /dev/full --record /dev/full "
            "--data-dir '" +
            data + "'");
    EXPECT_EQ(r.output.find("Screenshot written"), std::string::npos) << r.output;
    EXPECT_EQ(count(r.output, "Saving the frame failed for /dev/full: write: No space left on device"), 1u)
        << r.output;
    EXPECT_EQ(count(r.output, "HOST :: Record write failed for file /dev/full (No space left on device)"), 1u)
        << r.output;
    EXPECT_EQ(count(r.output, "ANALYTICS :: Append failed for file"), 1u) << r.output;
    EXPECT_NE(r.output.find("analytics.jsonl (write: No space left on device)"), std::string::npos)
        << r.output;
    struct stat info {};
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << "a device is never removed";
}

// A collector that accepts and never answers holds at most a few connections; the events past
// them are not forwarded (one line says so), but every one of them still reaches analytics.jsonl,
// and every save still succeeds, under a small limit of open files.
TEST(GridironAtTheEdges, ASilentCollectorStarvesNeitherTheSavesNorTheEventFile) {
    TempDir dir;
    kit_test::LoopbackServer collector([](const std::string&) {
        kit_test::LoopbackServer::Reply reply;
        reply.never = true;
        return reply;
    });
    const std::string data = dir.path() + "/data";
    std::ofstream(dir.path() + "/kicks.replay") << missingKicks(400);
    Outcome r =
        run("--headless --seed 4 --replay '" + dir.path() + "/kicks.replay' --data-dir '" + data + "'",
            "ulimit -n 40; GRIDIRON_ANALYTICS_URL='" + collector.address() + "/events'");
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 2000);
    const size_t events = count(r.output, "ANALYTICS :: Event ");
    EXPECT_GT(events, 150u);
    const std::string lines = readFile(data + "/analytics.jsonl");
    EXPECT_EQ(size_t(std::count(lines.begin(), lines.end(), '\n')), events);
    EXPECT_EQ(r.output.find("Too many open files"), std::string::npos);
    EXPECT_EQ(r.output.find("Data write failed"), std::string::npos);
    EXPECT_EQ(count(r.output, "ANALYTICS :: Forwarding behind for collector"), 1u);
    EXPECT_LE(collector.connections(), 8);
}

TEST(GridironAtTheEdges, AFailedForwardSaysWhy) {
    TempDir dir;
    Outcome r = run("--headless --frames 20 --data-dir '" + dir.path() + "'",
                    "GRIDIRON_ANALYTICS_URL='" + kit_test::LoopbackServer::refusedAddress() + "/events'");
    EXPECT_EQ(r.status, 0) << r.output;
    const size_t at = r.output.find("ANALYTICS :: Forward failed for event START_GAME/START (");
    ASSERT_NE(at, std::string::npos) << r.output;
    const std::string line = r.output.substr(at, r.output.find('\n', at) - at);
    EXPECT_NE(line.find("onnect"), std::string::npos) << line;
    EXPECT_EQ(line.find("status 0"), std::string::npos) << line;
}

// An installed game whose own package is damaged says so; it does not quietly use another one.
TEST(GridironAtTheEdges, AnIncompleteInstalledPackageIsSaidAndNotStoodInFor) {
    TempDir prefix;
    fs::create_directories(prefix.path() + "/bin");
    fs::create_directories(prefix.path() + "/share/gridiron-playbook/package/files");
    const std::string binary = prefix.path() + "/bin/gridiron";
    std::error_code ec;
    fs::create_hard_link(kGridiron, binary, ec);
    if (ec) fs::copy_file(kGridiron, binary);
    const std::string command =
        "'" + binary + "' --headless --frames 2 --data-dir '" + prefix.path() + "/data' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int raw = pclose(pipe);
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << output;
    EXPECT_NE(output.find("share/gridiron-playbook/package is incomplete (no files/config.json)"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("HOST :: Package"), std::string::npos) << output;
}
