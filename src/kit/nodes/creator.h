// Builders: every sprite, label and button of every screen comes from one of these. They return
// an autoreleased node and never add it to a parent, set a z-order, tag, name or visibility, or
// start actions: the caller does that.
#pragma once

#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "kit/nodes/descriptors.h"

namespace vrk {

class VRKNodeButton;

// With recentre set, the sprite keeps its place on screen but ends anchored at its centre (so
// later scale actions act around the centre).
eng::Sprite* cs(vrk_sprite descriptor, bool recentre = false);
// With systemFont set, font is a system font name instead of a TrueType file. No recentre step.
eng::Label* cl(vrk_label descriptor, bool systemFont = false);
// The button's touch handling is registered; recentre as for cs.
VRKNodeButton* cb(vrk_button descriptor, bool recentre = false);

namespace creator {

// Applies the sprite part of a descriptor to an existing sprite (or button): image or plain
// rectangle, scale, position, anchor, opacity, colour, then callback.
void set(vrk_sprite descriptor, eng::Sprite* sprite);

}  // namespace creator

}  // namespace vrk
