// The ball: thrown between players in the main mode, kicked in the field-goal games. Its image
// follows the ball selected in the shop.
#pragma once

#include "engine/scene/sprite.h"

class ObjectFootball : public eng::Sprite {
  public:
    ENG_CREATE_FUNC(ObjectFootball)

    // Set once a field-goal ball has been counted, so it scores at most once.
    virtual void setFootballScored(bool scored) { footballScored = scored; }
    virtual bool getFootballScored() { return footballScored; }

    // "items/ball_%d.png" with the selected "index_ball".
    void assembleSkin();
    // assembleSkin(), then 0.03375 of the parent's height wide; call after adding the ball.
    void assemble();

  protected:
    ObjectFootball() = default;

    bool footballScored = false;
};
