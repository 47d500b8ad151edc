/*
 * Taps and types into a text input node and checks when an edit starts and ends and which text is
 * left afterwards. A tap on the field clears the text, attaches the field to text input and opens
 * the keyboard; a tap elsewhere closes the edit and brings the earlier text back if nothing was
 * typed. The fixture starts each test with the text "old" and counts the begin and end callbacks.
 */
#include "kit/nodes/node_input.h"

#include <gtest/gtest.h>

#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/text_input.h"
#include "engine/scene/scene.h"
#include "engine/scene/text_field.h"
#include "support/scene_fixture.h"
#include "support/stage.h"

namespace {

const eng::Vec2 kField(540.f, 960.f);
// 760 below the node's position, well outside a field 120 high.
const eng::Vec2 kElsewhere(540.f, 200.f);

class NodeInput : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        input = vrk::VRKNodeInput::create();
        input->setColor(eng::Color3B(2, 50, 52));
        input->assemble(eng::Size(600.f, 120.f), eng::Color3B(255, 218, 62), "files/font_digital.ttf");
        input->setPosition(kField);
        input->setOnBeginEdit([this] { ++begins; });
        input->setOnEndEdit([this] { ++ends; });
        // Set after the callbacks are hooked up, yet the tests count from zero: setting text in
        // code is not an edit.
        input->setText("old");
        scene->addChild(input);
    }
    // Asks the view rather than the node, so the tests see the real keyboard state and not just
    // the node's editing flag.
    bool keyboardOpen() const { return stage.director()->getOpenGLView()->isIMEKeyboardOpen(); }

    vrk::VRKNodeInput* input = nullptr;
    int begins = 0;
    int ends = 0;
};

TEST_F(NodeInput, AssemblesACentredFieldOfTheGivenSize) {
    EXPECT_EQ(input->getContentSize(), eng::Size(600.f, 120.f));
    EXPECT_EQ(input->getTexture(), nullptr);
    eng::TextFieldTTF* field = input->getTextField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getParent(), input);
    EXPECT_EQ(field->getFontSize(), 60.f);
    EXPECT_EQ(field->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    // Half of 600 x 120, the middle of the node in its own space.
    EXPECT_EQ(field->getPosition(), eng::Vec2(300.f, 60.f));
    // The colour is given without alpha and arrives fully opaque.
    EXPECT_EQ(field->getTextColor(), eng::Color4B(255, 218, 62, 255));
    EXPECT_EQ(field->getHorizontalAlignment(), eng::TextHAlignment::CENTER);
    EXPECT_EQ(field->getVerticalAlignment(), eng::TextVAlignment::CENTER);
    EXPECT_EQ(field->getPlaceHolder(), "");
    input->setTextColor(eng::Color3B(1, 2, 3));
    EXPECT_EQ(field->getTextColor(), eng::Color4B(1, 2, 3, 255));
}

TEST_F(NodeInput, TapEditsAndATapElsewhereWithoutTypingKeepsTheOldText) {
    stage.tap(kField);
    EXPECT_TRUE(input->getEditing());
    // Starting an edit empties the field; the old text is held back until the edit ends.
    EXPECT_EQ(input->getText(), "");
    EXPECT_EQ(eng::TextInput::attached(), input->getTextField());
    EXPECT_TRUE(keyboardOpen());
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 0);

    stage.tap(kElsewhere);
    EXPECT_FALSE(input->getEditing());
    EXPECT_EQ(input->getText(), "old");
    EXPECT_EQ(eng::TextInput::attached(), nullptr);
    EXPECT_FALSE(keyboardOpen());
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);

    // Not editing: another tap elsewhere ends nothing.
    stage.tap(kElsewhere);
    EXPECT_EQ(ends, 1);
}

TEST_F(NodeInput, TypedWordArrivesThroughTheEngineAndStays) {
    stage.tap(kField);
    stage.typeText("word");
    EXPECT_EQ(input->getText(), "word");
    stage.step();
    stage.tap(kElsewhere);
    // Something was typed, so ending the edit does not bring "old" back.
    EXPECT_EQ(input->getText(), "word");
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(keyboardOpen());
}

TEST_F(NodeInput, OnlyATapOnTheFieldStartsAnEdit) {
    // Pressed on the field but released elsewhere: no edit.
    stage.touchDown(0, kField);
    // The finger leaves before release, so a press on the field alone must not clear the text or
    // count as a begin.
    stage.touchMove(0, kElsewhere);
    stage.touchUp(0, kElsewhere);
    EXPECT_FALSE(input->getEditing());
    EXPECT_EQ(begins, 0);
    EXPECT_EQ(input->getText(), "old");
}

// A second tap while editing starts a new edit; with nothing typed in between it must not
// swap the text from before the first tap for the cleared field.
TEST_F(NodeInput, SecondTapWithNothingTypedStillRestoresTheOldText) {
    stage.tap(kField);
    stage.tap(kField);
    EXPECT_EQ(begins, 2);
    stage.tap(kElsewhere);
    EXPECT_EQ(input->getText(), "old");
    // Two begins but one end: the second tap restarts the edit without closing the first.
    EXPECT_EQ(ends, 1);

    // Typed text before the second tap is what an untyped end brings back.
    stage.tap(kField);
    stage.typeText("first");
    stage.tap(kField);
    // The second tap clears the field again, but this time it has "first" to remember in place of
    // "old".
    EXPECT_EQ(input->getText(), "");
    stage.tap(kElsewhere);
    EXPECT_EQ(input->getText(), "first");
}

}  // namespace
