// A cell of the shop's ball list: the tile with the ball's picture.
#pragma once

#include "shop/object_scroll_cell_base.h"

class ObjectScrollCellBalls : public ObjectScrollCellBase {
  public:
    ENG_CREATE_FUNC(ObjectScrollCellBalls)

    // The ball's picture on an owned entry's tile (nothing on a locked one).
    void assemble() { assembleItem("items/ball_%d.png"); }

  protected:
    ObjectScrollCellBalls() = default;
};
