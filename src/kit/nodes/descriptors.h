// Descriptor records: plain values with a default for every setting, handed by value to the
// builders in creator.h. A caller sets only what differs from the defaults.
//
// Position and anchor come in two forms, a vector and separate components; a component wins
// whenever it differs from its default. So a component of exactly 0 (position) or 0.5 (anchor)
// cannot override the vector: screens rely on that, keep it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/color.h"
#include "engine/core/size.h"
#include "engine/core/vec2.h"

namespace eng {
class Node;
}

namespace vrk {

class VRKNodeButton;

// What every button callback receives: the button itself, so one handler can serve several.
using ButtonCallback = std::function<void(VRKNodeButton*)>;

struct vrk_node {
    eng::Vec2 position{0.f, 0.f};
    eng::Vec2 anchor{0.5f, 0.5f};
    // Replace position's x / y when not 0.
    float x = 0.f;
    float y = 0.f;
    // Replace anchor's x / y when not 0.5.
    float anchor_x = 0.5f;
    float anchor_y = 0.5f;
    // Only the low 8 bits are applied.
    int32_t opacity = 255;
    eng::Color3B color{255, 255, 255};
    // Last step of a build, with the finished node. An emptied function throws std::bad_function_call.
    std::function<void(eng::Node*)> callback = [](eng::Node*) {};
};

struct vrk_sprite : vrk_node {
    // Image path, e.g. "bonus/gate_0.png". Empty with both sizes given: a plain rectangle of color.
    std::string file;
    // Wanted displayed size; -1 means not given.
    float width = -1.f;
    float height = -1.f;
    // Each component that is not -1 replaces width / height.
    eng::Size size{-1.f, -1.f};
};

struct vrk_label : vrk_node {
    std::string text;
    // A TrueType file ("files/font_digital.ttf"), or a system font name with cl's system-font flag.
    std::string font;
    float font_size = 0.f;
    // 0 left, 1 centre, 2 right.
    int h_alignment = 1;
    // 0 top, 1 centre, 2 bottom.
    int v_alignment = 1;
};

// The released-outside callback has no member here; set it on the finished button.
struct vrk_button : vrk_sprite {
    ButtonCallback pr = [](VRKNodeButton*) {};  // pressed
    ButtonCallback pm = [](VRKNodeButton*) {};  // pressed-move
    ButtonCallback po = [](VRKNodeButton*) {};  // pressed-outside
    ButtonCallback rl = [](VRKNodeButton*) {};  // released
};

}  // namespace vrk
