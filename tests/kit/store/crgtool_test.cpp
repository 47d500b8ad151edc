// The save-file tool, run as a player's support request would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "kit/store/encryption.h"
#include "store_locks.h"
#include "store_test_util.h"
#include "support/stage.h"

namespace {

// What one run left behind: the exit code, or -1 when the command did not end normally, and the
// captured output.
struct Result {
    int status;
    std::string out;
};

class CrgTool : public ::testing::Test {
  protected:
    // The tool is a separate executable that these tests start but do not build. Skipping in SetUp
    // keeps the test body from running, so a missing binary does not show up as a string of failed
    // expectations.
    void SetUp() override {
        tool = std::string(GP_BINARY_DIR) + "/tools/crgtool";
        if (!storetest::exists(tool)) GTEST_SKIP() << "build the crgtool target first";
    }
    // Runs crgtool with args (already quoted); stdout only, or with stderr after it.
    Result run(const std::string& args, bool withErrors = false) const {
        // Discarding stderr by default lets a test compare out byte for byte with a document. The
        // redirect comes last, so args may carry a stdin redirect of its own.
        const std::string redirect = withErrors ? " 2>&1" : " 2>/dev/null";
        FILE* pipe = ::popen((tool + " " + args + redirect).c_str(), "r");
        Result r{-1, ""};
        char buffer[4096];
        // Reading to the end before pclose drains the pipe, so a tool with much to print cannot
        // block on a full one. Appending by count keeps zero bytes in the output.
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
        // pclose gives a wait status, not an exit code; WEXITSTATUS means something only when
        // WIFEXITED holds.
        const int status = ::pclose(pipe);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    std::string file(const std::string& name) const { return stage.writablePath() + name; }

    Stage stage;
    std::string tool;
};

TEST_F(CrgTool, DecryptsAndChecksTheSavesOfBothStores) {
    // Two top-level members, coins and items, which is the count that check reports below; the
    // nested balls is not counted.
    const std::string game = R"({"coins":5,"items":{"balls":[]}})";
    storetest::writeFile(file("game.crg"), vrk::encryption::encrypt(vrk::settings::kGameDataLock, game));
    storetest::writeFile(file("kv.crg"), vrk::encryption::encrypt(vrk::settings::kUserDataLock, "{}"));

    EXPECT_EQ(run("decrypt " + file("game.crg")).out, game);
    EXPECT_EQ(run("decrypt --store game " + file("game.crg")).status, 0);
    EXPECT_EQ(run("decrypt --store kv " + file("kv.crg")).out, "{}");
    EXPECT_EQ(run("decrypt --lock kickoff " + file("game.crg")).status, 1);

    const Result check = run("check " + file("game.crg"));
    EXPECT_EQ(check.status, 0);
    EXPECT_NE(check.out.find("ok, 2 members"), std::string::npos);
    EXPECT_NE(check.out.find("coins (integer): 5"), std::string::npos);
    // Without --store kv this file is refused, so the name kv.crg alone does not select the
    // key-value lock.
    EXPECT_EQ(run("check " + file("kv.crg")).status, 1);
}

TEST_F(CrgTool, EncryptProducesWhatTheGameReads) {
    storetest::writeFile(file("plain.json"), R"({"score_bonus_best":3})");
    const Result r = run("encrypt --store kv " + file("plain.json"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(vrk::encryption::decrypt(vrk::settings::kUserDataLock, r.out), R"({"score_bonus_best":3})");
    // The shell started by popen feeds the file to stdin, which "-" stands for. With no file name
    // and no --store the game lock is used, and the exact match shows that nothing, not even a
    // newline, is added to the cipher text.
    EXPECT_EQ(run("encrypt - < " + file("plain.json")).out,
              vrk::encryption::encrypt(vrk::settings::kGameDataLock, R"({"score_bonus_best":3})"));
}

TEST_F(CrgTool, BadInputAndBadUsageExitNonZero) {
    storetest::writeFile(file("notjson.txt"), "{broken");
    // Neither token is a hexadecimal number. The cipher itself reads such tokens as zero and
    // carries on, so the refusal has to come from the tool.
    storetest::writeFile(file("garbage.crg"), "zz qq");
    struct Case {
        std::string args;
        int status;
    };
    // Status 2 means the command line was wrong: no command, an unknown one, no file, an unknown
    // store, or --lock together with --store. Status 1 means the command was understood but its
    // input could not be used.
    const Case cases[] = {
        {"", 2},
        {"frobnicate x", 2},
        {"decrypt", 2},
        {"decrypt --store other " + file("garbage.crg"), 2},
        {"decrypt --lock a --store kv " + file("garbage.crg"), 2},
        {"decrypt " + file("missing.crg"), 1},
        {"decrypt " + file("garbage.crg"), 1},
        {"check " + file("garbage.crg"), 1},
        {"encrypt " + file("notjson.txt"), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.args).status, c.status) << c.args;
}

TEST_F(CrgTool, TheStoreFollowsTheFileNameAndTheOtherLockIsNamed) {
    const std::string best = R"({"score_bonus_best":7})";
    // The three files hold the same cipher text, so a difference in the results comes from the
    // name alone.
    storetest::writeFile(file("kv_bucket.crg"), vrk::encryption::encrypt(vrk::settings::kUserDataLock, best));
    storetest::writeFile(file("kv_bucket.crg.corrupt"),
                         vrk::encryption::encrypt(vrk::settings::kUserDataLock, best));
    storetest::writeFile(file("copy.crg"), vrk::encryption::encrypt(vrk::settings::kUserDataLock, best));

    const Result named = run("decrypt " + file("kv_bucket.crg"), true);
    EXPECT_EQ(named.status, 0);
    EXPECT_NE(named.out.find("the key-value save (from the file's name)"), std::string::npos) << named.out;
    EXPECT_NE(named.out.find(best), std::string::npos);
    // The name still selects the key-value lock with .corrupt after it.
    EXPECT_EQ(run("decrypt " + file("kv_bucket.crg.corrupt")).out, best);

    // A key-value save under another name: no garbage, and the lock that reads it.
    EXPECT_EQ(run("decrypt " + file("copy.crg")).out, "");
    // The run above kept only stdout and got nothing; this one adds stderr, where decrypt puts its
    // hint. For check, further down, the hint is on stdout.
    const Result wrong = run("decrypt " + file("copy.crg"), true);
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.out.find("it deciphers with the kv lock: try --store kv"), std::string::npos)
        << wrong.out;
    EXPECT_NE(run("check " + file("copy.crg")).out.find("try --store kv"), std::string::npos);
}

TEST_F(CrgTool, ValuesTheGameWouldMisreadAreWarnedAboutAndNotEncryptedUnlessForced) {
    // Each value breaks one expectation: sounds is a number, coins a string, score_best negative,
    // score_bonus fractional, and index_ball is 3 while balls has one entry.
    const std::string odd =
        R"({"sounds":1,"coins":"lots","score_best":-50,"score_bonus":1.5,)"
        R"("items":{"balls":[{"locked":false}],"clothes":[{"locked":false,"name":"teal"}],"index_ball":3}})";
    storetest::writeFile(file("odd.json"), odd);
    storetest::writeFile(file("odd.crg"), vrk::encryption::encrypt(vrk::settings::kGameDataLock, odd));

    const Result refused = run("encrypt " + file("odd.json"), true);
    EXPECT_EQ(refused.status, 1);
    // The colon after each name makes the match exact: "score_bonus:" would not be found in a
    // warning about score_bonus_best.
    for (const char* member : {"sounds:", "coins:", "score_best:", "score_bonus:", "items.index_ball:"}) {
        EXPECT_NE(refused.out.find(std::string("warning: ") + member), std::string::npos)
            << member << refused.out;
    }
    const Result forced = run("encrypt --force " + file("odd.json"));
    EXPECT_EQ(forced.status, 0);
    // Forcing repairs nothing; the odd values come back unchanged.
    EXPECT_EQ(vrk::encryption::decrypt(vrk::settings::kGameDataLock, forced.out), odd);

    const Result check = run("check " + file("odd.crg"));
    // Warnings do not change the exit status of check, while the same values make encrypt refuse.
    EXPECT_EQ(check.status, 0);
    EXPECT_NE(check.out.find("warning: coins: a string (\"lots\"), not an integer; the game reads it as 0"),
              std::string::npos)
        << check.out;

    // The shipped default document is clean.
    const Result defaults = run("encrypt " + std::string(GP_PACKAGE_DIR) + "/files/config.json", true);
    // stderr is captured here too, so a warning on either stream would be found.
    EXPECT_EQ(defaults.status, 0);
    EXPECT_EQ(defaults.out.find("warning"), std::string::npos) << defaults.out;
}

}  // namespace
