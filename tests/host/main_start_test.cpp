// The main mode as a player reaches it: gridiron --start main and main-play, the quit dialog's yes
// ending the real process, a whole scripted play-through replayed by the executable, its saves
// read back with crgtool, and the built-in demo playing a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "analytics/analytics.h"
#include "app/game_application.h"
#include "data/data_external_user.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "host/gridiron_run.h"
#include "host/session.h"
#include "kit/nodes/node_button.h"
#include "kit/store/user_data.h"
#include "mainmode/layer_gameplay.h"
#include "mainmode/pass_planner.h"
#include "screenkit/scene_flow.h"
#include "screens/bonus_progress.h"
#include "screens/layer_game_over.h"
#include "screens/layer_menu.h"
#include "screens/layer_tutorial.h"
#include "screens/scene_main.h"
#include "support/pictures.h"
#include "support/stage.h"

namespace fs = std::filesystem;
using namespace gridiron_run;

namespace {

const std::string kCrgtool = std::string(GP_BINARY_DIR) + "/tools/crgtool";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game-data save as JSON text, deciphered by crgtool.
std::string decrypt(const std::string& folder) {
    const std::string command = "'" + kCrgtool + "' decrypt '" + folder + "/gridiron_playbook_store1.crg'";
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
    return text;
}

// A root integer member of a compact JSON text, e.g. "coins":12.
std::optional<int> member(const std::string& json, const std::string& key) {
    const std::string needle = "\"" + key + "\":";
    const size_t at = json.find(needle);
    if (at == std::string::npos) return std::nullopt;
    return std::stoi(json.substr(at + needle.size()));
}

}  // namespace

TEST(MainStart, HelpNamesTheMainModeAndBothStartsRunIt) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("main (the main mode's menu)"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("main-play"), std::string::npos);
    for (const char* start : {"main", "main-play"}) {
        TempDir dir;
        const std::string shot = dir.path() + "/last.png";
        const Outcome r = run(std::string("--headless --frames 90 --seed 3 --start ") + start +
                              " --data-dir '" + dir.path() + "' --screenshot '" + shot + "'");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_GT(support::coloursIn(shot), 20u) << start;
    }
}

TEST(MainStart, TheQuitDialogsYesSavesAndEndsTheProcessWithStatusZero) {
    TempDir dir;
    // At 540 x 960: the sound button, then back on the menu, then yes on the dialog. The last line
    // would keep a headless replay running for a minute more.
    const std::string replay = dir.path() + "/quit.replay";
    std::ofstream(replay) << "# size 540x960, seed 1, start main\n"
                             "1.5000 down 0 228.0 806.4\n1.5500 up 0 228.0 806.4\n"
                             "2.0000 key 6\n"
                             "2.5000 down 0 195.8 532.8\n2.5500 up 0 195.8 532.8\n"
                             "60.0000 key 6\n";
    const Outcome r = run("--headless --replay '" + replay + "' --data-dir '" + dir.path() +
                          "' --screenshot-every 60 --screenshot '" + dir.path() + "/f.png'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("button press menu sounds"), std::string::npos);
    // Ended by yes at 2.55 s: no picture after that.
    EXPECT_TRUE(fs::exists(dir.path() + "/f-000120.png"));
    EXPECT_FALSE(fs::exists(dir.path() + "/f-000180.png"));
    EXPECT_FALSE(fs::exists(dir.path() + "/f.png"));
    // The sound switch, which waits for a save, reached the file.
    const std::string saved = decrypt(dir.path());
    EXPECT_NE(saved.find("\"sounds\":false"), std::string::npos) << saved;
}

namespace {

// Plays the main mode in-process like a person and records it: the menu's play, the tutorial, at
// least five catches and a coin, a loss, restart, a second loss, home.
struct PlayThrough {
    std::string recording;
    std::string save;  // deciphered
    int firstScore = -1, secondScore = -1, catches = 0;
};

PlayThrough playThrough(uint32_t seed) {
    using Kind = host::InputEvent::Kind;
    Stage stage{{540.f, 960.f}, "M"};
    analytics::reset();
    DataExternalUser::destroyInstance();
    vrk::VRKUserData::destroyInstance();
    host::Options o;
    o.headless = true;
    o.seed = seed;
    o.start = "main";
    o.startGiven = true;
    o.record = stage.writablePath() + "run.replay";
    PlayThrough out;
    {
        host::Session session(o);
        EXPECT_TRUE(session.prepare()) << session.error();
        session.launch();
        auto finger = [](Kind kind, eng::Vec2 world) {
            host::InputEvent e;
            e.kind = kind;
            e.x = world.x;
            e.y = 960.f - world.y;  // replays count from the top
            return e;
        };
        auto centre = [](eng::Node* n) {
            const eng::Rect b = n->getBoundingBox();
            return n->getParent()->convertToWorldSpace(eng::Vec2(b.getMidX(), b.getMidY()));
        };
        auto tap = [&](eng::Node* n) {
            return std::vector<host::InputEvent>{finger(Kind::Down, centre(n)), finger(Kind::Up, centre(n))};
        };
        enum class Step { Menu, Tutorial, Catching, Losing, GameOver, Home, Done } step = Step::Menu;
        SceneMain* scene = nullptr;
        long wait = 90, releaseAt = -1;
        int losses = 0, scoreBefore = 0;
        const eng::Vec2 field(270.f, 480.f);
        for (long f = 0; f < 20000 && step != Step::Done; ++f) {
            std::vector<host::InputEvent> now;
            SceneMain* s = screenkit::contentOf<SceneMain>(eng::Director::getInstance()->getRunningScene());
            LayerGameplay* g = s ? s->getGameplay() : nullptr;
            const bool holding = g && g->getThrower() && g->getInput()->getButtonEnabled() && !g->getLost();
            if (f == releaseAt) now.push_back(finger(Kind::Up, field));
            if (wait > 0) {
                --wait;
            } else if (step == Step::Menu && s && s->getMenuShown()) {
                scene = s;
                now = tap(s->getMenuShown()->getButtonPlay());
                step = Step::Tutorial;
                wait = 60;
            } else if (step == Step::Tutorial && s->getTutorialShown()) {
                now = tap(s->getTutorialShown()->getButtonGotIt());
                step = Step::Catching;
                wait = 30;
            } else if ((step == Step::Catching || step == Step::Losing) && s && s->getGameOverShown()) {
                (losses == 0 ? out.firstScore : out.secondScore) = g->getScore();
                ++losses;
                step = Step::GameOver;
                wait = 150;
            } else if (step == Step::Catching && holding && releaseAt < f) {
                if (g->getScore() > scoreBefore) ++out.catches;
                scoreBefore = g->getScore();
                if (out.catches >= 5 && DataExternalUser::getInstance()->getInt("coins") > 0) {
                    step = Step::Losing;
                } else if (out.catches >= 30) {
                    step = Step::Losing;
                } else {
                    // Pressed in this frame and lifted holdFrames later (in this one for a tap).
                    const int hold = pass_planner::plan(g).holdFrames;
                    now.push_back(finger(Kind::Down, field));
                    if (hold == 0) now.push_back(finger(Kind::Up, field));
                    releaseAt = hold == 0 ? -1 : f + hold;
                }
            } else if (step == Step::Losing && holding && releaseAt < f) {
                now = {finger(Kind::Down, field), finger(Kind::Up, field)};
                wait = 20;
            } else if (step == Step::GameOver) {
                LayerGameOver* over = s->getGameOverShown();
                if (losses == 1) {
                    EXPECT_FALSE(over->getBonus().earned()) << "the first run should stay below the target";
                    now = tap(over->getButton(LayerGameOver::Main));
                    step = Step::Losing;
                    scoreBefore = 0;
                } else if (over->getBonus().earned()) {
                    host::InputEvent back;
                    back.kind = Kind::Key;
                    back.code = 6;
                    now = {back};
                    step = Step::Home;
                } else {
                    now = tap(over->getButton(LayerGameOver::Home));
                    step = Step::Home;
                }
                wait = 60;
            } else if (step == Step::Home && s && s != scene && s->getMenuShown() && !s->getGameOverShown()) {
                step = Step::Done;
            }
            session.frame(now);
        }
        EXPECT_EQ(step, Step::Done);
        session.shutdown();
    }
    out.recording = readFile(o.record);
    out.save = decrypt(stage.writablePath());
    GameApplication::destroyInstance();
    analytics::reset();
    return out;
}

}  // namespace

TEST(MainStart, AScriptedPlayThroughReplaysToTheSameSaves) {
    // With this seed the planner catches five passes and earns a coin before the first loss (with
    // seed 1 the fifth pass has an opponent no hold clears).
    const PlayThrough live = playThrough(2);
    ASSERT_FALSE(live.recording.empty());
    ASSERT_FALSE(live.save.empty());
    EXPECT_GE(live.catches, 5);
    EXPECT_GT(live.firstScore, 0);
    EXPECT_NE(live.recording.find("start main"), std::string::npos);

    TempDir dir;
    const std::string replay = dir.path() + "/run.replay";
    std::ofstream(replay) << live.recording;
    const Outcome r = run("--headless --replay '" + replay + "' --data-dir '" + dir.path() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* line : {"button press menu play", "button press gameover replay"}) {
        EXPECT_NE(r.output.find(line), std::string::npos) << line;
    }
    const std::string saved = decrypt(dir.path());
    EXPECT_EQ(saved, live.save);

    // What the two runs booked: the coins caught, the better score, the bonus progress.
    EXPECT_GE(member(saved, "coins").value_or(0), 1);
    EXPECT_EQ(member(saved, "score_best"), std::max(live.firstScore, live.secondScore));
    const BonusProgress first = bookBonus(live.firstScore, 10, 0, 10, 50);
    const BonusProgress second =
        bookBonus(live.secondScore, first.storedTarget, first.storedProgress, 10, 50);
    EXPECT_EQ(member(saved, "score_bonus"), second.storedTarget);
    EXPECT_EQ(member(saved, "score_bonus_current"), second.storedProgress);
    EXPECT_NE(saved.find("\"tutorial_shown\":true"), std::string::npos);
}

// The demo plays the main mode where it starts: through the menu and the tutorial (main) or at once
// (main-play), passing with the planner's holds; with this seed either run ends on platform 20 or
// beyond within the minute, and the demo taps the bonus that score earned.
class MainDemo : public testing::TestWithParam<const char*> {};

TEST_P(MainDemo, PassesFarIntoARunAndTapsOnThroughGameOver) {
    const std::string start = GetParam();
    TempDir dir;
    const Outcome r = run("--headless --demo --seed 4 --start " + start + " --data-dir '" + dir.path() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("button press menu play") != std::string::npos, start == "main") << r.output;
    EXPECT_NE(r.output.find("button press gameover bonus"), std::string::npos) << r.output;
    const std::string saved = decrypt(dir.path());
    EXPECT_GE(member(saved, "score_best").value_or(0), 20) << saved;
    EXPECT_GE(member(saved, "coins").value_or(0), 1) << saved;
}

INSTANTIATE_TEST_SUITE_P(Starts, MainDemo, testing::Values("main", "main-play"));
