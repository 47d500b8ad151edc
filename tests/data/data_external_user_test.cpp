#include "data/data_external_user.h"

#include <gtest/gtest.h>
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
#include "support/files.h"
#include "support/stage.h"

namespace {

const char kFile[] = "gridiron_playbook_store1.crg";

using support::readFile;
using support::writeFile;

const char kFixture[] =
    R"({"sounds":true,"coins":12,"score_best":0,"items":{"balls":[{"locked":false},{"locked":true}],)"
    R"("clothes":[{"locked":false,"name":"teal"}],"index_ball":0,"index_clothing":0,"price":300}})";

// Each test gets its own writable directory, and a small default document placed in front of the
// package so the seeding can be checked against known content.
class GameData : public ::testing::Test {
  protected:
    void SetUp() override {
        DataExternalUser::destroyInstance();
        assets = stage.writablePath() + "fixture/";
        auto* files = eng::FileUtils::getInstance();
        files->createDirectory(assets);
        files->createDirectory(assets + "files/");
        files->addSearchPath(assets, true);
        writeFile(assets + "files/config.json", kFixture);
    }
    void TearDown() override { DataExternalUser::destroyInstance(); }

    std::string save() const { return stage.writablePath() + kFile; }
    std::string onDisk() const {
        return vrk::encryption::decrypt(vrk::settings::kGameDataLock, readFile(save()));
    }

    Stage stage;
    std::string assets;
};

TEST_F(GameData, FirstRunSeedsTheSaveFromTheDefaultDocument) {
    auto data = DataExternalUser::getInstance();
    EXPECT_TRUE(stage.logContains("VRK JSON :: Parse failed for file gridiron_playbook_store1.crg."));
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
    auto reloaded = DataExternalUser::getInstance();
    EXPECT_EQ(reloaded->getInt("coins"), 40);
    EXPECT_FALSE(reloaded->getBool("sounds"));
}

TEST_F(GameData, AKilledProcessKeepsWhatWasSavedAndLosesOnlyTheRest) {
    DataExternalUser::getInstance();
    DataExternalUser::destroyInstance();  // seeded, and no copy held here while the child plays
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
    ASSERT_TRUE(WIFEXITED(status));

    auto data = DataExternalUser::getInstance();
    EXPECT_EQ(data->getInt("coins"), 40);
    EXPECT_TRUE(data->getBool("sounds"));
}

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
        EXPECT_EQ(DataExternalUser::getInstance()->getInt("coins"), 12) << c.name;
        EXPECT_EQ(readFile(save() + ".corrupt"), c.content) << c.name;
        EXPECT_TRUE(
            stage.logContains("DATA USER :: Unreadable file gridiron_playbook_store1.crg kept aside as "
                              "gridiron_playbook_store1.crg.corrupt."));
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
    EXPECT_EQ(data->getItemName("clothes", 7), "");
    EXPECT_EQ(data->getItemsInt("price"), 0);

    // A missing member is added; an entry outside its list is refused with a line.
    data->setInt("score_best", 8);
    EXPECT_EQ(data->getInt("score_best"), 8);
    data->setItemLocked("clothes", 3, false);
    EXPECT_TRUE(stage.logContains("DATA USER :: Write failed for member items.clothes[3].locked."));
    EXPECT_EQ(data->getItemCount("clothes"), 1);
}

TEST_F(GameData, MissingItemsGiveANullValue) {
    writeFile(save(), vrk::encryption::encrypt(vrk::settings::kGameDataLock, R"({"coins":1})"));
    auto data = DataExternalUser::getInstance();
    EXPECT_TRUE(data->getDataUserItems().IsNull());
    data->getDataUserItems().SetInt(3);  // a careless caller changes nothing that lasts
    EXPECT_TRUE(data->getDataUserItems().IsNull());
    EXPECT_EQ(data->getItemsInt("index_ball"), 0);
}

TEST_F(GameData, MissingDefaultDocumentLeavesAnEmptyObject) {
    std::remove((assets + "files/config.json").c_str());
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
        EXPECT_TRUE(vrk::json::member(data->getDataUser(), key) && data->getDataUser()[key].IsInt()) << key;
    }
    EXPECT_EQ(data->getItemsInt("index_ball"), 0);
    EXPECT_EQ(data->getItemsInt("index_clothing"), 0);
    EXPECT_EQ(data->getItemsInt("price"), 300);
    EXPECT_EQ(data->getItemCount("balls"), 6);
    const char* names[] = {"teal", "retro", "gold", "ruby", "night", "jungle"};
    ASSERT_EQ(data->getItemCount("clothes"), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(data->getItemName("clothes", i), names[i]);
    DataExternalUser::destroyInstance();
}

}  // namespace
