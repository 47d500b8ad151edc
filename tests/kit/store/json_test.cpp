/*
 * Exercises the JSON store against real files in the stage's writable directory, checking results
 * through the files, the log and the count of write failures. A store is given its encryption
 * settings first, then assembleRW or assembleRO reads and parses the file, and after that the
 * document is edited in place and save writes it out. A failed parse or write must leave the
 * earlier document or file intact. The last test runs the saves in a child process and kills it to
 * check the same promise for an interrupted write.
 */
#include "kit/store/json.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/platform/file_utils.h"
#include "engine/platform/write_failures.h"
#include "kit/store/encryption.h"
#include "store_test_util.h"
#include "support/stage.h"

using storetest::exists;
using storetest::readFile;
using storetest::writeFile;

namespace {

TEST(JsonPrettify, GivesTheTwoReferenceLayouts) {
    std::string object = R"({"a":1,"b":[true]})";
    vrk::VRKJSON::prettify(object);
    EXPECT_EQ(object, "{\n    \"a\": 1,\n    \"b\": [\n        true\n    ]\n}");

    std::string empty = "{}";
    vrk::VRKJSON::prettify(empty);
    // An empty object still gets its opening and closing breaks, which leaves a line holding only
    // the indent.
    EXPECT_EQ(empty, "{\n    \n}");
}

TEST(JsonPrettify, LeavesStringContentAlone) {
    std::string text = R"({"k":"a{b}[c],d:e\"f,\\"})";
    vrk::VRKJSON::prettify(text);
    EXPECT_EQ(text, "{\n    \"k\": \"a{b}[c],d:e\\\"f,\\\\\"\n}");
}

class JsonStore : public ::testing::Test {
  protected:
    Stage stage;
    std::string path(const std::string& name) const { return stage.writablePath() + name; }
};

TEST_F(JsonStore, PlainStoreSavesPrettyTextAndEncipheredStoreSavesCipheredCompactText) {
    vrk::VRKJSON plain;
    // Set before assembleRW, because that call already reads the file and has to know whether to
    // decipher it.
    plain.setJSONEncrypted(false);
    plain.assembleRW("plain.json");
    // No file exists yet, so the store opens empty; it can still be filled and saved.
    EXPECT_TRUE(plain.getJSONEmpty());
    EXPECT_EQ(plain.getJSONResource(), path("plain.json"));
    plain.getJSONDocument().Parse(R"({"a":1,"b":[true]})");
    plain.save();
    EXPECT_EQ(readFile(path("plain.json")), "{\n    \"a\": 1,\n    \"b\": [\n        true\n    ]\n}");

    vrk::VRKJSON ciphered;
    ciphered.setJSONEncryptionLock("kickoff");
    ciphered.assembleRW("ciphered.crg");
    ciphered.getJSONDocument().Parse(R"({"a":1,"b":[true]})");
    ciphered.save();
    // The expected cipher text is made from the compact form, so an added space or line break
    // would change it.
    EXPECT_EQ(readFile(path("ciphered.crg")), vrk::encryption::encrypt("kickoff", R"({"a":1,"b":[true]})"));

    // The text overload writes a plain store's text exactly as given.
    plain.save("not even json");
    EXPECT_EQ(readFile(path("plain.json")), "not even json");
    EXPECT_TRUE(stage.logContains("VRK JSON :: Data write successful to file plain.json."));
}

TEST_F(JsonStore, AwkwardStringsSurviveSaveAndReload) {
    const std::string awkward = "a{b}[c],d:e\"f\\g\n{\"x\":[1,2]}";
    for (bool encrypted : {false, true}) {
        {
            // The inner scope ends the writing store before the second one opens the file, so the
            // string can only come from disk.
            vrk::VRKJSON store;
            store.setJSONEncrypted(encrypted);
            store.setJSONEncryptionLock("kickoff");
            store.assembleRW("awkward");
            auto& doc = store.getJSONDocument();
            // In the second round the file still holds the first round's plain text, which this
            // store tries to decipher. SetObject gives an empty object to build on whatever came
            // of that.
            doc.SetObject();
            doc.AddMember("s", rapidjson::Value(awkward.c_str(), doc.GetAllocator()), doc.GetAllocator());
            store.save();
        }
        vrk::VRKJSON reread;
        reread.setJSONEncrypted(encrypted);
        reread.setJSONEncryptionLock("kickoff");
        reread.assembleRW("awkward");
        ASSERT_FALSE(reread.getJSONEmpty()) << "encrypted " << encrypted;
        EXPECT_EQ(std::string(reread.getJSONDocument()["s"].GetString()), awkward);
    }
}

TEST_F(JsonStore, ParseReportsEachOutcomeAndKeepsTheDocumentOnFailure) {
    writeFile(path("good.json"), R"({"n":3})");
    writeFile(path("bad.json"), R"({"n":)");

    vrk::VRKJSON store;
    store.setJSONEncrypted(false);
    store.assembleRW("good.json");
    EXPECT_FALSE(store.getJSONEmpty());
    EXPECT_TRUE(stage.logContains(
        "VRK JSON :: Parse successful for file good.json. File opened in read write mode."));

    store.assembleRW("bad.json");
    EXPECT_TRUE(store.getJSONEmpty());
    EXPECT_TRUE(stage.logContains("VRK JSON :: Parse failed for file bad.json."));
    // After a failure the document still holds the values of good.json, so getJSONEmpty, not the
    // document, tells whether the last file was read.
    EXPECT_EQ(store.getJSONDocument()["n"].GetInt(), 3);

    store.assembleRW("missing.json");
    EXPECT_TRUE(store.getJSONEmpty());
    EXPECT_TRUE(stage.logContains("VRK JSON :: Parse failed for file missing.json."));

    // A hostile file nested far deeper than any save is refused rather than risking the stack.
    writeFile(path("deep.json"), std::string(100000, '[') + std::string(100000, ']'));
    // The brackets balance, so the text is valid JSON and only its depth can be the reason for the
    // refusal.
    store.assembleRW("deep.json");
    EXPECT_TRUE(store.getJSONEmpty());
}

TEST_F(JsonStore, ReadOnlyStoreIsNeverDecipheredAndRefusesWrites) {
    const std::string dir = path("assets/");
    eng::FileUtils::getInstance()->createDirectory(dir);
    // assembleRO is given a bare file name and finds it through the search path, and
    // getJSONResource returns that bare name. A read-write store reports the full writable path
    // instead.
    eng::FileUtils::getInstance()->addSearchPath(dir, true);
    writeFile(dir + "plain.json", R"({"n":1})");
    // Enciphered with the lock a new store starts with, so deciphering would succeed if a
    // read-only store tried it. The empty result below therefore shows that it does not try.
    writeFile(dir + "ciphered.json", vrk::encryption::encrypt(vrk::VRKJSON().getJSONEncryptionLock(), "{}"));

    vrk::VRKJSON ciphered;
    ciphered.assembleRO("ciphered.json");
    EXPECT_TRUE(ciphered.getJSONEmpty());

    vrk::VRKJSON store;
    store.assembleRO("plain.json");
    ASSERT_FALSE(store.getJSONEmpty());
    EXPECT_TRUE(store.getJSONReadOnly());
    EXPECT_EQ(store.getJSONResource(), "plain.json");
    EXPECT_TRUE(stage.logContains(
        "VRK JSON :: Parse successful for file plain.json. File opened in read only mode."));

    stage.clearLog();
    // The document in memory can still be changed; the refusal concerns writing it to disk.
    store.getJSONDocument()["n"].SetInt(2);
    store.save();
    store.save("{}");
    store.write("{}");
    EXPECT_EQ(readFile(dir + "plain.json"), R"({"n":1})");
    const std::string refusal = "VRK JSON :: File plain.json is opened in read only mode. Data write failed.";
    // One line for each of the two save overloads and one for write; clearing the log beforehand
    // keeps the parse messages out of the count.
    ASSERT_EQ(stage.log().size(), 3u);
    for (const auto& line : stage.log()) EXPECT_EQ(line, refusal);
}

TEST_F(JsonStore, FailedWriteKeepsTheOldFileAndSaysSo) {
    vrk::VRKJSON store;
    store.setJSONEncrypted(false);
    store.assembleRW("blocked.json");
    // A directory where this process's temporary file would go makes the write fail.
    const std::string temp = path("blocked.json.tmp." + std::to_string(::getpid()));
    // The name ends in this process's id because the atomic writer names its temporary file that
    // way. Opening a directory for writing fails, so the real file is not touched.
    eng::FileUtils::getInstance()->createDirectory(temp);
    // Written after assembleRW, so the store has not seen this text; it is only a marker that
    // shows whether the file was replaced.
    writeFile(path("blocked.json"), "old");
    store.getJSONDocument().SetObject();
    // Failures add up across stores, so the count starts from zero here and is cleared again at
    // the end for the tests that follow.
    eng::resetWriteFailures();
    EXPECT_FALSE(store.save());
    EXPECT_EQ(readFile(path("blocked.json")), "old");
    EXPECT_TRUE(
        stage.logContains("VRK JSON :: Data write failed for file blocked.json (open: Is a directory)."));
    EXPECT_FALSE(stage.logContains("VRK JSON :: Data write successful to file blocked.json."));
    // The host can ask whether anything failed to reach the disk.
    ASSERT_EQ(eng::getWriteFailureCount(), 1u);
    EXPECT_EQ(eng::getFirstWriteFailure()->path, path("blocked.json"));

    // A document the writer cannot express (NaN) is not written as a truncated file either.
    ::rmdir(temp.c_str());
    // With the blocking directory removed, the number is the only thing left that can fail: JSON
    // has no NaN and RapidJSON's writer refuses it by default. This failure is counted too, which
    // brings the total to two.
    store.getJSONDocument().AddMember("x", std::nan(""), store.getJSONDocument().GetAllocator());
    EXPECT_FALSE(store.save());
    EXPECT_EQ(readFile(path("blocked.json")), "old");
    EXPECT_EQ(eng::getWriteFailureCount(), 2u);
    eng::resetWriteFailures();
}

// A save killed at any moment must leave a file that deciphers to one whole document: the one before
// or the one being written. The documents alternate in length, so an in-place write that was cut
// short would leave a torn or truncated file.
TEST_F(JsonStore, SaveKilledAtAnyMomentLeavesACompleteDocument) {
    const std::string lock = "kickoff";
    std::string big(20000, 'x');
    for (int round = 0; round < 25; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            vrk::VRKJSON store;
            store.setJSONEncryptionLock(lock);
            store.assembleRW("killed.crg");
            // The loop has no exit, so the child cannot fall through into the test code it
            // inherited from the parent; only the kill ends it.
            for (int i = 0;; ++i) {
                auto& doc = store.getJSONDocument();
                doc.SetObject();
                doc.AddMember("round", i, doc.GetAllocator());
                // StringRef points into big without copying, which works because big outlives the
                // loop. Even values of i save 10 characters of padding and odd ones 20000.
                doc.AddMember("pad", rapidjson::StringRef(big.c_str(), (i % 2) ? big.size() : 10),
                              doc.GetAllocator());
                store.save();
            }
        }
        // The delay runs from 2000 to 31999 microseconds and jumps about between rounds: round 1
        // waits 9919, round 4 waits 3676. The kills thus land at different points of a save.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + (round * 7919) % 30000));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it is gone before the file is read, and leaves no
        // zombie behind.
        int status = 0;
        ::waitpid(child, &status, 0);

        if (!exists(path("killed.crg"))) continue;  // killed before the first save finished
        rapidjson::Document doc;
        doc.Parse(vrk::encryption::decrypt(lock, readFile(path("killed.crg"))).c_str());
        ASSERT_FALSE(doc.HasParseError()) << "round " << round;
        // The file outlives each round, so a child killed before its first save leaves the
        // previous round's document to be checked. The member "round" holds the child's own
        // counter, not this loop's, so only its presence is tested.
        ASSERT_TRUE(doc.IsObject() && doc.HasMember("round") && doc.HasMember("pad")) << "round " << round;
    }
}

}  // namespace
