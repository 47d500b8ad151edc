#include "kit/store/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "kit/store/json.h"
#include "store_test_util.h"
#include "support/stage.h"

using storetest::exists;
using storetest::readFile;
using storetest::writeFile;

namespace {

class AtomicFile : public ::testing::Test {
  protected:
    Stage stage;
    std::string path(const std::string& name) const { return stage.writablePath() + name; }
};

bool isLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

// A save kept elsewhere behind a link (a synced folder, say) is written where the link leads; the
// link stays a link. A link to something that is not a file is refused, never replaced.
TEST_F(AtomicFile, ALinkIsWrittenThroughToItsTarget) {
    ::mkdir(path("elsewhere").c_str(), 0755);
    struct Case {
        const char* link;
        std::string target;  // as written in the link
        std::string lands;   // where the data ends up
    };
    const Case cases[] = {
        {"absolute.crg", path("elsewhere/a.crg"), path("elsewhere/a.crg")},
        {"relative.crg", "elsewhere/r.crg", path("elsewhere/r.crg")},
        {"chain.crg", "absolute.crg", path("elsewhere/a.crg")},
        {"dangling.crg", "elsewhere/new.crg", path("elsewhere/new.crg")},  // created there
    };
    writeFile(path("elsewhere/a.crg"), "old");
    writeFile(path("elsewhere/r.crg"), "old");
    for (const auto& c : cases) {
        ASSERT_EQ(::symlink(c.target.c_str(), path(c.link).c_str()), 0) << c.link;
        std::string error;
        ASSERT_TRUE(vrk::writeFileAtomically(path(c.link), std::string("via ") + c.link, true, &error))
            << error;
        EXPECT_TRUE(isLink(path(c.link))) << c.link;
        EXPECT_EQ(readFile(c.lands), std::string("via ") + c.link) << c.link;
    }

    ASSERT_EQ(::symlink(path("elsewhere").c_str(), path("folder.crg").c_str()), 0);
    std::string error;
    EXPECT_FALSE(vrk::writeFileAtomically(path("folder.crg"), "x", true, &error));
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(isLink(path("folder.crg")));
    ASSERT_EQ(::symlink("loop.crg", path("loop.crg").c_str()), 0);
    EXPECT_FALSE(vrk::writeFileAtomically(path("loop.crg"), "x", true, &error));
    EXPECT_NE(error.find("too many levels"), std::string::npos) << error;
}

// Two processes saving the same file at once each write a temporary file of their own: every save
// succeeds and the file always holds one whole document of one of them.
TEST_F(AtomicFile, TwoProcessesSavingTheSameFileNeverFail) {
    const std::string file = path("shared.crg");
    pid_t children[2];
    for (int who = 0; who < 2; ++who) {
        children[who] = ::fork();
        ASSERT_GE(children[who], 0);
        if (children[who] == 0) {
            int failures = 0;
            const std::string mine(4000 + who * 3000, char('a' + who));
            for (int i = 0; i < 300; ++i) {
                if (!vrk::writeFileAtomically(file, mine, false, nullptr)) ++failures;
            }
            ::_exit(failures > 100 ? 100 : failures);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves failed";
    }
    const std::string last = readFile(file);
    EXPECT_TRUE(last == std::string(4000, 'a') || last == std::string(7000, 'b'));
}

// A save killed halfway leaves its temporary file; the next time the store opens, files of
// processes that are gone are removed and a live process's own is left alone.
TEST_F(AtomicFile, TemporariesOfProcessesThatAreGoneAreRemoved) {
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = path("save.crg.tmp." + std::to_string(gone));
    const std::string live = path("save.crg.tmp." + std::to_string(::getpid()));
    writeFile(dead, "half");
    writeFile(live, "mine");
    writeFile(path("save.crg.tmp.notapid"), "other");
    vrk::VRKJSON store;
    store.assembleRW("save.crg");
    EXPECT_FALSE(exists(dead));
    EXPECT_TRUE(exists(live));
    EXPECT_TRUE(exists(path("save.crg.tmp.notapid")));
}
