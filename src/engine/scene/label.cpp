/*
 * Measures text as soon as anything that affects its size changes, and leaves the drawing to the
 * renderer. Text, font, font size and dimensions all lead to updateContent, which stores the
 * metrics and sets the content size. Alignment, colours and outline are only stored and are read
 * at the next draw. Measuring and drawing both take their text from displayedString, so a subclass
 * that overrides it changes both together.
 */
#include "engine/scene/label.h"

#include "engine/platform/console.h"

namespace eng {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return createWith(new (std::nothrow) Label(), [&](Label& l) {
        return l.initWith(text, fontFile, fontSize, dimensions, h, v, false);
    });
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return createWith(new (std::nothrow) Label(),
                      [&](Label& l) { return l.initWith(text, font, fontSize, dimensions, h, v, true); });
}

Label* Label::create() {
    return createWithSystemFont("", "", 12.f);
}

bool Label::initWith(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                     TextHAlignment h, TextVAlignment v, bool systemFont) {
    if (!Node::init()) return false;
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
    text_ = text;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = h;
    vAlign_ = v;
    // This comes last because both font setters measure at once, using the text, size and
    // dimensions stored above.
    if (systemFont) {
        setSystemFontName(font);
    } else {
        setFontFile(font);
    }
    return true;
}

void Label::setFontFile(const std::string& fontFile) {
    systemFont_ = false;
    // The requested name is kept even if the fallback is used below, so the name and the resolved
    // path can belong to different fonts.
    fontName_ = fontFile;
    FontCache* fc = FontCache::getInstance();
    fontPath_ = fc->resolveFontFile(fontFile);
    if (fontPath_.empty()) {
        // Still show the text rather than nothing.
        log("ENGINE :: Font not found for label: %s", fontFile.c_str());
        fontPath_ = fc->resolveSystemFont("");
    }
    updateContent();
}

void Label::setSystemFontName(const std::string& name) {
    systemFont_ = true;
    fontName_ = name;
    fontPath_ = FontCache::getInstance()->resolveSystemFont(name);
    updateContent();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateContent();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    updateContent();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    hAlign_ = h;
}
void Label::setVerticalAlignment(TextVAlignment v) {
    vAlign_ = v;
}
void Label::setAlignment(TextHAlignment h) {
    hAlign_ = h;
}
void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    updateContent();
}

void Label::updateContent() {
    metrics_ = FontCache::getInstance()->measure(displayedString(), fontPath_, fontSize_);
    Size s = metrics_.size;
    // Each axis is fixed on its own: text measured at 120 x 30 with dimensions 200 x 0 gives a box
    // of 200 x 30. The metrics keep the measured size.
    if (dimensions_.width > 0.f) s.width = dimensions_.width;
    if (dimensions_.height > 0.f) s.height = dimensions_.height;
    setContentSize(s);
}

void Label::draw(Renderer* renderer, const AffineTransform& transform, uint32_t /*flags*/) {
    if (!renderer || opacity_ == 0 || displayedString().empty()) return;
    TextDraw t;
    t.text = displayedString();
    t.fontPath = fontPath_;
    t.fontSize = fontSize_;
    // 255 acts as 1 in these products: a text channel of 200 with a node channel of 128 gives 200
    // * 128 / 255 = 100, rounded down.
    t.color = Color4B(uint8_t(textColor_.r * color_.r / 255), uint8_t(textColor_.g * color_.g / 255),
                      uint8_t(textColor_.b * color_.b / 255), uint8_t(textColor_.a * opacity_ / 255));
    t.hAlign = hAlign_;
    t.vAlign = vAlign_;
    t.box = contentSize_;
    t.transform = transform;
    t.outlineSize = outlineSize_;
    t.outlineColor = outlineColor_;
    renderer->drawText(t);
}

}  // namespace eng
