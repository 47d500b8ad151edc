// A shop list: a layer that owns one vertical collection view of its own size and feeds it, one
// cell per row, four rows per view, from an array of the game data's "items". Tapping an owned
// entry selects it (the list is rebuilt); tapping a locked one buys it when the coins reach the
// price (the tile unlocks in place); the social entry (index 1) asks the owner for the social
// panel first and then unlocks for free.
//
// Selections and unlocked flags are written to the game data but not saved here: a purchase is
// saved by the coin change the owner makes in OnUnlock, anything else waits for the next save.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/layer.h"
#include "ui/sp_collection_view_delegate.h"

class ObjectScrollCellBase;
class SPCollectionView;

class LayerScrollBase : public eng::Layer, public SPCollectionViewDelegate {
  public:
    using Callback = std::function<void()>;
    // Given the unlock action; the owner runs it once the player has followed the link.
    using SocialCallback = std::function<void(const Callback& unlock)>;

    int getNumberOfSections(SPCollectionView* view) override { return 1; }
    // The concrete lists answer with their array's size.
    int getNumberOfItems(SPCollectionView* view, int section) override { return 10; }
    // The view's width by a quarter of its height: one cell per row, four rows per view.
    eng::Size getCellSize(SPCollectionView* view) override;
    using SPCollectionViewDelegate::getCellSize;
    SPCollectionViewCell* getCellItem(SPCollectionView* view, int section, int item) override {
        return nullptr;
    }

    // After a paid unlock: the owner takes the price.
    virtual void setOnUnlock(const Callback& callback) { OnUnlock = callback; }
    virtual Callback getOnUnlock() { return OnUnlock; }
    // After the selection changed: the owner dresses its preview.
    virtual void setOnChange(const Callback& callback) { OnChange = callback; }
    virtual Callback getOnChange() { return OnChange; }

    // The collection view covering the layer, created on the first call (size the layer first;
    // fill it with getView()->reloadData()).
    SPCollectionView* getView();
    // The cells handed out since the list was last rebuilt.
    const std::vector<ObjectScrollCellBase*>& getScrollCells() const { return scrollCells; }

  protected:
    // What tells the ball list from the outfit list.
    struct ListKind {
        const char* array;      // "balls" or "clothes" in "items"
        const char* selection;  // "index_ball" or "index_clothing"
        int socialState;        // the state of a locked entry 1
    };

    LayerScrollBase() = default;

    int itemCount(const ListKind& kind) const;
    // Gives a new cell of the list its state, index and press handler and registers it.
    SPCollectionViewCell* setUpCell(ObjectScrollCellBase* cell, SPCollectionView* view, int item,
                                    const ListKind& kind);
    // The tap on a cell: the social entry goes through the owner's panel first. Ignored where the
    // list cuts the cell off.
    void pressCell(ObjectScrollCellBase* cell, const ListKind& kind);
    void selectOrBuy(ObjectScrollCellBase* cell, const ListKind& kind);
    // After the bought cell unlocked: charge, dress, and turn the old selection unlocked in place.
    void completeUnlock(ObjectScrollCellBase* cell, int item);
    // Asks the owner for the social panel; the concrete lists call their OnSocial.
    virtual void askSocial(const Callback& unlock) {}

    SPCollectionView* view = nullptr;
    std::vector<ObjectScrollCellBase*> scrollCells;
    Callback OnUnlock = [] {};
    Callback OnChange = [] {};
};
