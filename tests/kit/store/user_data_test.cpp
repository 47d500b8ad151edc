#include "kit/store/user_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/store/encryption.h"
#include "store_locks.h"
#include "store_test_util.h"
#include "support/file_permissions.h"
#include "support/stage.h"

using storetest::exists;
using storetest::readFile;
using storetest::writeFile;

namespace {

// The test framework builds a new fixture for each test, so each one works with its own Stage.
class UserData : public ::testing::Test {
  protected:
    Stage stage;
    std::string file() const { return stage.writablePath() + "kv_bucket.crg"; }
    // What the file holds now, deciphered with the store's lock.
    std::string onDisk() const {
        return vrk::encryption::decrypt(vrk::settings::kUserDataLock, readFile(file()));
    }
};

TEST_F(UserData, FirstReadCreatesTheKeyAndARestartKeepsWrites) {
    {
        vrk::VRKUserData kv;
        // Construction alone has to write the file: no key has been read or set at this point.
        EXPECT_EQ(onDisk(), "{}");
        EXPECT_EQ(kv.getInt("score_bonus_best", 0), 0);
        // Reading an absent key is also a write: the default 0 is now a member of the file.
        EXPECT_EQ(onDisk(), R"({"score_bonus_best":0})");
        kv.setInt("score_bonus_best", 3);
    }
    // The first store went out of scope above, so the 3 has to come back through the file.
    vrk::VRKUserData restarted;
    EXPECT_EQ(restarted.getInt("score_bonus_best", 0), 3);
}

TEST_F(UserData, GettersFollowTheStoredType) {
    vrk::VRKUserData kv;
    kv.setInt("i", 1);
    kv.setInt("seven", 7);
    kv.setBool("t", true);
    kv.setDouble("d", 2.5);
    kv.setString("s", "text");

    struct Case {
        const char* key;
        bool asBool;
        int asInt;
        double asDouble;
        const char* asString;
    };
    // Wrong-typed members read as null does, and are left as they are.
    const Case cases[] = {
        {"i", false, 1, 1.0, ""},      // only JSON true is true
        {"seven", false, 7, 7.0, ""},  // any number reads as a double
        {"t", true, 0, 0.0, ""},      {"d", false, 0, 2.5, ""}, {"s", false, 0, 0.0, "text"},
    };
    // The defaults passed here (true, 9, 9.0, "default") differ from what a wrong-typed member
    // gives (false, 0, 0.0, ""). A getter that fell back to its default on a type mismatch would
    // therefore fail.
    for (const auto& c : cases) {
        EXPECT_EQ(kv.getBool(c.key, true), c.asBool) << c.key;
        EXPECT_EQ(kv.getInt(c.key, 9), c.asInt) << c.key;
        EXPECT_EQ(kv.getDouble(c.key, 9.0), c.asDouble) << c.key;
        EXPECT_EQ(kv.getString(c.key, "default"), c.asString) << c.key;
    }
    // Twenty reads, many of the wrong type, must leave both the values and their order as the
    // setters wrote them.
    EXPECT_EQ(onDisk(), R"({"i":1,"seven":7,"t":true,"d":2.5,"s":"text"})");

    // A setter changes the member's type in place.
    kv.setString("i", "now a string");
    EXPECT_EQ(kv.getString("i", ""), "now a string");
    EXPECT_EQ(onDisk(), R"({"i":"now a string","seven":7,"t":true,"d":2.5,"s":"text"})");
}

TEST_F(UserData, NumbersOfAnyWidthReadAsDoubles) {
    // Written by hand or by an older build: 64-bit and unsigned integers are still numbers.
    writeFile(file(), vrk::encryption::encrypt(vrk::settings::kUserDataLock,
                                               R"({"big":5000000000,"neg":-5000000000,"u":4000000000})"));
    // The store is built only after the file is in place, since it loads its content on
    // construction.
    vrk::VRKUserData kv;
    EXPECT_EQ(kv.getDouble("big", 0.0), 5e9);
    EXPECT_EQ(kv.getDouble("neg", 0.0), -5e9);
    // 4000000000 is above INT_MAX (2147483647) but fits 32 unsigned bits, while the other two
    // numbers need 64 bits.
    EXPECT_EQ(kv.getDouble("u", 0.0), 4e9);
    // Too wide for the 32-bit reader: read as null does, and left alone.
    EXPECT_EQ(kv.getInt("big", 1), 0);
    EXPECT_EQ(onDisk(), R"({"big":5000000000,"neg":-5000000000,"u":4000000000})");
}

TEST_F(UserData, AbsentKeysStoreTheirDefaults) {
    vrk::VRKUserData kv;
    EXPECT_TRUE(kv.getBool("b", true));
    EXPECT_EQ(kv.getDouble("d", 0.5), 0.5);
    EXPECT_EQ(kv.getString("s", "x"), "x");
    // Members appear in the order in which they were first read, as each read appended its
    // default.
    EXPECT_EQ(onDisk(), R"({"b":true,"d":0.5,"s":"x"})");
}

TEST_F(UserData, RemoveValueAlwaysRewritesTheFile) {
    vrk::VRKUserData kv;
    kv.setInt("a", 1);
    kv.removeValue("a");
    EXPECT_EQ(onDisk(), "{}");
    // With the file deleted, its return proves that removing an unknown key still saves; comparing
    // content alone could not tell a rewrite from no write.
    std::remove(file().c_str());
    kv.removeValue("never there");
    EXPECT_EQ(onDisk(), "{}");
}

TEST_F(UserData, ANewLockTakesEffectAtTheNextSave) {
    vrk::VRKUserData kv;
    kv.setVRKUserDataLock("kickoff");
    kv.setInt("a", 1);
    // The text deciphers with the new lock although the store was opened under the default one, so
    // setInt saved with the lock in force at that moment.
    EXPECT_EQ(vrk::encryption::decrypt("kickoff", readFile(file())), R"({"a":1})");
}

TEST_F(UserData, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string content;
    };
    // Three different stages of loading fail here: the wrong lock, text that was never enciphered,
    // and valid JSON whose root is an array and not an object.
    const Case cases[] = {
        {"another lock", vrk::encryption::encrypt("a", R"({"score_bonus_best":5})")},
        {"garbage", "zz zz zz"},
        {"not an object", vrk::encryption::encrypt(vrk::settings::kUserDataLock, "[1,2]")},
    };
    for (const auto& c : cases) {
        // Each round writes its bad content afresh, because the round before left a readable "{}"
        // behind.
        writeFile(file(), c.content);
        {
            // The inner scope ends this store before the next round replaces the file under it.
            vrk::VRKUserData kv;
            EXPECT_EQ(onDisk(), "{}") << c.name;
            // The copy must match byte for byte, and it replaces the .corrupt file left by the
            // round before.
            EXPECT_EQ(readFile(file() + ".corrupt"), c.content) << c.name;
            EXPECT_TRUE(stage.logContains(
                "VRK USER DATA :: Unreadable file kv_bucket.crg kept aside as kv_bucket.crg.corrupt."))
                << c.name;
        }
    }
}

// A <file>.corrupt that is a folder with something in it cannot be replaced: the unreadable file
// then stays exactly as it was for the whole run, the store plays on in memory, and one line says so.
TEST_F(UserData, UnreadableFileThatCannotBeKeptAsideIsNeverOverwritten) {
    const std::string unreadable =
        vrk::encryption::encrypt("someone_elses_lock", R"({"score_bonus_best":5})");
    writeFile(file(), unreadable);
    ASSERT_TRUE(storetest::blockKeepingAside(file()));
    {
        vrk::VRKUserData kv;
        EXPECT_EQ(kv.getInt("score_bonus_best", 0), 0);
        kv.setInt("score_bonus_best", 3);
        EXPECT_EQ(kv.getInt("score_bonus_best", 0), 3);
        kv.removeValue("score_bonus_best");
    }
    EXPECT_EQ(readFile(file()), unreadable);
    EXPECT_EQ(readFile(file() + ".corrupt/older.crg"), "kept");
    EXPECT_EQ(
        storetest::linesAbout(stage.log(), "kv_bucket.crg"),
        std::vector<std::string>{"VRK USER DATA :: Keeping aside failed for file kv_bucket.crg (Is a "
                                 "directory). The file is left as it is and this run saves nothing to it."});
}

// A file this process may not open is left exactly as it is (root reads anything: the check runs in
// a child that gave up overriding file permissions).
TEST_F(UserData, AFileThatCannotBeOpenedIsLeftAlone) {
    const std::string valid =
        vrk::encryption::encrypt(vrk::settings::kUserDataLock, R"({"score_bonus_best":5})");
    writeFile(file(), valid);
    ASSERT_EQ(::chmod(file().c_str(), 0), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!testsupport::obeyFilePermissions()) ::_exit(10);
        int failed = 0;
        {
            vrk::VRKUserData kv;
            if (kv.getInt("score_bonus_best", 0) != 0) failed |= 1;
            kv.setInt("score_bonus_best", 9);
        }
        if (storetest::linesAbout(stage.log(), "kv_bucket.crg") !=
            std::vector<std::string>{"VRK USER DATA :: Read failed for file kv_bucket.crg (open: Permission "
                                     "denied). The file is left as it is and this run saves nothing to it."})
            failed |= 2;
        ::_exit(failed);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    ::chmod(file().c_str(), 0600);
    EXPECT_EQ(readFile(file()), valid);
    EXPECT_FALSE(exists(file() + ".corrupt"));
}

// A save written by the game with the shipped lock: a build with another lock (or cipher) would set
// every player's record aside as unreadable.
TEST_F(UserData, ASaveMadeWithTheShippedLockStillReads) {
    const std::string shipped =
        readFile(std::string(GP_SOURCE_DIR) + "/tests/kit/store/fixtures/kv_bucket.crg");
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(vrk::encryption::decrypt(vrk::settings::kUserDataLock, shipped), R"({"score_bonus_best":8})");
    writeFile(file(), shipped);
    vrk::VRKUserData kv;
    EXPECT_EQ(kv.getInt("score_bonus_best", 0), 8);
    EXPECT_FALSE(exists(file() + ".corrupt"));
}

TEST_F(UserData, InstanceIsSharedUntilDestroyed) {
    auto a = vrk::VRKUserData::getInstance();
    EXPECT_EQ(a, vrk::VRKUserData::getInstance());
    a->setInt("k", 4);
    // The test gives up its own reference first, so that it does not keep the old object alive
    // past destroyInstance. The next getInstance then has to load the 4 from the file; a lost
    // value would read as the default 0.
    a.reset();
    vrk::VRKUserData::destroyInstance();
    EXPECT_EQ(vrk::VRKUserData::getInstance()->getInt("k", 0), 4);
    // Leaves no shared store behind that would outlast this test's stage.
    vrk::VRKUserData::destroyInstance();
}

}  // namespace
