/*
 * Feeds key presses and releases through the stage to a layer that is its own keyboard adapter,
 * and checks its callbacks and its list of held keys. The fixture's callbacks write to a log, so a
 * test can compare the order of calls with what getPressedKeys reports. A press calls back before
 * the key is listed, and a release calls back only for a listed key.
 */
#include "kit/input/input_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "support/scene_fixture.h"
#include "support/stage.h"

namespace {

using Key = eng::EventKeyboard::KeyCode;

// Shaped like the screens that react to the back key.
class BackLayer : public eng::Layer, public vrk::VRKInputKeyboard {
  public:
    ENG_CREATE_FUNC(BackLayer)
    bool init() override {
        if (!eng::Layer::init()) return false;
        // The layer passes itself as the node to listen on, and does so only once the base layer
        // has been set up.
        assemble(this);
        return true;
    }
};

// Puts a fresh BackLayer in the scene for each test, with callbacks that record what they are
// told.
class InputKeyboard : public SceneFixture {
  protected:
    void SetUp() override {
        // The base has to run first, because the scene used below belongs to it.
        SceneFixture::SetUp();
        back = BackLayer::create();
        back->setOnKeyboardPressed([this](Key k) {
            log.push_back("pressed " + std::to_string(int(k)));
            heldAtPress = back->getPressedKeys().size();
        });
        back->setOnKeyboardReleased([this](Key k) { log.push_back("released " + std::to_string(int(k))); });
        scene->addChild(back);
    }
    BackLayer* back = nullptr;
    std::vector<std::string> log;
    // Starts at a value no test expects, so a callback that never ran cannot pass for an empty
    // list.
    size_t heldAtPress = 99;
};

TEST_F(InputKeyboard, BackKeyArrivesAsCodeSixAndIsForgottenOnRelease) {
    stage.keyDown(eng::EventKeyboard::KEY_BACK);
    EXPECT_EQ(heldAtPress, 0u) << "the pressed callback runs before the key is listed";
    // The back key went in, yet it is listed as KEY_ESCAPE: the two arrive as one code.
    EXPECT_EQ(back->getPressedKeys(), std::vector<Key>{Key::KEY_ESCAPE});
    stage.keyUp(eng::EventKeyboard::KEY_BACK);
    EXPECT_EQ(log, (std::vector<std::string>{"pressed 6", "released 6"}));
    EXPECT_TRUE(back->getPressedKeys().empty());
}

TEST_F(InputKeyboard, HeldKeysListInPressOrderWithRepeats) {
    stage.keyDown(Key::KEY_A);
    stage.keyDown(Key::KEY_ESCAPE);
    stage.keyDown(Key::KEY_A);
    EXPECT_EQ(back->getPressedKeys(), (std::vector<Key>{Key::KEY_A, Key::KEY_ESCAPE, Key::KEY_A}));
    stage.keyUp(Key::KEY_A);
    // One release takes out only the earliest entry for that key, so the second A stays behind
    // Escape.
    EXPECT_EQ(back->getPressedKeys(), (std::vector<Key>{Key::KEY_ESCAPE, Key::KEY_A}));
}

TEST_F(InputKeyboard, DisabledBetweenPressAndReleaseKeepsTheKeyUntilALaterRelease) {
    stage.keyDown(Key::KEY_ESCAPE);
    back->setKeyboardEnabled(false);
    stage.keyUp(Key::KEY_ESCAPE);
    EXPECT_EQ(log, std::vector<std::string>{"pressed 6"});
    EXPECT_EQ(back->getPressedKeys(), std::vector<Key>{Key::KEY_ESCAPE});

    // Pressed while disabled: never listed, so its release later calls nothing.
    stage.keyDown(Key::KEY_SPACE);
    // Enabling again does not catch up on the press that was missed.
    back->setKeyboardEnabled(true);
    stage.keyUp(Key::KEY_SPACE);
    EXPECT_EQ(log, std::vector<std::string>{"pressed 6"});

    stage.keyUp(Key::KEY_ESCAPE);
    EXPECT_EQ(log, (std::vector<std::string>{"pressed 6", "released 6"}));
    EXPECT_TRUE(back->getPressedKeys().empty());
}

// The usual back handler closes its own screen; nothing may run on the freed back.
TEST_F(InputKeyboard, BackHandlerMayRemoveItsOwnLayer) {
    int closed = 0;
    // The handler removes its layer while the key event is still being delivered. The second key
    // press below must then find no listener, so the count stays at 1.
    back->setOnKeyboardPressed([this, &closed](Key) {
        ++closed;
        back->removeFromParentAndCleanup(true);
    });
    stage.key(Key::KEY_ESCAPE);
    stage.step();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    stage.key(Key::KEY_ESCAPE);
    EXPECT_EQ(closed, 1);
}

}  // namespace
