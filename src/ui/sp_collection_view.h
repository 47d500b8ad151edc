// A sectioned list or grid on a scroll view: a delegate supplies sections, items, one cell size and
// the cells; the view lays them out in rows (vertical) or columns (horizontal) under optional
// separators and section headers, shows and hides them as they enter and leave the view (every
// 0.05 s), reports taps on cells, scrolls to a cell and animates a deletion or an insertion.
// Optional: paging (one cell glides to the view's centre and stops), perspective (cells scaled by
// their distance from the centre band) and intelligent sprites (touches on sprites anywhere in the
// scene, reported with the cell under them).
//
// What to know:
// - cells keep the centred anchor: positions are cell centres. All cells stay in the container;
//   there is no recycling. Deletion and insertion keep cell pointers valid only until the next
//   reload.
// - a cell is selected when a touch starts on it, never leaves it, never strays more than 2.5 % of
//   the screen width from where it started, and ends (or is cancelled).
// - paging and perspective measure from the view's rectangle in the world (its lower-left corner
//   plus half its size is the reference point), so they work with the centred anchor the touches
//   need. Only section 0 is paged.
// - the visibility pass looks only at cells near the view while no cell has changed since the last
//   pass, so its cost does not grow with the cells off screen.
#pragma once

#include <functional>
#include <vector>

#include "ui/sp_collection_view_cell.h"
#include "ui/sp_collection_view_delegate.h"
#include "ui/sp_scroll_view.h"
#include "ui/sp_visibility_index.h"

// Touches on intelligent sprites; the cell may be null. Never owned by the view.
class SPInteligentSpritesDelegate {
  public:
    // May this sprite be tracked together with this cell?
    virtual bool shouldTrackSprite(SPCollectionView* view, eng::Sprite* sprite,
                                   SPCollectionViewCell* cell) = 0;
    // Tracking started, or the finger is still on the sprite after a move.
    virtual void didTrackSprite(SPCollectionView* view, eng::Sprite* sprite, SPCollectionViewCell* cell) = 0;
    // The finger left the sprite, strayed too far, or lifted.
    virtual void didReleaseSprite(SPCollectionView* view, eng::Sprite* sprite,
                                  SPCollectionViewCell* cell) = 0;
    // The touch ended on the sprite as a tap.
    virtual void didTapSprite(SPCollectionView* view, eng::Sprite* sprite, SPCollectionViewCell* cell) = 0;

  protected:
    ~SPInteligentSpritesDelegate() = default;
};

// The scale limits of perspective. Never owned by the view.
class SPPerspectiveDelegate {
  public:
    // Scale of a cell at the view's edge.
    virtual float getMinScale(SPCollectionView* view, int section, int item) = 0;
    // Scale of a cell in the central band (at most 1 there).
    virtual float getMaxScale(SPCollectionView* view, int section, int item) = 0;
    // Width of the central band as a fraction of the view's size along the scroll axis.
    virtual float getCentralBand(SPCollectionView* view, int section, int item) = 0;
    virtual void didScaleCell(SPCollectionView* view, SPCollectionViewCell* cell, float scale) = 0;

  protected:
    ~SPPerspectiveDelegate() = default;
};

class SPCollectionView : public SPScrollView {
  public:
    using Cells = std::vector<SPCollectionViewCell*>;
    using Sprites = std::vector<eng::Sprite*>;
    using Block = std::function<void()>;
    using ReloadCallback = std::function<void(Cells)>;

    // Null when initialisation fails. Vertical unless the owner changes it.
    static SPCollectionView* createWithSize(const eng::Size& size);

    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    SP_PROPERTY(SPCollectionViewDelegate*, CollectionViewDelegate, nullptr)
    SP_PROPERTY(SPInteligentSpritesDelegate*, InteligentSpritesDelegate, nullptr)
    SP_PROPERTY(SPPerspectiveDelegate*, PerspectiveDelegate, nullptr)
    // All cells in the container, in the order they were registered.
    SP_PROPERTY(Cells, Cells, {})
    // Sprites anywhere in the scene whose touches are tracked; not owned.
    SP_PROPERTY(Sprites, InteligentSprites, {})
    SP_PROPERTY(Sprites, SectionsBefore, {})
    SP_PROPERTY(SPCollectionViewCell*, InteligentTargetCell, nullptr)
    SP_PROPERTY(eng::Sprite*, InteligentTargetSprite, nullptr)
    SP_PROPERTY(bool, PerspectiveEnabled, false)
    // A page has come to rest (reset at each touch start when paging).
    SP_PROPERTY(bool, PontainerPaged, false)
    // The will-stop notice went out for the current approach.
    SP_PROPERTY(bool, PontainerPagedForDelegate, false)
    // Divisor of the paging approach; larger is slower.
    SP_PROPERTY(float, PagingSpeedOffset, 7.5f)
    SP_PROPERTY(float, InertionOffsetDecreaser, 0.f)
    SP_PROPERTY(bool, Paging, false)
    SP_PROPERTY(bool, CellsAutoVisibility, true)
    SP_PROPERTY(SPCollectionViewCell*, CurrentPage, nullptr)
    SP_PROPERTY(int, CurrentTappedPage, 0)
    // When set, paging aims at it.
    SP_PROPERTY(SPCollectionViewCell*, NextPage, nullptr)
    // Distance (points) below which the will-stop notice goes out; 5 % of the screen width.
    SP_PROPERTY(float, PageWillStopedOffset, 0.f)
    SP_PROPERTY(eng::Vec2, SwipeSpeed, eng::Vec2::ZERO)
    // Frame time summed while touching; reset at each paged touch end.
    SP_PROPERTY(float, SwipeTime, 0.f)
    SP_PROPERTY(float, FinelDistance, 0.f)
    // Start of the finger's last straight stroke.
    SP_PROPERTY(eng::Vec2, FinelDistanceStartLocation, eng::Vec2::ZERO)
    // One shot: runs when the aimed page is about to stop, then is emptied.
    SP_PROPERTY(Block, PageDidStopBlock, nullptr)
    SP_PROPERTY(bool, ScaleCellonTouch, false)
    // The cell under the finger while the touch still counts as a tap on it.
    SP_PROPERTY(SPCollectionViewCell*, TouchedCell, nullptr)
    SP_PROPERTY(bool, InteligentSpriteOnlyInCells, true)

  public:
    // Rebuilds every cell from the delegate.
    void reloadData();
    // keep = true: existing cells stay; the callback gets the cells this reload made (not called
    // when none). keep = false: a plain reload, then the callback with all cells.
    void reloadData(bool keep, const ReloadCallback& callback);
    // For the delegate's getCellItem: sizes the cell, adds it to the container and lists it.
    void addCell(SPCollectionViewCell* cell);
    SPCollectionViewCell* getCellAt(int section, int item) const;
    // The same lookup, for a delegate reusing cells in a keeping reload.
    SPCollectionViewCell* dequeCellItem(int section, int item) const;
    void reloadCell(int section, int item);
    // The container height the data need (headers left out); at least the view height.
    float getContainerSizeByData();

    // Offset in points from the view's top (vertical) or left. Animated needs paging: the paging
    // approach carries the view there and runs the callback as it is about to stop.
    void scrollToCellAt(int section, int item, float offset, bool animated, const Block& callback);
    // Animated: the new cell grows in and the cells after it slide from the place of the one before.
    void addNewCellAtIndex(int section, int item, bool animated, const Block& callback);
    // Animated: the cell shrinks away, the ones after it slide up, the container follows.
    void deleteCellAtIndex(int section, int item, bool animated, const Block& callback);

    void addInteligentSprite(eng::Sprite* sprite);
    void removeInteligentSprite(eng::Sprite* sprite);
    // Is the world point in the box of the sprite's size centred on its world position?
    bool isTouchingSprite(eng::Vec2 point, eng::Sprite* sprite) const;

    // The scheduled visibility pass.
    void visibilityUpdate(float dt);

  protected:
    SPCollectionView() = default;

  private:
    // Steps added to the touch handlers and the frame step by paging, perspective and intelligent
    // sprites (sp_collection_view_paging.cpp).
    void pagingTouchBegan(eng::Touch* touch);
    void pagingTouchMoved(eng::Touch* touch);
    void pagingTouchEnded(eng::Touch* touch);
    void pagingStep();
    void perspectiveStep();
    void inteligentTouchBegan(eng::Touch* touch);
    void inteligentTouchMoved(eng::Touch* touch);
    void inteligentTouchEnded(eng::Touch* touch);
    // The view's lower-left corner in the world.
    eng::Vec2 worldOrigin() const;

    // The last part of an animated deletion, when every cell has finished moving.
    void finishDeletion(float diff, const Block& callback);
    // What the visibility measurement must match to hold.
    SPVisibilityIndex::Key visibilityKey() const;
    // The cells shown now, in list order.
    Cells visibleCells() const;
    // Drops every pointer the view keeps to a cell that is going away.
    void forgetCell(const SPCollectionViewCell* cell);
    // The box the visibility pass gives a node: its size, centred on its world position.
    static eng::Rect worldBoxOf(const eng::Node* node, const eng::Size& boxSize);
    // Shows or hides one cell and tells the delegate; false when the callback changed the list.
    bool applyVisibility(SPCollectionViewCell* cell, bool shown);
    // The uniform cell size, or zero (with a log line) when it cannot lay anything out.
    bool usableCellSize(eng::Size& size);
    void changedCells();
    // What the container draws while the visibility measurement holds (null: everything).
    const std::vector<eng::Node*>* containerDrawList();
    // After a pass that left the measurement holding; others: look again for non-cell children.
    void rebuildDrawList(bool others);

    bool reloadKeepsCells = false;
    ReloadCallback reloadCallback;
    // Bumped whenever Cells changes, so passes that call out can tell the list was rebuilt.
    uint64_t cellsVersion_ = 0;
    SPVisibilityIndex visibility_;
    // The shown cells and every container child that is not a cell (kept alive, so a check that
    // they are still there is safe).
    std::vector<eng::Node*> drawList_;
    std::vector<eng::RefPtr<eng::Node>> others_;
    bool othersFound_ = false;
    bool drawListValid_ = false;
};
