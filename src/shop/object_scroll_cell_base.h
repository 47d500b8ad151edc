// One entry of a shop list: an invisible tile button of the cell's size (the touch area) carrying
// the tile image of the entry's state, the item picture on owned entries and the price tag on
// buyable ones. A drag that starts on a tile scrolls the list instead of tapping it.
//
// The lists make the cells, set their state and callbacks, and hand them to the collection view,
// which calls updateContent() to build the tile. unlock() turns a bought tile into the selected
// one in place and bursts the particles over it.
#pragma once

#include <functional>

#include "ui/sp_collection_view_cell.h"

namespace vrk {
class VRKNodeButton;
}

class ObjectScrollCellBase : public SPCollectionViewCell {
  public:
    using Callback = std::function<void()>;

    // The states of an entry, as plain integers (CellState).
    static constexpr int CELL_UNLOCKED = 0;         // owned, not selected
    static constexpr int CELL_SELECTED = 1;         // owned and selected
    static constexpr int CELL_LOCKED = 2;           // buyable for the price
    static constexpr int CELL_LOCKED_FACEBOOK = 3;  // the outfits' entry 1, unlocked by a like
    static constexpr int CELL_LOCKED_TWITTER = 4;   // the balls' entry 1, unlocked by a follow

    // Tags of the tile button's children.
    static constexpr int kParticlesTag = 145;
    static constexpr int kTileTag = 146;
    static constexpr int kPriceCoinTag = 147;
    static constexpr int kPriceTimesTag = 148;
    static constexpr int kPriceTag = 149;

    // The tile image of a state; "" for a value that is no state.
    static const char* tileImage(int state);

    virtual void setCellIndex(int index) { CellIndex = index; }
    virtual int getCellIndex() { return CellIndex; }
    virtual void setCellState(int state) { CellState = state; }
    virtual int getCellState() { return CellState; }
    virtual void setOnCellPress(const Callback& callback) { OnCellPress = callback; }
    virtual Callback getOnCellPress() { return OnCellPress; }
    virtual void setOnCellUpdate(const Callback& callback) { OnCellUpdate = callback; }
    virtual Callback getOnCellUpdate() { return OnCellUpdate; }

    // Rebuilds the tile from the state (all children go), then calls OnCellUpdate.
    void updateContent() override;
    // The tile turns selected, the price tag goes and the particles burst (they stay until the
    // next updateContent()); callback runs at once, not after the burst.
    void unlock(const Callback& callback);

    // The tile, rebuilt by every updateContent(); null before the first.
    vrk::VRKNodeButton* getTileButton() const { return tileButton; }

  protected:
    ObjectScrollCellBase() = default;

    // The item picture (imageFormat with the cell's index for %d) on an owned entry's tile;
    // locked entries show only the lock tile.
    void assembleItem(const char* imageFormat);
    // The coin, "X" and price along the tile's lower band.
    void assemblePriceTag();

    int CellIndex = 0;
    int CellState = CELL_UNLOCKED;
    Callback OnCellPress = [] {};
    Callback OnCellUpdate = [] {};
    vrk::VRKNodeButton* tileButton = nullptr;
};
