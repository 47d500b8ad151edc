// Draws the main scene's screens through the real renderer at three frame sizes, as a player sees
// them, into <build>/screenshots/ (main_<screen>_<W>x<H>.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/director/director.h"
#include "kit/nodes/node_button.h"
#include "mainmode/layer_gameplay.h"
#include "screenkit/scene_flow.h"
#include "screens/layer_game_over.h"
#include "screens/layer_menu.h"
#include "screens/layer_quit.h"
#include "screens/layer_tutorial.h"
#include "screens/scene_main.h"
#include "screens/screens_stage.h"

namespace {

using Key = eng::EventKeyboard::KeyCode;

// Width and height of the frame a test is drawn at. Kept as floats, so both are cut to int
// wherever they go into a name.
struct Size {
    float w, h;
};

// Every test runs once per frame size, on a GameStage of its own that SetUp builds, so saved data
// set by one test does not reach the next.
class MainScreens : public ::testing::TestWithParam<Size> {
  protected:
    void SetUp() override { game = std::make_unique<GameStage>(eng::Size(GetParam().w, GetParam().h)); }
    Stage& stage() { return game->stage; }
    // The flag is written before the scene is made, so that a press on play already finds it:
    // false leads to the tutorial, true straight to the game.
    SceneMain* home(bool tutorialShown) {
        game->data()->setBool("tutorial_shown", tutorialShown);
        stage().run(screenkit::createHomeScene());
        stage().advance(1.5f);
        return screenkit::contentOf<SceneMain>(stage().scene());
    }
    // For "menu" at 540 by 960 the file is main_menu_540x960.png. The ASSERT only leaves this
    // helper; the calling test carries on after a failed picture.
    void shoot(const std::string& screen) {
        const std::string name = "main_" + screen + "_" + std::to_string(int(GetParam().w)) + "x" +
                                 std::to_string(int(GetParam().h)) + ".png";
        const std::string path = stage().screenshot(name);
        ASSERT_FALSE(path.empty()) << name;
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
    // How far a pixel low on the left, over the field, is from the dimmers' teal: a dimmed screen
    // brings it to a quarter of what it was.
    int offTeal() {
        const eng::Color4B c = stage().pixelAt(GetParam().w * 0.05f, GetParam().h * 0.1f);
        // Sum of the three channel distances: 0 on the teal itself, 564 on white (214 + 176 +
        // 174).
        return std::abs(c.r - 41) + std::abs(c.g - 79) + std::abs(c.b - 81);
    }
    // The 6 leaves room for rounding: from 200 undimmed, up to 56 passes.
    bool dimmedFrom(int before) { return offTeal() <= before / 4 + 6; }
    std::unique_ptr<GameStage> game;
};

TEST_P(MainScreens, MenuQuitAndTutorial) {
    SceneMain* s = home(false);
    ASSERT_NE(s, nullptr);
    shoot("menu");
    // Has to be read while nothing covers the field, as it is the measure for the dimmed screen
    // below.
    const int field = offTeal();
    stage().key(Key::KEY_BACK);
    stage().advance(0.3f);
    shoot("quit");
    EXPECT_TRUE(dimmedFrom(field));
    auto* quit = static_cast<LayerQuit*>(s->getMenuShown()->getChildByTag(LayerMenu::kQuitTag));
    ASSERT_NE(quit, nullptr);
    // The dialog has to go first, or the play button under it could not be tapped.
    tapNode(stage(), quit->getButtonNo());
    stage().advance(0.3f);
    tapNode(stage(), s->getMenuShown()->getButtonPlay());
    stage().advance(1.f);
    ASSERT_NE(s->getTutorialShown(), nullptr);
    shoot("tutorial");
}

TEST_P(MainScreens, GameOverPlainNewBestAndBonus) {
    // The score is 6 each time and the saved values pick the screen: a best of 14 is not beaten, a
    // best of 3 is, and the last case adds bonus progress.
    const struct {
        const char* screen;
        int best, progress, score;
    } cases[] = {{"gameover", 14, 0, 6}, {"gameover_best", 3, 0, 6}, {"gameover_bonus", 3, 6, 6}};
    // The rounds share one stage, so each writes all its values again before building a new home
    // scene.
    for (const auto& c : cases) {
        game->data()->setInt("score_best", c.best);
        game->data()->setInt("score_bonus_current", c.progress);
        game->data()->setInt("coins", 240);
        SceneMain* s = home(true);
        tapNode(stage(), s->getMenuShown()->getButtonPlay());
        stage().advance(1.f);
        const int field = offTeal();
        s->onGameplayLose(c.score);
        stage().advance(2.5f);
        shoot(c.screen);
        EXPECT_TRUE(dimmedFrom(field)) << c.screen;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MainScreens,
                         ::testing::Values(Size{540.f, 960.f}, Size{1080.f, 1920.f}, Size{1280.f, 720.f}),
                         [](const auto& info) {
                             // The int casts keep the decimal point out, which a test name may not
                             // contain: 540x960.
                             return std::to_string(int(info.param.w)) + "x" +
                                    std::to_string(int(info.param.h));
                         });

}  // namespace
