#include "data/data_external_user.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/file_utils.h"
#include "kit/store/encryption.h"
#include "kit/store/json_access.h"
#include "kit/store/store_test_util.h"
#include "store_locks.h"
#include "support/file_permissions.h"
#include "support/files.h"
#include "support/stage.h"

namespace {

// Joined to the writable path to find the save. The expected log lines below spell the same name
// out, so they have to change together with it.
const char kFile[] = "gridiron_playbook_store1.crg";

using support::readFile;
using support::writeFile;

// Coins are 12 here and 0 in the packaged document, so a test can tell which of the two seeded the
// save.
const char kFixture[] =
    R"({"sounds":true,"coins":12,"score_best":0,"items":{"balls":[{"locked":false},{"locked":true}],)"
    R"("clothes":[{"locked":false,"name":"teal"}],"index_ball":0,"index_clothing":0,"price":300}})";

// Each test gets its own writable directory, and a small default document placed in front of the
// package so the seeding can be checked against known content.
class GameData : public ::testing::Test {
  protected:
    void SetUp() override {
        // An instance left by an earlier test would be handed out again and would never read this
        // test's files.
        DataExternalUser::destroyInstance();
        assets = stage.writablePath() + "fixture/";
        auto* files = eng::FileUtils::getInstance();
        files->createDirectory(assets);
        files->createDirectory(assets + "files/");
        files->addSearchPath(assets, true);
        writeFile(assets + "files/config.json", kFixture);
    }
    // Runs while the stage member still exists, so the write made on destruction has its
    // directory.
    void TearDown() override { DataExternalUser::destroyInstance(); }

    std::string save() const { return stage.writablePath() + kFile; }
    // Returns the decrypted text, so tests compare JSON rather than encrypted bytes.
    std::string onDisk() const {
        return vrk::encryption::decrypt(vrk::settings::kGameDataLock, readFile(save()));
    }

    Stage stage;
    std::string assets;
};

TEST_F(GameData, FirstRunSeedsTheSaveFromTheDefaultDocument) {
    auto data = DataExternalUser::getInstance();
    // No save exists yet, so a failed parse of it is the expected first step of seeding.
    EXPECT_TRUE(stage.logContains("VRK JSON :: Parse failed for file gridiron_playbook_store1.crg."));
    // prettify() changes the string in place; the seeded save is stored in that form, not in the
    // compact form of the fixture.
    std::string pretty = kFixture;
    vrk::VRKJSON::prettify(pretty);
    EXPECT_EQ(onDisk(), pretty);
    EXPECT_EQ(data->getInt("coins"), 12);
    EXPECT_TRUE(data->getBool("sounds"));
    EXPECT_EQ(data->getItemsInt("price"), 300);
    EXPECT_EQ(data->getItemName("clothes", 0), "teal");
}

TEST_F(GameData, ChangesReachTheDiskOnSaveAndOnDestruction) {
    DataExternalUser::getInstance()->setInt("coins", 40);
    DataExternalUser::getInstance()->save();
    EXPECT_NE(onDisk().find(R"("coins":40)"), std::string::npos);

    DataExternalUser::getInstance()->setBool("sounds", false);
    DataExternalUser::destroyInstance();
    // This instance has just the file to go by. The sounds change was never saved explicitly, so
    // finding it here shows that destruction wrote it.
    auto reloaded = DataExternalUser::getInstance();
    EXPECT_EQ(reloaded->getInt("coins"), 40);
    EXPECT_FALSE(reloaded->getBool("sounds"));
}

TEST_F(GameData, AKilledProcessKeepsWhatWasSavedAndLosesOnlyTheRest) {
    DataExternalUser::getInstance();
    DataExternalUser::destroyInstance();  // seeded, and no copy held here while the child plays
    // The child works on its own copy of the memory, so the file is the one place where its
    // changes can reach the parent.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto data = DataExternalUser::getInstance();
        data->setInt("coins", 40);
        data->save();
        data->setBool("sounds", false);
        ::_exit(0);  // killed: no destructor, no background save
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that died from a signal fails here instead of being taken for a child that played
    // and was cut off.
    ASSERT_TRUE(WIFEXITED(status));

    auto data = DataExternalUser::getInstance();
    // The 40 was saved before the exit. The sounds change came after the save, so the seeded true
    // remains.
    EXPECT_EQ(data->getInt("coins"), 40);
    EXPECT_TRUE(data->getBool("sounds"));
}

// The three contents fail at different stages: JSON cut off in the middle, text encrypted with a
// different key, and valid JSON whose root is a number.
TEST_F(GameData, UnreadableSaveIsKeptAsideAndTheDefaultsReturn) {
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"torn", vrk::encryption::encrypt(vrk::settings::kGameDataLock, R"({"coins":99,"it)")},
        {"another lock", vrk::encryption::encrypt("someone_elses_lock", R"({"coins":99})")},
        {"not an object", vrk::encryption::encrypt(vrk::settings::kGameDataLock, "99")},
    };
    for (const auto& c : cases) {
        writeFile(save(), c.content);
        // 12 comes from the fixture; 99 would mean that the unreadable content was used after all.
        EXPECT_EQ(DataExternalUser::getInstance()->getInt("coins"), 12) << c.name;
        EXPECT_EQ(readFile(save() + ".corrupt"), c.content) << c.name;
        EXPECT_TRUE(
            stage.logContains("DATA USER :: Unreadable file gridiron_playbook_store1.crg kept aside as "
                              "gridiron_playbook_store1.crg.corrupt."));
        // The instance has to go before the next round, or getInstance() would return it without
        // reading the new content.
        DataExternalUser::destroyInstance();
    }
}

// A <file>.corrupt that is a folder with something in it cannot be replaced: the unreadable save
// then stays exactly as it was for the whole run, whatever is saved, and the game plays on the
// defaults in memory. One line says so.
TEST_F(GameData, UnreadableSaveThatCannotBeKeptAsideIsNeverOverwritten) {
    const std::string unreadable = vrk::encryption::encrypt("someone_elses_lock", R"({"coins":99})");
    writeFile(save(), unreadable);
    ASSERT_TRUE(storetest::blockKeepingAside(save()));

    auto data = DataExternalUser::getInstance();
    EXPECT_EQ(data->getInt("coins"), 12);
    EXPECT_EQ(data->getItemName("clothes", 0), "teal");
    data->setInt("coins", 40);
    data->save();
    EXPECT_EQ(data->getInt("coins"), 40);
    data.reset();
    DataExternalUser::destroyInstance();

    EXPECT_EQ(readFile(save()), unreadable);
    EXPECT_EQ(readFile(save() + ".corrupt/older.crg"), "kept");
    EXPECT_EQ(storetest::linesAbout(stage.log(), kFile),
              std::vector<std::string>{
                  "DATA USER :: Keeping aside failed for file gridiron_playbook_store1.crg (Is "
                  "a directory). The file is left as it is and this run saves nothing to it."});
}

TEST_F(GameData, WrongTypedMembersReadAsNullAndWritesAreChecked) {
    // Each member present has the wrong type for its reader, and score_best is left out. Price 2.5
    // has to read as 0, not be cut to 2.
    writeFile(save(), vrk::encryption::encrypt(vrk::settings::kGameDataLock,
                                               R"({"sounds":"yes","coins":"12","items":{"balls":{},)"
                                               R"("clothes":[{"locked":1,"name":5}],"price":2.5}})"));
    auto data = DataExternalUser::getInstance();
    EXPECT_FALSE(data->getBool("sounds"));
    EXPECT_EQ(data->getInt("coins"), 0);
    EXPECT_EQ(data->getInt("score_best"), 0);
    EXPECT_EQ(data->getItemCount("balls"), 0);
    EXPECT_FALSE(data->getItemLocked("balls", 0));
    EXPECT_FALSE(data->getItemLocked("clothes", 0));
    EXPECT_EQ(data->getItemName("clothes", 0), "");
    // The list has a single entry, so index 7 takes the out-of-range path, while index 0 above
    // fails on the type of the name.
    EXPECT_EQ(data->getItemName("clothes", 7), "");
    EXPECT_EQ(data->getItemsInt("price"), 0);

    // A missing member is added; an entry outside its list is refused with a line.
    data->setInt("score_best", 8);
    EXPECT_EQ(data->getInt("score_best"), 8);
    data->setItemLocked("clothes", 3, false);
    EXPECT_TRUE(stage.logContains("DATA USER :: Write failed for member items.clothes[3].locked."));
    // The refused write to index 3 must not have grown the list to make room.
    EXPECT_EQ(data->getItemCount("clothes"), 1);
}

// A save that lost members (a first launch cut short left just the coins) is completed from the
// default document at load; what the file has stays as it is, wrong types included.
TEST_F(GameData, MissingMembersComeFromTheDefaultsAndWhatTheFileHasStays) {
    writeFile(save(), vrk::encryption::encrypt(vrk::settings::kGameDataLock,
                                               R"({"coins":7,"score_best":"high","items":{"price":5,)"
                                               R"("clothes":[{"locked":true}]}})"));
    auto data = DataExternalUser::getInstance();
    EXPECT_EQ(data->getInt("coins"), 7);
    EXPECT_TRUE(data->getBool("sounds"));
    EXPECT_TRUE(data->getDataUser()["score_best"].IsString());
    EXPECT_EQ(data->getItemsInt("price"), 5);
    EXPECT_EQ(data->getItemCount("balls"), 2);
    EXPECT_EQ(data->getItemCount("clothes"), 1);
    EXPECT_TRUE(data->getItemLocked("clothes", 0));
    EXPECT_EQ(data->getItemName("clothes", 0), "teal");
    data->save();
    EXPECT_NE(onDisk().find(R"("sounds":true)"), std::string::npos);
}

TEST_F(GameData, MissingItemsGiveANullValue) {
    writeFile(assets + "files/config.json", R"({"coins":3})");
    writeFile(save(), vrk::encryption::encrypt(vrk::settings::kGameDataLock, R"({"coins":1})"));
    auto data = DataExternalUser::getInstance();
    EXPECT_TRUE(data->getDataUserItems().IsNull());
    data->getDataUserItems().SetInt(3);  // a careless caller changes nothing that lasts
    EXPECT_TRUE(data->getDataUserItems().IsNull());
    EXPECT_EQ(data->getItemsInt("index_ball"), 0);
    EXPECT_EQ(data->getInt("coins"), 1);
}

// Whole numbers written as doubles read as those numbers; a member of a type the game cannot read
// and will overwrite (coins as text) is not lost without a trace: the file as found is kept once.
TEST_F(GameData, WrongTypesTheGameWillOverwriteAreKeptAsideOnceAndNamed) {
    writeFile(save(),
              vrk::encryption::encrypt(vrk::settings::kGameDataLock, R"({"coins":250.0,"score_best":1e1})"));
    auto data = DataExternalUser::getInstance();
    EXPECT_EQ(data->getInt("coins"), 250);
    EXPECT_EQ(data->getInt("score_best"), 10);
    EXPECT_FALSE(storetest::exists(save() + ".corrupt"));
    DataExternalUser::destroyInstance();

    const std::string found = vrk::encryption::encrypt(vrk::settings::kGameDataLock,
                                                       R"({"coins":"250","items":{"index_ball":2.5}})");
    writeFile(save(), found);
    for (int launch = 0; launch < 2; ++launch) {
        data = DataExternalUser::getInstance();
        EXPECT_EQ(data->getInt("coins"), 0);
        data.reset();
        DataExternalUser::destroyInstance();
        writeFile(save(), found);  // as the game found it each time
    }
    EXPECT_EQ(readFile(save() + ".corrupt"), found);
    EXPECT_FALSE(storetest::exists(save() + ".corrupt.1"));  // the same bytes are kept once
    EXPECT_TRUE(stage.logContains(
        "DATA USER :: Wrong type in file gridiron_playbook_store1.crg: coins: a string (\"250\"), not an "
        "integer; the game reads it as 0; items.index_ball: a number (2.5), not an integer; the game reads "
        "it "
        "as 0. The file as found is kept as gridiron_playbook_store1.crg.corrupt."));
}

// Each bad save is kept; the five newest stay, the oldest is dropped.
TEST_F(GameData, TheLastFiveUnreadableSavesAreKept) {
    for (int i = 1; i <= 7; ++i) {
        writeFile(save(), "torn save " + std::to_string(i));
        DataExternalUser::getInstance();
        DataExternalUser::destroyInstance();
    }
    EXPECT_EQ(readFile(save() + ".corrupt"), "torn save 7");
    for (int age = 1; age < 5; ++age)
        EXPECT_EQ(readFile(save() + ".corrupt." + std::to_string(age)),
                  "torn save " + std::to_string(7 - age));
    EXPECT_FALSE(storetest::exists(save() + ".corrupt.5"));
}

// A save this process may not read is not known to be bad: it stays as it is, unmoved and never
// written over, and the run plays on the defaults in memory. Root reads everything, so the check
// runs in a child that gave up the right to ignore file permissions.
TEST_F(GameData, ASaveThatCannotBeOpenedIsLeftAloneAndNotOverwritten) {
    const std::string valid = vrk::encryption::encrypt(vrk::settings::kGameDataLock, R"({"coins":250})");
    writeFile(save(), valid);
    ASSERT_EQ(::chmod(save().c_str(), 0), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!testsupport::obeyFilePermissions()) ::_exit(10);
        auto data = DataExternalUser::getInstance();
        int failed = 0;
        if (data->getInt("coins") != 12) failed |= 1;
        data->setInt("coins", 13);
        data->save();
        data.reset();
        DataExternalUser::destroyInstance();
        if (storetest::linesAbout(stage.log(), kFile) !=
            std::vector<std::string>{"DATA USER :: Read failed for file gridiron_playbook_store1.crg (open: "
                                     "Permission denied). The file is left as it is and this run saves "
                                     "nothing to it."})
            failed |= 2;
        ::_exit(failed);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not the defaults, 2: not the one line, 10: cannot drop rights";
    ::chmod(save().c_str(), 0600);
    EXPECT_EQ(readFile(save()), valid);
    EXPECT_FALSE(storetest::exists(save() + ".corrupt"));
}

// What the package's own default document gets wrong is said at every launch.
TEST_F(GameData, BadMembersOfTheDefaultDocumentAreNamed) {
    writeFile(assets + "files/config.json", R"({"coins":"lots","sounds":1})");
    auto data = DataExternalUser::getInstance();
    EXPECT_TRUE(
        stage.logContains("DATA USER :: Bad member in default document files/config.json: sounds: an "
                          "integer (1), not a boolean; the game reads it as false."));
    EXPECT_TRUE(
        stage.logContains("DATA USER :: Bad member in default document files/config.json: coins: a "
                          "string (\"lots\"), not an integer; the game reads it as 0."));
}

TEST_F(GameData, MissingDefaultDocumentLeavesAnEmptyObject) {
    std::remove((assets + "files/config.json").c_str());
    // With the fixture directory as the sole search path, the lookup cannot fall through to the
    // packaged config.json.
    eng::FileUtils::getInstance()->setSearchPaths({assets});
    eng::FileUtils::getInstance()->setDefaultResourceRootPath(assets);
    auto data = DataExternalUser::getInstance();
    EXPECT_TRUE(data->getDataUser().IsObject());
    EXPECT_EQ(data->getInt("coins"), 0);
    EXPECT_TRUE(stage.logContains("DATA USER :: Load failed for default document files/config.json."));
    data->setInt("coins", 1);  // writers still work
    EXPECT_EQ(data->getInt("coins"), 1);
}

// The document the package ships, as a first start sees it.
TEST(GameDataPackage, FirstRunSeedsFromThePackagedDefaultDocument) {
    Stage stage;
    // There is no fixture here, so the test clears the old instance itself, after the stage has
    // set up its directory.
    DataExternalUser::destroyInstance();
    auto data = DataExternalUser::getInstance();
    const std::string stored =
        vrk::encryption::decrypt(vrk::settings::kGameDataLock, readFile(stage.writablePath() + kFile));
    vrk::VRKJSON defaults;
    defaults.assembleRO("files/config.json");
    ASSERT_FALSE(defaults.getJSONEmpty()) << "lay out the package first (target package)";
    EXPECT_EQ(stored, defaults.getJSONString(true));

    EXPECT_TRUE(data->getBool("sounds"));
    EXPECT_FALSE(data->getBool("tutorial_shown"));
    EXPECT_EQ(data->getInt("coins"), 0);
    EXPECT_EQ(data->getInt("score_best"), 0);
    for (const char* key : {"score_bonus", "score_bonus_current", "score_bonus_add", "score_bonus_cap"}) {
        // The member check comes first, so the index is applied just to keys that exist.
        EXPECT_TRUE(vrk::json::member(data->getDataUser(), key) && data->getDataUser()[key].IsInt()) << key;
    }
    EXPECT_EQ(data->getItemsInt("index_ball"), 0);
    EXPECT_EQ(data->getItemsInt("index_clothing"), 0);
    EXPECT_EQ(data->getItemsInt("price"), 300);
    EXPECT_EQ(data->getItemCount("balls"), 6);
    const char* names[] = {"teal", "retro", "gold", "ruby", "night", "jungle"};
    // An assertion that ends the test, because the loop below indexes six entries.
    ASSERT_EQ(data->getItemCount("clothes"), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(data->getItemName("clothes", i), names[i]);
    DataExternalUser::destroyInstance();
}

}  // namespace
