/*
 * Runs the tutorial and quit dialogs on a test stage and checks what they show and which touches
 * and keys they answer. A shared fixture puts the dialog above a button that fills the screen, so
 * a touch that leaks through raises one counter while a request to close raises another. Taps and
 * key presses go in through the stage, and the tests then read the counters and the list of sounds
 * played. The quit tests also replace the process exit with a recorder, which lets them look at
 * the saved file at the moment of exit.
 */
#include <gtest/gtest.h>

#include "kit/nodes/creator.h"
#include "kit/nodes/node_button.h"
#include "screens/layer_quit.h"
#include "screens/layer_tutorial.h"
#include "screens/screens_stage.h"

namespace {

using Key = eng::EventKeyboard::KeyCode;

const std::vector<std::string> kClick{"sounds/button_click.mp3"};

// A dialog over a screen whose full-screen button counts the taps that reach it.
template <typename Dialog>
class DialogTest : public ::testing::Test {
  protected:
    // The button is centred on 540, 960 with the full 1080 by 1920 size, so no tap can miss it by
    // position. The dialog goes above it with z-order 1 and is assembled once it has a parent. One
    // frame runs before the sound list is cleared, so each test starts with a drawn scene and no
    // earlier sounds.
    void SetUp() override {
        eng::Layer* layer = game.runEmptyLayer();
        vrk::vrk_button d;
        d.size = eng::Size(1080.f, 1920.f);
        d.position = eng::Vec2(540.f, 960.f);
        d.rl = [this](vrk::VRKNodeButton*) { ++behind; };
        layer->addChild(vrk::cb(d, false));
        dialog = Dialog::create();
        layer->addChild(dialog, 1);
        dialog->assemble();
        dialog->setOnBackPress([this] { ++backs; });
        game.stage.step();
        game.stage.audio().clear();
    }

    GameStage game;
    Dialog* dialog = nullptr;
    int behind = 0;
    int backs = 0;
};

using TutorialTest = DialogTest<LayerTutorial>;
using QuitTest = DialogTest<LayerQuit>;

TEST_F(TutorialTest, PictureAndButtonOverTheDimmedScreen) {
    vrk::VRKNodeButton* gotIt = dialog->getButtonGotIt();
    EXPECT_TRUE(showsImage(gotIt, "buttons/button_got_it.png"));
    EXPECT_NEAR(gotIt->getBoundingBox().size.height, 1920.f * 0.048f, 0.01f);
    EXPECT_EQ(gotIt->getPosition(), eng::Vec2(540.f, 1920.f * 0.2f));
    bool picture = false;
    for (eng::Node* child : dialog->getChildren()) {
        auto* s = dynamic_cast<eng::Sprite*>(child);
        if (!s || !showsImage(s, "tutorial.png")) continue;
        picture = true;
        EXPECT_NEAR(s->getBoundingBox().size.height, 960.f, 0.01f);
        EXPECT_EQ(s->getPosition(), eng::Vec2(540.f, 1920.f * 0.575f));
    }
    EXPECT_TRUE(picture);
    // The dimmer: teal at three quarters over the white screen behind.
    const eng::Color4B c = game.stage.pixelAt(20.f, 20.f);
    // White seen through a three-quarter dimmer gives a quarter of 255, about 64, to each channel.
    // The teal adds the remaining 30, 58 and 60 or so, and the tolerance of 3 absorbs rounding.
    EXPECT_NEAR(c.r, 94, 3);
    EXPECT_NEAR(c.g, 122, 3);
    EXPECT_NEAR(c.b, 124, 3);
}

TEST_F(TutorialTest, TouchesOffTheButtonReachNothingBehind) {
    // The second point lies on the picture, which spans 624 to 1584 in height; the others are near
    // two opposite corners.
    for (eng::Vec2 p : {eng::Vec2(20.f, 20.f), eng::Vec2(540.f, 1100.f), eng::Vec2(1060.f, 1900.f)}) {
        game.stage.tap(p);
    }
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(backs, 0);
    EXPECT_TRUE(game.stage.audio().played().empty());
}

TEST_F(TutorialTest, GotItClicksAndClosesTheBackKeyClosesSilently) {
    tapNode(game.stage, dialog->getButtonGotIt());
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(game.stage.audio().played(), kClick);
    game.stage.audio().clear();

    // A key other than back must leave the count at 1. The sound list was cleared after the tap,
    // so it being empty below proves that the back key adds no click.
    game.stage.key(Key::KEY_SPACE);
    EXPECT_EQ(backs, 1);
    game.stage.key(Key::KEY_BACK);
    EXPECT_EQ(backs, 2);
    EXPECT_TRUE(game.stage.audio().played().empty());
    EXPECT_EQ(behind, 0);
}

// The callback runs while the dialog is still handling its own button's tap, so the dialog has to
// survive being removed in the middle of that. The last tap lands on the button behind, which
// shows that nothing of the dialog still swallows touches. After the removal the test no longer
// uses the dialog pointer.
TEST_F(TutorialTest, AnOwnerMayRemoveTheDialogFromItsOwnCallback) {
    dialog->setOnBackPress([this] {
        ++backs;
        dialog->removeFromParentAndCleanup(true);
    });
    tapNode(game.stage, dialog->getButtonGotIt());
    game.stage.step();
    EXPECT_EQ(backs, 1);
    game.stage.tap({540.f, 960.f});
    EXPECT_EQ(behind, 1);
}

class QuitExit : public QuitTest {
  protected:
    // The recorder is installed after the base set-up and keeps the test process alive when the
    // dialog exits. It reads the file inside the exit call, so a save made only afterwards would
    // not count.
    void SetUp() override {
        QuitTest::SetUp();
        LayerQuit::setProcessExit([this](int status) {
            exits.push_back(status);
            soundsOnDiskAtExit = SavedGameData().getBool("sounds");
        });
    }
    // The hook is static and captures this fixture, so it must be reset before the fixture is
    // destroyed.
    void TearDown() override { LayerQuit::setProcessExit(nullptr); }

    std::vector<int> exits;
    // Starts as true so that the check for false can pass only if the exit call ran and found the
    // new value on disk.
    bool soundsOnDiskAtExit = true;
};

TEST_F(QuitExit, AskingOverAPopupWithYesAndNo) {
    eng::Node* popup = dialog->getButtonYes()->getParent();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(showsImage(static_cast<eng::Sprite*>(popup), "shop/popup.png"));
    EXPECT_NEAR(popup->getBoundingBox().size.height, 1920.f * 0.275f, 0.01f);
    const eng::Size inner = popup->getContentSize();
    // The buttons are children of the popup, so their places are fractions of its unscaled content
    // size, while the height checked above is the scaled one on screen.
    EXPECT_EQ(dialog->getButtonYes()->getPosition(), eng::Vec2(inner.width * 0.325f, inner.height * 0.3f));
    EXPECT_EQ(dialog->getButtonNo()->getPosition(), eng::Vec2(inner.width * 0.675f, inner.height * 0.3f));
    EXPECT_NEAR(dialog->getButtonNo()->getContentSize().height * dialog->getButtonNo()->getScale(),
                inner.height * 0.375f, 0.01f);
    bool title = false;
    for (eng::Node* child : popup->getChildren()) {
        if (auto* l = dynamic_cast<eng::Label*>(child)) {
            title = l->getString() == "QUIT THE GAME?" && l->getColor() == eng::Color3B(32, 80, 81);
        }
    }
    EXPECT_TRUE(title);
}

TEST_F(QuitExit, NoAndTheBackKeyCloseSilentlyTouchesElsewhereDoNothing) {
    game.stage.tap({20.f, 20.f});
    game.stage.tap({540.f, 1500.f});
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(backs, 0);
    tapNode(game.stage, dialog->getButtonNo());
    game.stage.key(Key::KEY_BACK);
    EXPECT_EQ(backs, 2);
    EXPECT_TRUE(game.stage.audio().played().empty());
    EXPECT_TRUE(exits.empty());
}

TEST_F(QuitExit, YesSavesTheGameDataThenExitsWithStatusZero) {
    // A change that waits for the next save: without one it would be lost with the process.
    game.data()->setBool("sounds", false);
    // The change is so far only in memory and the file still says true. This makes the false read
    // at exit proof that the Yes button saved first.
    ASSERT_TRUE(SavedGameData().getBool("sounds"));
    tapNode(game.stage, dialog->getButtonYes());
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_FALSE(soundsOnDiskAtExit);
    EXPECT_TRUE(game.stage.audio().played().empty());
    EXPECT_EQ(backs, 0);
}

}  // namespace
