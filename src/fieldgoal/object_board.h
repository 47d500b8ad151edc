// The stadium scoreboard of the field-goal games: an image with four digital read-outs (minutes,
// seconds, goals, coins). The seconds beep once per whole second from 5 down to 0 and both clock
// read-outs turn red for the last seconds. A board counts down once: every game builds a new one.
#pragma once

#include <climits>

#include "engine/scene/sprite.h"

namespace eng {
class Label;
}

class ObjectBoard : public eng::Sprite {
  public:
    ENG_CREATE_FUNC(ObjectBoard)

    // Sizes itself from the parent: call after adding the board.
    void assemble();

    eng::Label* getLabelMinutes();
    eng::Label* getLabelSeconds();
    eng::Label* getLabelGoals();
    eng::Label* getLabelCoins();

    // Three digits at least: 0 "000", 42 "042", 1000 "1000".
    void updateGoals(float goals);
    void updateCoins(float coins);
    // Seconds left, truncated towards zero; beeps and turns red at 5 and below.
    void updateSeconds(float seconds);

    int getLastShownSecond() const { return lastShownSecond; }

  protected:
    ObjectBoard() = default;

    eng::Label* makeLabel(float x, float y, float fontSize);

    int lastShownSecond = INT_MAX;
    eng::Label* labelMinutes = nullptr;
    eng::Label* labelSeconds = nullptr;
    eng::Label* labelGoals = nullptr;
    eng::Label* labelCoins = nullptr;
};
