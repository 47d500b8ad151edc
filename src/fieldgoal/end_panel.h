// The panel the timed field-goal game ends with: "TIME'S UP!" over the translucent teal and either
// the coins collected with a home button, or "WHOOPS!" with a replay button when no goal was
// scored. Its pieces fly in from the edges.
#pragma once

#include <functional>

namespace eng {
class Node;
class Sprite;
}  // namespace eng

struct EndPanelResult {
    int goals = 0;
    int coins = 0;
};

// Builds the panel over everything in parent (which is the whole screen) and returns it. onHome
// runs on the home button (shown after a goal), onReplay on the replay button (no goal).
eng::Sprite* buildEndPanel(eng::Node* parent, const EndPanelResult& result, std::function<void()> onHome,
                           std::function<void()> onReplay);
