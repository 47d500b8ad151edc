/*
 * Feeds the outfit array to the shared shop list: a row count, one cell per row and the route to
 * the owner's social callback.
 */
#include "shop/layer_scroll_clothes.h"

#include "shop/object_scroll_cell_clothes.h"

const LayerScrollBase::ListKind LayerScrollClothes::kKind{"clothes", "index_clothing",
                                                          ObjectScrollCellBase::CELL_LOCKED_FACEBOOK};

int LayerScrollClothes::getNumberOfItems(SPCollectionView*, int) {
    return itemCount(kKind);
}

SPCollectionViewCell* LayerScrollClothes::getCellItem(SPCollectionView* view, int, int item) {
    ObjectScrollCellClothes* cell = ObjectScrollCellClothes::create();
    // Set before setUpCell() hands the cell to the view, so the first build can already draw the
    // picture.
    if (cell) cell->setOnCellUpdate([cell] { cell->assemble(); });
    return setUpCell(cell, view, item, kKind);
}

void LayerScrollClothes::askSocial(const Callback& unlock) {
    const SocialCallback social = OnSocial;
    social(unlock);
}
