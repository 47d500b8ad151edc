// A one-line editable label. Attached to the platform's text input it receives typed text;
// while empty it shows its placeholder (in the placeholder colour).
#pragma once

#include <string>

#include "engine/platform/text_input.h"
#include "engine/scene/label.h"

namespace eng {

class TextFieldTTF : public Label, public TextInputReceiver {
  public:
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                  float fontSize);
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                  TextHAlignment alignment, const std::string& fontName,
                                                  float fontSize);
    ~TextFieldTTF() override;

    // Opens / closes the platform's text input for this field. Only one field is attached at a time.
    virtual bool attachWithIME();
    virtual bool detachWithIME();
    bool isAttachedWithIME() const;

    void setString(const std::string& text) override;
    const std::string& getString() const override { return text_; }
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color4B& color) { placeholderColor_ = color; }
    const Color4B& getPlaceHolderColor() const { return placeholderColor_; }
    size_t getCharCount() const;

    // From the platform's text input (UTF-8).
    void insertText(const std::string& text) override;
    void deleteBackward() override;

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

  protected:
    TextFieldTTF() = default;
    const std::string& displayedString() const override { return text_.empty() ? placeholder_ : text_; }

    std::string placeholder_;
    Color4B placeholderColor_ = Color4B(127, 127, 127, 255);
};

}  // namespace eng
