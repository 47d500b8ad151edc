#include "engine/scene/text_field.h"

#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/platform/text_input.h"

namespace eng {

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder,
                                                     const std::string& fontName, float fontSize) {
    return textFieldWithPlaceHolder(placeholder, Size::ZERO, TextHAlignment::LEFT, fontName, fontSize);
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                     TextHAlignment alignment, const std::string& fontName,
                                                     float fontSize) {
    // A name ending in .ttf is a font file; anything else a system font.
    bool file = fontName.size() > 4 && fontName.compare(fontName.size() - 4, 4, ".ttf") == 0;
    return createWith(new (std::nothrow) TextFieldTTF(), [&](TextFieldTTF& f) {
        f.placeholder_ = placeholder;
        return f.initWith("", fontName, fontSize, dimensions, alignment, TextVAlignment::TOP, !file);
    });
}

TextFieldTTF::~TextFieldTTF() {
    // Keeps TextInput from pointing at a destroyed field.
    TextInput::detach(this);
}

bool TextFieldTTF::attachWithIME() {
    TextInput::attach(this);
    if (GLView* v = Director::getInstance()->getOpenGLView()) v->setIMEKeyboardState(true);
    return true;
}

bool TextFieldTTF::detachWithIME() {
    // A field that is not attached must not close the keyboard another field is using.
    if (TextInput::attached() != this) return false;
    TextInput::detach(this);
    if (GLView* v = Director::getInstance()->getOpenGLView()) v->setIMEKeyboardState(false);
    return true;
}

bool TextFieldTTF::isAttachedWithIME() const {
    return TextInput::attached() == this;
}

void TextFieldTTF::setString(const std::string& text) {
    text_ = text;
    updateContent();
}

void TextFieldTTF::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    updateContent();
}

// Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): the two bytes C3
// A9 count as one.
size_t TextFieldTTF::getCharCount() const {
    size_t n = 0;
    for (unsigned char c : text_)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void TextFieldTTF::insertText(const std::string& text) {
    // A newline ends the edit, as on a phone keyboard.
    size_t nl = text.find('\n');
    // With no newline, nl is npos and the whole text is taken. "ab\ncd" adds "ab", drops "cd" and
    // detaches.
    std::string add = text.substr(0, nl);
    if (!add.empty()) setString(text_ + add);
    if (nl != std::string::npos) detachWithIME();
}

void TextFieldTTF::deleteBackward() {
    // Also keeps size() - 1 below from wrapping round.
    if (text_.empty()) return;
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;  // whole UTF-8 character
    // For "a" followed by a two-byte character, i goes from 2 to 1 and "a" remains.
    setString(text_.substr(0, i));
}

void TextFieldTTF::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    if (!text_.empty()) {
        Label::draw(renderer, transform, flags);
        return;
    }
    // The text colour is swapped only for this draw, as displayedString() supplies the
    // placeholder; restoring it keeps the colour for real text.
    Color4B saved = textColor_;
    textColor_ = placeholderColor_;
    Label::draw(renderer, transform, flags);
    textColor_ = saved;
}

}  // namespace eng
