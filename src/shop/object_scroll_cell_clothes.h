// A cell of the shop's outfit list: the tile with the outfit's picture.
#pragma once

#include "shop/object_scroll_cell_base.h"

class ObjectScrollCellClothes : public ObjectScrollCellBase {
  public:
    ENG_CREATE_FUNC(ObjectScrollCellClothes)

    // The outfit's picture on an owned entry's tile (nothing on a locked one).
    void assemble() { assembleItem("items/clothes_%d.png"); }

  protected:
    ObjectScrollCellClothes() = default;
};
