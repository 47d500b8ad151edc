// The game's look: its four colours and its two fonts. Every screen takes them from here so a
// colour or a font changes in one place.
#pragma once

#include "engine/core/color.h"

namespace screenkit {

// The scene-change fade and the translucent panels.
constexpr eng::Color3B kTeal{41, 79, 81};
// Text on light ground: rewards, hints.
constexpr eng::Color3B kDarkText{2, 50, 52};
// Captions that must stand out: "COINS COLLECTED", the end panel's arrows.
constexpr eng::Color3B kGold{255, 218, 62};
// Text on the ribbon banners of the screens.
constexpr eng::Color3B kBannerText{47, 99, 97};

// Headings, buttons, numbers on platforms and counters.
constexpr const char* kFontDisplay = "files/font_superstar.ttf";
// The seven-segment digits of the scoreboard.
constexpr const char* kFontDigital = "files/font_digital.ttf";

}  // namespace screenkit
