/*
 * Builds the goal from its image and a long pole child, and works out which part of the goal's box
 * counts for scoring.
 */
#include "fieldgoal/object_goal.h"

#include "kit/nodes/creator.h"
#include "screenkit/layout.h"

void ObjectGoal::assemble() {
    setTexture("bonus/gate_0.png");
    screenkit::scaleToParentHeight(this, 0.187f);

    const eng::Size& size = getContentSize();
    // The pole, drawn behind the goal image so the crossbar's collar caps it.
    vrk::vrk_sprite d;
    d.file = "bonus/gate_pole.png";
    d.width = size.width * 0.35f;
    d.height = size.height * 5.f;
    d.position = eng::Vec2(size.width, size.height * 0.05f);
    d.anchor = eng::Vec2(1.f, 1.f);
    addChild(vrk::cs(d, false), -10, kUprightTag);
}

eng::Rect ObjectGoal::scoringWindow(const eng::Rect& box) {
    // A box at (0, 0) of 100 x 100 gives x from 70 to 95 and y from 20 to 93.
    return eng::Rect(box.origin.x + 0.7f * box.size.width, box.origin.y + 0.2f * box.size.height,
                     0.25f * box.size.width, 0.73f * box.size.height);
}
