// The goal post the ball must pass: the crossbar image with a tall purple upright hanging behind
// its right-hand end. The scenes test balls against scoringWindow() of the goal's box.
#pragma once

#include "engine/core/rect.h"
#include "engine/scene/sprite.h"

class ObjectGoal : public eng::Sprite {
  public:
    // Tag of the upright child.
    static const int kUprightTag = 1;

    ENG_CREATE_FUNC(ObjectGoal)

    // Sizes itself from the parent: call after adding the goal.
    void assemble();

    // The scoring window for a goal whose own bounding box (children excluded) is box: a narrow
    // band inside the right part of the goal, where the ball passes between the posts.
    static eng::Rect scoringWindow(const eng::Rect& box);

  protected:
    ObjectGoal() = default;
};
