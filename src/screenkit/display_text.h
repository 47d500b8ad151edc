// Text in the game's display font, added to a parent in one call: headings, numbers, captions.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/vec2.h"

namespace eng {
class Label;
class Node;
}  // namespace eng

namespace screenkit {

// A label of text in the display font, font size fontSize points, at position in parent's space.
eng::Label* addDisplayText(eng::Node* parent, const std::string& text, float fontSize,
                           const eng::Vec2& position, const eng::Color3B& color = eng::Color3B(255, 255, 255),
                           const eng::Vec2& anchor = eng::Vec2(0.5f, 0.5f));

}  // namespace screenkit
