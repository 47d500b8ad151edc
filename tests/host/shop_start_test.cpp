// The shop as a player reaches it with the real executable: gridiron --start shop, taps replayed
// at 540 x 960, and what the save holds afterwards, read back with crgtool.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "host/gridiron_run.h"
#include "kit/store/json_access.h"
#include "support/files.h"
#include "support/pictures.h"

using namespace gridiron_run;

namespace {

const std::string kCrgtool = std::string(GP_BINARY_DIR) + "/tools/crgtool";

// Where a player taps at 540 x 960 (replays count y from the top). The lists hang 0.2 H wide from
// the centre line, rows 0.175 H high from 0.785 H; the social pop-up is 0.275 H high, centred.
const char* const kOutfitX = "174.0";
const char* const kBallX = "366.0";
const char* const kRowY[] = {"290.4", "458.4", "626.4", "794.4"};
const char* const kGoToX = "270.0";
const char* const kGoToY = "526.2";

std::string tap(double at, const std::string& x, const std::string& y) {
    char line[96];
    std::snprintf(line, sizeof line, "%.4f down 0 %s %s\n%.4f up 0 %s %s\n", at, x.c_str(), y.c_str(),
                  at + 0.05, x.c_str(), y.c_str());
    return line;
}

// The game-data save, deciphered by crgtool and parsed.
rapidjson::Document saved(const std::string& folder) {
    const std::string command =
        "'" + kCrgtool + "' decrypt '" + folder + "/gridiron_playbook_store1.crg' 2>/dev/null";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
        pclose(pipe);
    }
    rapidjson::Document d;
    d.Parse(text.c_str());
    return d;
}

int items(const rapidjson::Document& d, const char* key) {
    const rapidjson::Value* v = vrk::json::member(d, "items");
    return v ? vrk::json::readInt(*v, key) : -1;
}

bool locked(const rapidjson::Document& d, const char* list, int index) {
    const rapidjson::Value* v = vrk::json::member(d, "items");
    const rapidjson::Value* a = v ? vrk::json::member(*v, list) : nullptr;
    const rapidjson::Value* e = a ? vrk::json::entry(*a, index) : nullptr;
    return e && vrk::json::readBool(*e, "locked");
}

}  // namespace

TEST(ShopStart, HelpNamesTheShopAndItsStartShowsIt) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("main-play or shop"), std::string::npos) << help.output;
    TempDir dir;
    const std::string shot = dir.path() + "/shop.png";
    const Outcome r = run("--headless --frames 60 --start shop --data-dir '" + dir.path() +
                          "' --screenshot '" + shot + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_GT(support::coloursIn(shot), 20u);
}

TEST(ShopStart, FreeUnlocksAndSelectionsSurviveClosingTheWindow) {
    TempDir dir;
    // Both social entries through their panels, then ball 0 and ball 1 again: nothing of this is
    // saved by itself; the exit after the last frame saves it.
    const std::string replay = dir.path() + "/social.replay";
    std::ofstream(replay) << "# size 540x960, seed 1\n"
                          << tap(1.5, kBallX, kRowY[1]) << tap(2.0, kGoToX, kGoToY)
                          << tap(2.5, kOutfitX, kRowY[1]) << tap(3.0, kGoToX, kGoToY)
                          << tap(3.5, kBallX, kRowY[0]) << tap(4.0, kBallX, kRowY[1]);
    const Outcome r =
        run("--headless --start shop --frames 300 --replay '" + replay + "' --data-dir '" + dir.path() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    const rapidjson::Document d = saved(dir.path());
    ASSERT_TRUE(d.IsObject());
    EXPECT_FALSE(locked(d, "balls", 1));
    EXPECT_FALSE(locked(d, "clothes", 1));
    EXPECT_EQ(items(d, "index_ball"), 1);
    EXPECT_EQ(items(d, "index_clothing"), 1);
    EXPECT_EQ(vrk::json::readInt(d, "coins"), 0);
}

TEST(ShopStart, ThreeHundredCoinsBuyAnOutfitThatStaysSelected) {
    TempDir dir;
    std::string config = support::readFile(std::string(GP_SOURCE_DIR) + "/assets/files/config.json");
    const size_t at = config.find("\"coins\": 0");
    ASSERT_NE(at, std::string::npos);
    config.replace(at, 10, "\"coins\": 300");
    support::writeFile(dir.path() + "/start.json", config);
    const std::string save = dir.path() + "/gridiron_playbook_store1.crg";
    ASSERT_EQ(std::system(
                  ("'" + kCrgtool + "' encrypt '" + dir.path() + "/start.json' > '" + save + "' 2>/dev/null")
                      .c_str()),
              0);

    // Outfit 2 bought (and selected with it), outfit 0 chosen, then outfit 2 again.
    const std::string replay = dir.path() + "/buy.replay";
    std::ofstream(replay) << "# size 540x960, seed 1, start shop\n"
                          << tap(1.5, kOutfitX, kRowY[2]) << tap(2.0, kOutfitX, kRowY[0])
                          << tap(2.5, kOutfitX, kRowY[2]);
    const Outcome r =
        run("--headless --frames 200 --replay '" + replay + "' --data-dir '" + dir.path() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    const rapidjson::Document d = saved(dir.path());
    ASSERT_TRUE(d.IsObject());
    EXPECT_EQ(vrk::json::readInt(d, "coins"), 0);
    EXPECT_FALSE(locked(d, "clothes", 2));
    EXPECT_EQ(items(d, "index_clothing"), 2);
    EXPECT_TRUE(locked(d, "clothes", 3));
}
