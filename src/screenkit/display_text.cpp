/*
 * Fills in the kit's label description with the display font and the caller's values, builds the
 * label and attaches it to parent, returning it so that callers can measure, recolour or tag it.
 */
#include "screenkit/display_text.h"

#include "engine/scene/label.h"
#include "kit/nodes/creator.h"
#include "screenkit/palette.h"

namespace screenkit {

eng::Label* addDisplayText(eng::Node* parent, const std::string& text, float fontSize,
                           const eng::Vec2& position, const eng::Color3B& color, const eng::Vec2& anchor) {
    vrk::vrk_label d;
    d.font = kFontDisplay;
    d.font_size = fontSize;
    d.text = text;
    d.position = position;
    d.color = color;
    d.anchor = anchor;
    eng::Label* label = vrk::cl(d, false);
    parent->addChild(label);
    return label;
}

}  // namespace screenkit
