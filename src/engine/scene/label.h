// Text from a TrueType file or a system font. Content size is the measured text (or the fixed
// dimensions when given); with several lines each is placed within the widest by the
// horizontal alignment. Measured when built, so a neighbour can read its box at once.
#pragma once

#include <string>

#include "engine/render/font_cache.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"

namespace eng {

class Label : public Node {
  public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* create();

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return text_; }
    int getStringNumLines() const { return int(metrics_.lines.size()); }

    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    // Zero keeps the measured size.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }

    // For a TTF label the font file; for a system-font label the family name.
    void setFontFile(const std::string& fontFile);
    void setSystemFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    const std::string& getResolvedFontPath() const { return fontPath_; }
    bool isSystemFont() const { return systemFont_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setSystemFontSize(float size) { setFontSize(size); }
    float getSystemFontSize() const { return fontSize_; }
    float getLineHeight() const { return metrics_.lineHeight; }
    const TextMetrics& getMetrics() const { return metrics_; }

    // Text colour with alpha; multiplied by the node colour and opacity when drawn.
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    void enableOutline(const Color4B& color, int size) {
        outlineColor_ = color;
        outlineSize_ = float(size);
    }
    void disableEffect() { outlineSize_ = 0.f; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

  protected:
    Label() = default;
    bool initWith(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                  TextHAlignment h, TextVAlignment v, bool systemFont);
    // Re-measures the displayed text and updates the content size.
    void updateContent();
    // What is drawn and measured; a text field shows its placeholder here when empty.
    virtual const std::string& displayedString() const { return text_; }

    std::string text_;
    std::string fontName_;
    std::string fontPath_;
    bool systemFont_ = false;
    float fontSize_ = 12.f;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B::WHITE;
    Color4B outlineColor_;
    float outlineSize_ = 0.f;
    TextMetrics metrics_;
};

}  // namespace eng
