#include "shop/layer_scroll_base.h"

#include <algorithm>

#include "data/data_external_user.h"
#include "engine/core/ref.h"
#include "screenkit/screen_kit.h"
#include "shop/object_scroll_cell_base.h"
#include "ui/sp_collection_view.h"

namespace {

// The entry unlocked through the social panel instead of coins.
const int kSocialItem = 1;

}  // namespace

eng::Size LayerScrollBase::getCellSize(SPCollectionView* v) {
    const eng::Size& size = v->getContentSize();
    return eng::Size(size.width, size.height * 0.25f);
}

SPCollectionView* LayerScrollBase::getView() {
    if (!view) {
        const eng::Size& size = getContentSize();
        view = SPCollectionView::createWithSize(size);
        view->setCollectionViewDelegate(this);
        // The view keeps its centred anchor (its touches assume it), so this covers the layer.
        view->setPosition(size.width * 0.5f, size.height * 0.5f);
        addChild(view);
    }
    return view;
}

int LayerScrollBase::itemCount(const ListKind& kind) const {
    return DataExternalUser::getInstance()->getItemCount(kind.array);
}

SPCollectionViewCell* LayerScrollBase::setUpCell(ObjectScrollCellBase* cell, SPCollectionView* v, int item,
                                                 const ListKind& kind) {
    if (!cell) return nullptr;
    auto data = DataExternalUser::getInstance();
    int state = ObjectScrollCellBase::CELL_UNLOCKED;
    if (data->getItemLocked(kind.array, item)) {
        state = item == kSocialItem ? kind.socialState : ObjectScrollCellBase::CELL_LOCKED;
    } else if (item == data->getItemsInt(kind.selection)) {
        state = ObjectScrollCellBase::CELL_SELECTED;
    }
    cell->setCellState(state);
    cell->setCellIndex(item);
    // The cell owns this handler, so it holds no reference to itself.
    cell->setOnCellPress([this, cell, kind] { pressCell(cell, kind); });
    v->addCell(cell);
    scrollCells.push_back(cell);
    return cell;
}

void LayerScrollBase::pressCell(ObjectScrollCellBase* cell, const ListKind& kind) {
    // A row half scrolled out of the list still has its whole tile button, but only the part in
    // the list may take a tap: the view holds the touch exactly when it began inside the list (the
    // tile hears the lift before the view lets go of it).
    if (view && !view->getIsTouching()) return;
    const int state = cell->getCellState();
    if (state == ObjectScrollCellBase::CELL_LOCKED_FACEBOOK ||
        state == ObjectScrollCellBase::CELL_LOCKED_TWITTER) {
        // The action may run long after this tap; the cell must still be there.
        eng::RefPtr<ObjectScrollCellBase> kept(cell);
        askSocial([this, kept, kind] { selectOrBuy(kept.get(), kind); });
        return;
    }
    selectOrBuy(cell, kind);
}

void LayerScrollBase::selectOrBuy(ObjectScrollCellBase* cell, const ListKind& kind) {
    auto data = DataExternalUser::getInstance();
    const int item = cell->getCellIndex();
    if (item == data->getItemsInt(kind.selection)) return;
    if (item < 0 || item >= data->getItemCount(kind.array)) return;

    if (data->getItemLocked(kind.array, item)) {
        // No message for too few coins; the social entry never needs any.
        if (data->getInt("coins") < data->getItemsInt("price") && item != kSocialItem) return;
        data->setItemsInt(kind.selection, item);
        data->setItemLocked(kind.array, item, false);
        cell->unlock([this, cell, item] { completeUnlock(cell, item); });
        screenkit::playGameSound("sounds/buy");
        return;
    }

    data->setItemsInt(kind.selection, item);
    // The reload removes every cell, this one included.
    scrollCells.clear();
    getView()->reloadData();
    const Callback change = OnChange;
    change();
}

void LayerScrollBase::completeUnlock(ObjectScrollCellBase* cell, int item) {
    if (item != kSocialItem) {
        const Callback charge = OnUnlock;
        charge();
    }
    const Callback change = OnChange;
    change();
    cell->setCellState(ObjectScrollCellBase::CELL_SELECTED);
    // The item picture goes over the tile and under the particles.
    const Callback update = cell->getOnCellUpdate();
    update();
    for (ObjectScrollCellBase* other : scrollCells) {
        if (other == cell || other->getCellState() != ObjectScrollCellBase::CELL_SELECTED) continue;
        other->setCellState(ObjectScrollCellBase::CELL_UNLOCKED);
        other->updateContent();
    }
}
