/*
 * Feeds the ball array to the shared shop list: a row count, one cell per row and the route to the
 * owner's social callback.
 */
#include "shop/layer_scroll_balls.h"

#include "shop/object_scroll_cell_balls.h"

const LayerScrollBase::ListKind LayerScrollBalls::kKind{"balls", "index_ball",
                                                        ObjectScrollCellBase::CELL_LOCKED_TWITTER};

int LayerScrollBalls::getNumberOfItems(SPCollectionView*, int) {
    return itemCount(kKind);
}

SPCollectionViewCell* LayerScrollBalls::getCellItem(SPCollectionView* view, int, int item) {
    ObjectScrollCellBalls* cell = ObjectScrollCellBalls::create();
    if (cell) cell->setOnCellUpdate([cell] { cell->assemble(); });
    return setUpCell(cell, view, item, kKind);
}

void LayerScrollBalls::askSocial(const Callback& unlock) {
    // Calling a copy keeps the function alive even if OnSocial is replaced while it runs.
    const SocialCallback social = OnSocial;
    social(unlock);
}
