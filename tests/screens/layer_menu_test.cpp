/*
 * Builds a LayerMenu on a simulated 1080 x 1920 stage and checks its layout, its entrance, what
 * taps reach and what the back key does. A test first calls make(), then moves time forward by
 * hand, because the buttons start below the screen and cannot be tapped until they have risen.
 * Results are read from the node tree, the stage's audio record and log, the game data and a
 * delegate that records its calls. The menu only reports play, shop and leaderboards to that
 * delegate, while it handles the sound switch and the quit dialog itself.
 */
#include "screens/layer_menu.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/scene/sprite.h"
#include "kit/nodes/node_button.h"
#include "screens/layer_quit.h"
#include "screens/screens_stage.h"

namespace {

using Key = eng::EventKeyboard::KeyCode;

const float kW = 1080.f;
const float kH = 1920.f;
// Height of a small button, 1920 x 0.07 = 134.4. The gaps in the row are measured in it as well:
// 0.75 of it is 100.8.
const float kSmall = kH * 0.07f;

class MenuTest : public ::testing::Test {
  protected:
    // The switch is stored before the menu exists, so the sound button's first image follows it.
    // The delegate and the parent are also in place before assemble() creates the content. The
    // layer on stage keeps the menu alive; the fixture holds a plain pointer, which is null until
    // this has run, so the helpers below need make() first.
    LayerMenu* make(bool sounds = true) {
        game.data()->setBool("sounds", sounds);
        eng::Layer* layer = game.runEmptyLayer();
        menu = LayerMenu::create();
        menu->setLayerMenuDelegate(&delegate);
        layer->addChild(menu, 10);
        menu->assemble();
        return menu;
    }
    // Play, shop, sound, leaderboard: the order in which they rise. The delays in the entrance
    // test are matched to this list by index.
    std::vector<vrk::VRKNodeButton*> buttons() const {
        return {menu->getButtonPlay(), menu->getButtonShop(), menu->getButtonSound(),
                menu->getButtonLeaderboard()};
    }
    // Looks at direct children only, and each match adds one. Counting, unlike a lookup by getter,
    // also reveals a leftover that the menu no longer points to.
    int countChildren(const std::function<bool(eng::Node*)>& match) const {
        int n = 0;
        for (eng::Node* child : menu->getChildren()) n += match(child);
        return n;
    }
    int countImage(const char* file) const {
        return countChildren([file](eng::Node* c) {
            auto* s = dynamic_cast<eng::Sprite*>(c);
            return s && showsImage(s, file);
        });
    }
    int countButtons() const {
        return countChildren([](eng::Node* c) { return dynamic_cast<vrk::VRKNodeButton*>(c) != nullptr; });
    }
    int countQuit() const {
        return countChildren([](eng::Node* c) { return dynamic_cast<LayerQuit*>(c) != nullptr; });
    }

    GameStage game;
    RecordingMenuDelegate delegate;
    LayerMenu* menu = nullptr;
};

TEST_F(MenuTest, LayoutFollowsTheImagesOnceTheButtonsHaveLanded) {
    make();
    // The last button starts at 0.425 s and has landed within the half second after that, so one
    // second is past the whole entrance.
    game.stage.advance(1.f);
    eng::Sprite* logo = menu->getLogo();
    EXPECT_TRUE(showsImage(logo, "menu/logo.png"));
    EXPECT_NEAR(logo->getBoundingBox().size.height, kH * 0.175f, 0.01f);
    EXPECT_EQ(logo->getPosition(), eng::Vec2(kW * 0.5f, kH * 0.825f));
    // 816 x 340 at H: width by aspect ratio.
    EXPECT_NEAR(logo->getBoundingBox().size.width, kH * 0.175f * 816.f / 340.f, 0.05f);

    const eng::Rect play = menu->getButtonPlay()->getBoundingBox();
    EXPECT_TRUE(showsImage(menu->getButtonPlay(), "buttons/button_play.png"));
    EXPECT_NEAR(play.size.height, kH * 0.175f, 0.01f);
    EXPECT_NEAR(play.getMidX(), kW * 0.5f, 0.01f);
    EXPECT_NEAR(play.getMidY(), kH * 0.3f, 0.01f);

    // Each small button from its neighbour: centres 0.75 s beyond the previous right edge.
    const float rowY = play.getMinY() - 0.75f * kSmall;
    // In numbers, play is 336 high and centred at 576, so its lower edge is at 408 and the row
    // lies at 408 - 100.8 = 307.2. Shop is centred at 540 - 252 = 288. The other two depend on the
    // real width of the button before them, so they are derived from its right edge.
    const eng::Rect shop = menu->getButtonShop()->getBoundingBox();
    const eng::Rect sound = menu->getButtonSound()->getBoundingBox();
    const eng::Rect board = menu->getButtonLeaderboard()->getBoundingBox();
    EXPECT_NEAR(shop.getMidX(), play.getMidX() - 0.75f * kSmall * 2.5f, 0.01f);
    EXPECT_NEAR(sound.getMidX(), shop.getMaxX() + 0.75f * kSmall, 0.01f);
    EXPECT_NEAR(board.getMidX(), sound.getMaxX() + 0.75f * kSmall, 0.01f);
    for (const eng::Rect& r : {shop, sound, board}) {
        EXPECT_NEAR(r.size.height, kSmall, 0.01f);
        EXPECT_NEAR(r.getMidY(), rowY, 0.01f);
    }
    EXPECT_TRUE(showsImage(menu->getButtonShop(), "buttons/button_shop.png"));
    EXPECT_TRUE(showsImage(menu->getButtonLeaderboard(), "buttons/button_leaderboard.png"));

    // The gradient is stretched over the whole screen behind everything.
    for (eng::Node* child : menu->getChildren()) {
        auto* s = dynamic_cast<eng::Sprite*>(child);
        if (!s || !showsImage(s, "menu/gradient.png")) continue;
        EXPECT_EQ(s->getLocalZOrder(), -100);
        EXPECT_NEAR(s->getBoundingBox().size.width, kW, 0.01f);
        EXPECT_NEAR(s->getBoundingBox().size.height, kH, 0.01f);
    }
}

TEST_F(MenuTest, ButtonsRiseFromBelowTheScreenOneAfterAnother) {
    make();
    // Start of each button's rise in seconds after assemble(), in the order of buttons(). The gaps
    // shrink: 0.2, 0.1, then 0.05.
    const float delays[4] = {0.075f, 0.275f, 0.375f, 0.425f};
    std::vector<eng::Vec2> home;
    for (vrk::VRKNodeButton* b : buttons()) {
        home.push_back(b->getPosition());
        // A button's position is its centre, so one full height below zero hides it with half a
        // height to spare: play starts at -336 with its top edge at -168.
        EXPECT_FLOAT_EQ(b->getPositionY(), -b->getBoundingBox().size.height);
    }
    // Built where they land, then moved down: the final places are those of the layout.
    EXPECT_FLOAT_EQ(home[0].y, -menu->getButtonPlay()->getBoundingBox().size.height);
    float t = 0.f;
    for (int i = 0; i < 4; ++i) {
        // Looks two frames ahead of each start, which leaves room for rounding to whole frames.
        // The variable t holds the time already played, so only the difference is advanced. A gap
        // between two delays must stay longer than these two frames, or the comparison with the
        // previous button would run before that one has moved.
        const float before = delays[i] - 2.f * Stage::kFrame;
        game.stage.advance(before - t);
        t = before;
        EXPECT_FLOAT_EQ(buttons()[size_t(i)]->getPositionY(),
                        -buttons()[size_t(i)]->getBoundingBox().size.height)
            << i;
        // The previous button is already on its way while this one still waits, which proves the
        // stagger and not just a late start.
        if (i > 0) {
            EXPECT_GT(buttons()[size_t(i - 1)]->getPositionY(), buttons()[size_t(i)]->getPositionY()) << i;
        }
    }
    game.stage.advance(0.5f);
    const eng::Rect play = menu->getButtonPlay()->getBoundingBox();
    EXPECT_NEAR(play.getMidY(), kH * 0.3f, 0.01f);
    EXPECT_NEAR(menu->getButtonLeaderboard()->getPositionY(), play.getMinY() - 0.75f * kSmall, 0.01f);
}

TEST_F(MenuTest, PlayShopAndLeaderboardsClickAndGoToTheDelegate) {
    make();
    game.stage.advance(1.f);
    // Drops whatever was played before the taps, so the three clicks compared below come from the
    // three buttons alone.
    game.stage.audio().clear();
    tapNode(game.stage, menu->getButtonShop());
    tapNode(game.stage, menu->getButtonLeaderboard());
    tapNode(game.stage, menu->getButtonPlay());
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"shop", "leaderboards", "play"}));
    EXPECT_EQ(game.stage.audio().played(), std::vector<std::string>(3, "sounds/button_click.mp3"));
    for (const char* line :
         {"button press menu shop", "button press menu leaderboards", "button press menu play"}) {
        EXPECT_TRUE(game.stage.logContains(line)) << line;
    }
}

TEST_F(MenuTest, SoundSwitchOnIsSilentAndStartsTheCrowd) {
    make(false);
    game.stage.advance(1.f);
    EXPECT_TRUE(showsImage(menu->getButtonSound(), "buttons/button_sound_off.png"));
    game.stage.audio().clear();
    tapNode(game.stage, menu->getButtonSound());
    EXPECT_TRUE(game.data()->getBool("sounds"));
    EXPECT_TRUE(showsImage(menu->getButtonSound(), "buttons/button_sound_on.png"));
    // The click is decided while the switch is still off, so the tap that turns sound on makes no
    // click. Music starts because the switch is true by then.
    EXPECT_TRUE(game.stage.audio().effectsPlayed().empty());
    EXPECT_EQ(game.stage.audio().musicPlayed(), std::vector<std::string>{"sounds/crowd_idle.mp3"});
    EXPECT_TRUE(game.stage.audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(game.stage.logContains("button press menu sounds"));
}

TEST_F(MenuTest, SoundSwitchOffClicksThenStopsEveryEffectAndTheMusic) {
    make(true);
    game.stage.advance(1.f);
    EXPECT_TRUE(showsImage(menu->getButtonSound(), "buttons/button_sound_on.png"));
    game.stage.audio().clear();
    tapNode(game.stage, menu->getButtonSound());
    EXPECT_FALSE(game.data()->getBool("sounds"));
    EXPECT_TRUE(showsImage(menu->getButtonSound(), "buttons/button_sound_off.png"));
    // The order matters here: the click is played while the switch is still on, then all effects
    // are stopped, the click included, and the music last. The two stop calls carry no path, hence
    // the trailing space in their entries.
    std::vector<std::string> ops;
    for (const auto& call : game.stage.audio().calls()) ops.push_back(call.op + " " + call.path);
    EXPECT_EQ(ops, (std::vector<std::string>{"playEffect sounds/button_click.mp3", "stopAllEffects ",
                                             "stopBackgroundMusic "}));
    // Not saved by itself: the file keeps the seeded switch until the next save.
    EXPECT_TRUE(SavedGameData().getBool("sounds"));
    // A non-boolean switch counts as off and becomes true.
    game.data()->setInt("sounds", 7);
    tapNode(game.stage, menu->getButtonSound());
    EXPECT_TRUE(game.data()->getBool("sounds"));
}

TEST_F(MenuTest, BackKeyOpensOneQuitDialogTwiceStillOne) {
    make();
    game.stage.key(Key::KEY_SPACE);
    EXPECT_EQ(countQuit(), 0);
    game.stage.key(Key::KEY_BACK);
    // Fatal on failure, since the next lines use the dialog found by its tag.
    ASSERT_EQ(countQuit(), 1);
    eng::Node* first = menu->getChildByTag(LayerMenu::kQuitTag);
    EXPECT_EQ(first->getLocalZOrder(), INT_MAX);
    // The menu replaces the open dialog, whatever the dialog itself makes of the key.
    for (int i = 0; i < 3; ++i) {
        game.stage.key(Key::KEY_BACK);
        // Counted both straight after the key and one frame later, so neither a delayed removal
        // nor a delayed second dialog can slip through.
        EXPECT_EQ(countQuit(), 1) << i;
        game.stage.step();
        EXPECT_EQ(countQuit(), 1) << i;
    }
}

TEST_F(MenuTest, AssemblingAgainLeavesOneOfEverything) {
    make();
    // At 0.2 s play is rising and the other three still wait for their delays, so the second
    // assemble() has to replace nodes in the middle of their entrance.
    game.stage.advance(0.2f);
    menu->assemble();
    game.stage.advance(1.f);
    EXPECT_EQ(countImage("menu/logo.png"), 1);
    EXPECT_EQ(countImage("menu/gradient.png"), 1);
    EXPECT_EQ(countButtons(), 4);
    game.stage.key(Key::KEY_BACK);
    EXPECT_EQ(countQuit(), 1);
    // The dialog's no closes it.
    auto* quit = static_cast<LayerQuit*>(menu->getChildByTag(LayerMenu::kQuitTag));
    game.stage.step();
    tapNode(game.stage, quit->getButtonNo());
    EXPECT_EQ(countQuit(), 0);
}

}  // namespace
