/*
 * Places a text field inside a button and drives an edit session from the button's callbacks.
 * editing_ marks the session, and savedText_ holds the text to put back if nothing is typed.
 * Without a text field, the setters and beginEdit() do nothing and getText() returns an empty
 * string.
 */
#include "kit/nodes/node_input.h"

#include <new>

#include "engine/core/rect.h"
#include "engine/scene/text_field.h"
#include "kit/util/log.h"

namespace vrk {

void VRKNodeInput::assemble(const eng::Size& size, const eng::Color3B& color, const std::string& font) {
    // Sizing comes first because the font and centre derive from the content size: height 80 gives
    // font size 40.
    setTextureRect(eng::Rect(0.f, 0.f, size.width, size.height));
    VRKNodeButton::assemble();
    // These occupy the button's own callback slots; replacing either one later cuts off that half
    // of the editing.
    setOnButtonReleased([this](VRKNodeButton*) { beginEdit(); });
    setOnButtonPressedOutside([this](VRKNodeButton*) { endEdit(); });

    const eng::Size content = getContentSize();
    textField_ = eng::TextFieldTTF::textFieldWithPlaceHolder("", font, content.height * 0.5f);
    if (!textField_) {
        vrklog("VRK INPUT :: Text field creation failed for font " + font + ".", false);
        return;
    }
    textField_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    textField_->setPosition(content.width * 0.5f, content.height * 0.5f);
    setTextColor(color);
    textField_->setHorizontalAlignment(eng::TextHAlignment::CENTER);
    textField_->setVerticalAlignment(eng::TextVAlignment::CENTER);
    addChild(textField_);
}

std::string VRKNodeInput::getText() const {
    return textField_ ? textField_->getString() : std::string();
}

void VRKNodeInput::setText(const std::string& text) {
    if (textField_) textField_->setString(text);
}

void VRKNodeInput::setTextColor(const eng::Color3B& color) {
    if (textField_) textField_->setTextColor(eng::Color4B(color, 255));
}

void VRKNodeInput::beginEdit() {
    if (!textField_) return;
    // A second tap with nothing typed yet would otherwise save the cleared field and lose the
    // text from before the first tap.
    if (!(editing_ && textField_->getString().empty())) savedText_ = textField_->getString();
    editing_ = true;
    textField_->setString("");
    textField_->attachWithIME();
    EditCallback callback = onBeginEdit_;
    callback();
}

void VRKNodeInput::endEdit() {
    // Every touch outside arrives here, so idle ones must leave without firing the callback.
    if (!editing_) return;
    editing_ = false;
    // Restored before the callback, which therefore reads the final text.
    if (textField_->getString().empty()) textField_->setString(savedText_);
    textField_->detachWithIME();
    EditCallback callback = onEndEdit_;
    callback();
}

}  // namespace vrk
