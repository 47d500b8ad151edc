/*
 * Lays out delegate-supplied cells in rows or columns inside a scroll container, and handles taps,
 * animated inserts and deletes, and showing just the cells that meet the view. A reload asks the
 * delegate for sizes and counts, sizes the container, then places each cell and header. Afterwards
 * a timed pass compares cells with the view, tells the delegate what appeared or vanished, and
 * prepares the list the container draws from. Changes to the cell list go through a version
 * counter, which lets loops and cached measurements notice that their indices are stale. The
 * delegate must be set before a reload, and its data must already reflect an insert or delete when
 * that is requested.
 */
#include "ui/sp_collection_view.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numeric>
#include <unordered_set>

#include "engine/actions/composite_actions.h"
#include "engine/actions/ease_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/director/director.h"
#include "engine/events/touch.h"
#include "engine/platform/console.h"
#include "ui/sp_container_sprite.h"

using eng::Rect;
using eng::Size;
using eng::Vec2;

namespace {

const char* const kNoDelegate =
    "Could not load collectionview, delegate [_collectionViewDelegate == NULL] not assigned to controller";
const char* const kVisibilityKey = "visibilityUpdate";
constexpr float kVisibilityInterval = 0.05f;
// A touch that strays further than this fraction of the screen width is no tap on a cell.
constexpr float kTapSlop = 0.025f;

float screenWidth() {
    return eng::Director::getInstance()->getVisibleSize().width;
}

// How many cells fit across; at least one, so a cell wider than the view still gets a row.
int cellsAcross(float room, float cell) {
    // The cell size must already have passed usableCellSize: dividing by zero gives an infinity,
    // whose conversion to int is undefined. A room of 320 with cells of 100 gives 3; with cells of
    // 400 the floor is 0 and becomes 1.
    return std::max(1, int(std::floor(room / cell)));
}

// Integer division rounded up, so a part-filled row counts: 7 items at 3 per row give (7 + 2) / 3
// = 3, and 0 items give 0. perRow comes from cellsAcross and is therefore at least 1.
int rowsFor(int items, int perRow) {
    return (items + perRow - 1) / perRow;
}

}  // namespace

SPCollectionView* SPCollectionView::createWithSize(const Size& size) {
    auto* view = new (std::nothrow) SPCollectionView();
    if (view) view->PageWillStopedOffset_ = screenWidth() * 0.05f;
    view = finishCreate(view, size);
    // The callback captures a plain pointer to the view, so the container must not call it once
    // the view is gone.
    if (view)
        if (auto* container = dynamic_cast<SPContainerSprite*>(view->getContainer()))
            container->setDrawList([view] { return view->containerDrawList(); });
    return view;
}

// Must follow every change to Cells_, because the visibility index stores positions in that
// vector. The higher version makes visibilityKey differ from the stored one and stops loops that
// were calling the delegate. The other children are gathered again too, since one of them may have
// become a cell.
void SPCollectionView::changedCells() {
    ++cellsVersion_;
    drawListValid_ = false;
    othersFound_ = false;
    others_.clear();
}

// ---- data ----

bool SPCollectionView::usableCellSize(Size& size) {
    // Needs a delegate; callers check for one first. The size is written even when it is refused,
    // so use it only after a true result.
    size = CollectionViewDelegate_->getCellSize(this);
    // NaN already fails the comparison with zero; infinity passes it and is caught by isfinite.
    if (size.width > 0.f && size.height > 0.f && std::isfinite(size.width) && std::isfinite(size.height))
        return true;
    eng::log(
        "SP COLLECTION VIEW :: Cell size %g x %g cannot be laid out; getCellSize must give a positive size",
        double(size.width), double(size.height));
    return false;
}

// Refuses before touching any cell if there is no delegate or no usable cell size, so the old
// layout survives. Otherwise it walks the sections twice, first to size the container and then to
// place things; the delegate is asked again in the second walk and must give the same answers.
void SPCollectionView::reloadData() {
    SPCollectionViewDelegate* d = CollectionViewDelegate_;
    if (!d) {
        eng::log("%s", kNoDelegate);
        return;
    }
    Size cell;
    if (!usableCellSize(cell)) return;

    if (!reloadKeepsCells) {
        InteligentSprites_.clear();
        // The loop runs over a copy because willDeleteCell may change Cells_ and invalidate its
        // iterators.
        const Cells old = Cells_;
        for (SPCollectionViewCell* c : old) {
            d->willDeleteCell(this, c);
            // Done before the removal, which may release the cell, so that no touch or paging
            // pointer is left on it.
            forgetCell(c);
            c->removeFromParentAndCleanup(true);
        }
        Cells_.clear();
        changedCells();
    }
    // Headers are detached even when cells are kept; the layout pass attaches again those whose
    // section has items.
    for (eng::Sprite* header : SectionsBefore_) header->removeFromParentAndCleanup(true);
    SectionsBefore_.clear();

    int sections = d->getNumberOfSections(this);
    if (sections < 0) {
        eng::log("SP COLLECTION VIEW :: %d sections reported; taken as none", sections);
        sections = 0;
    }
    // Both passes count through this, so a negative answer is zero in the size sum and in the
    // placing loop alike.
    auto itemsIn = [&](int s) {
        int n = d->getNumberOfItems(this, s);
        if (n >= 0) return n;
        eng::log("SP COLLECTION VIEW :: Section %d reports %d items; taken as none", s, n);
        return 0;
    };
    const bool horizontal = isDirectionHorizontal(), vertical = isDirectionVertical();
    const Size view = getContentSize();
    const int perRow = cellsAcross(view.width, cell.width);
    const int perColumn = cellsAcross(view.height, cell.height);

    // Size pass: a header reserves room only above a section that has items.
    float width = 0.f, height = 0.f;
    for (int s = 0; s < sections; ++s) {
        float before = d->getSeperatorBefore(this, s);
        const float after = d->getSeperatorAfter(this, s);
        const int n = itemsIn(s);
        if (eng::Sprite* header = d->getSectionBefore(this, s))
            if (n > 0) before += header->getBoundingBox().size.height;
        // With 5 items, 2 per column, cells 100 wide and separators of 10 and 20, the section
        // takes 10 + 3 * 100 + 20 = 330.
        if (horizontal)
            width += before + float(rowsFor(n, perColumn)) * cell.width + after;
        else if (vertical)
            height += before + float(rowsFor(n, perRow)) * cell.height + after;
    }
    height = std::max(height, view.height);
    width = std::max(width, view.width);
    setContainerSize(Size(width, height));

    // Layout pass, from the container's top-left; the cursor moves by a header's height whether or
    // not the section has items.
    eng::Sprite* container = getContainer();
    // y starts at the container's top edge and decreases, so content shorter than the view hangs
    // from the top instead of resting on the bottom.
    float x = 0.f, y = height;
    Cells made;
    for (int s = 0; s < sections; ++s) {
        float before = d->getSeperatorBefore(this, s);
        eng::Sprite* header = d->getSectionBefore(this, s);
        const Size headerBox = header ? header->getBoundingBox().size : Size::ZERO;
        if (header) before += headerBox.height;
        const int n = itemsIn(s);
        if (horizontal) {
            x += before;
        } else if (vertical) {
            y -= before;
            // y is now the header's lower edge, so its centre lies half a height above. From y =
            // 500, a separator of 10 and a header of 40 give y = 450 and a centre at 470.
            if (header) header->setPosition(headerBox.width * 0.5f, y + headerBox.height * 0.5f);
        }

        // Counts the cells placed in the current row or column, not the items asked for, so an
        // item without a cell leaves no gap.
        int k = 0;
        for (int i = 0; i < n; ++i) {
            SPCollectionViewCell* c = nullptr;
            if (reloadKeepsCells) {
                // Has to be asked before getCellItem, which may itself add the cell. Only cells
                // that were not there before reach the callback.
                const bool existed = getCellAt(s, i) != nullptr;
                c = d->getCellItem(this, s, i);
                if (!existed && c) made.push_back(c);
            } else {
                c = d->getCellItem(this, s, i);
            }
            if (!c) {
                eng::log("SP COLLECTION VIEW :: getCellItem gave no cell for section %d item %d; left out", s,
                         i);
                continue;
            }
            // The indices are set before updateContent, so the cell fills itself for its new
            // place.
            c->setSectionIndex(s);
            c->setItemIndex(i);
            c->setItemsInSection(n);
            c->updateContent();
            c->setLocalZOrder(i);
            if (horizontal) {
                // A single cell per column is centred in the view's height; otherwise cells stack
                // down from y.
                const float cy = perColumn == 1 ? view.height * 0.5f : y - cell.height * 0.5f;
                c->setPosition(x + cell.width * 0.5f, cy);
                if (++k >= perColumn) {
                    x += c->getContentSize().width;
                    y = height;
                    k = 0;
                } else {
                    y -= c->getContentSize().height;
                }
            } else if (vertical) {
                // In a view 320 wide, cells of 100 give three per row with centres at 50, 150 and
                // 250; the third makes k reach 3, which drops y by a cell height and returns x to
                // 0. A lone column is centred instead.
                const float cx = perRow == 1 ? view.width * 0.5f : x + cell.width * 0.5f;
                c->setPosition(cx, y - cell.height * 0.5f);
                if (++k >= perRow) {
                    y -= c->getContentSize().height;
                    x = 0.f;
                    k = 0;
                } else {
                    x += c->getContentSize().width;
                }
            }
        }
        // A header that already has another parent stays there and is not listed, so the next
        // reload does not detach it.
        if (header && n > 0) {
            if (!header->getParent()) container->addChild(header);
            if (header->getParent() == container) SectionsBefore_.push_back(header);
        }
        const float after = d->getSeperatorAfter(this, s);
        if (horizontal) {
            // A full column has already moved the cursor on, so only a part-filled one is closed
            // here. Of 5 items at 2 per column, the fifth leaves k = 1 and its column still needs
            // its width.
            if (k != 0) {
                x += cell.width;
                y = height;
            }
            x += after;
        } else if (vertical) {
            if (k != 0) {
                y -= cell.height;
                x = 0.f;
            }
            y -= after;
        }
    }

    if (reloadKeepsCells) {
        // The callback is taken out and the keeping state cleared before the call, so a callback
        // that reloads again starts an ordinary reload.
        ReloadCallback callback = std::move(reloadCallback);
        reloadKeepsCells = false;
        reloadCallback = nullptr;
        if (!made.empty() && callback) callback(made);
    }

    // Cells have moved, so the next visibility pass has to look at all of them.
    visibility_.invalidate();
    drawListValid_ = false;
    if (CellsAutoVisibility_) {
        unschedule(kVisibilityKey);
        schedule([this](float dt) { visibilityUpdate(dt); }, kVisibilityInterval, kVisibilityKey);
    } else {
        // Switched off since an earlier reload: its timer would keep hiding cells.
        unschedule(kVisibilityKey);
        // didBecomeVisible may add or remove cells. The copy keeps the iteration valid, and the
        // version check stops it before it reaches a cell that may be gone.
        const uint64_t version = cellsVersion_;
        const Cells cells = Cells_;
        for (SPCollectionViewCell* c : cells) {
            c->setVisible(true);
            d->didBecomeVisible(this, c->getSectionIndex(), c->getItemIndex());
            if (cellsVersion_ != version) break;
        }
    }
    d->doAfterRealoadData();
}

// When keeping, the callback receives only the newly made cells, from inside the reload and before
// doAfterRealoadData, and is not called if there are none. Otherwise it receives all cells after
// the reload, even one that was refused.
void SPCollectionView::reloadData(bool keep, const ReloadCallback& callback) {
    if (keep) {
        reloadCallback = callback;
        reloadKeepsCells = true;
        reloadData();
        // A reload refused (no delegate, no cell size) must not leave the next one keeping cells.
        reloadKeepsCells = false;
        reloadCallback = nullptr;
        return;
    }
    reloadData();
    if (callback) callback(Cells_);
}

// The reload only positions what getCellItem returns, so a new cell must come through here to join
// the container and Cells_. A cell that already has a parent is listed but keeps that parent.
void SPCollectionView::addCell(SPCollectionViewCell* cell) {
    if (!cell) return;
    if (CollectionViewDelegate_) cell->setContentSize(CollectionViewDelegate_->getCellSize(this));
    if (!cell->getParent()) {
        getContainer()->addChild(cell);
        Cells_.push_back(cell);
    } else if (std::find(Cells_.begin(), Cells_.end(), cell) == Cells_.end()) {
        // A cell handed back by a keeping reload is listed once.
        Cells_.push_back(cell);
    }
    changedCells();
}

SPCollectionViewCell* SPCollectionView::getCellAt(int section, int item) const {
    for (SPCollectionViewCell* c : Cells_)
        if (c->getSectionIndex() == section && c->getItemIndex() == item) return c;
    return nullptr;
}

SPCollectionViewCell* SPCollectionView::dequeCellItem(int section, int item) const {
    return getCellAt(section, item);
}

// Refreshes one cell where it stands; neither its position nor the container size is worked out
// again.
void SPCollectionView::reloadCell(int section, int item) {
    if (!CollectionViewDelegate_) return;
    SPCollectionViewCell* c = CollectionViewDelegate_->getCellItem(this, section, item);
    if (!c) return;
    c->setSectionIndex(section);
    c->updateContent();
    c->setLocalZOrder(item);
}

// Sums the vertical layout from the delegate's current counts without touching cells.
// deleteCellAtIndex compares the result with the container's height, so the counts must already
// leave out the deleted item for the container to shrink. The result is at least the view's
// height.
float SPCollectionView::getContainerSizeByData() {
    SPCollectionViewDelegate* d = CollectionViewDelegate_;
    const Size view = getContentSize();
    if (!d) {
        eng::log("%s", kNoDelegate);
        return view.height;
    }
    Size cell;
    if (!usableCellSize(cell)) return view.height;
    // Unlike the reload, the cells across are not rounded down, and headers are left out.
    const float across = view.width / cell.width;
    float sum = 0.f;
    const int sections = std::max(0, d->getNumberOfSections(this));
    for (int s = 0; s < sections; ++s) {
        const int n = std::max(0, d->getNumberOfItems(this, s));
        sum += d->getSeperatorBefore(this, s) + std::ceil(float(n) / across) * cell.height +
               d->getSeperatorAfter(this, s);
    }
    return std::max(sum, view.height);
}

// These are plain pointers that own nothing, so each must be cleared before the cell can go away.
void SPCollectionView::forgetCell(const SPCollectionViewCell* cell) {
    if (TouchedCell_ == cell) TouchedCell_ = nullptr;
    if (CurrentPage_ == cell) CurrentPage_ = nullptr;
    if (NextPage_ == cell) NextPage_ = nullptr;
    if (InteligentTargetCell_ == cell) InteligentTargetCell_ = nullptr;
}

// ---- scrolling to, deleting and inserting cells ----

void SPCollectionView::scrollToCellAt(int section, int item, float offset, bool animated,
                                      const Block& callback) {
    SPCollectionViewCell* cell = getCellAt(section, item);
    if (!cell) {
        eng::log("SP COLLECTION VIEW :: scrollToCellAt found no cell at section %d item %d", section, item);
        return;
    }
    const Size content = containerSize(), view = getContentSize(), box = cell->getContentSize();
    const Vec2 at = cell->getPosition();
    float x = 0.f, y = 0.f;
    // The first three terms give the distance from the content's top to the cell's top, and a
    // container resting at its top has y equal to the view's height. With content 1000, view 400
    // and a cell 100 high centred at 850, that is 100 + 400 = 500; the lower limit of 400 stops
    // scrolling above the top.
    if (isDirectionVertical())
        y = std::max(content.height - at.y - box.height * 0.5f + view.height - offset, view.height);
    else if (isDirectionHorizontal())
        x = box.width * 0.5f - at.x - offset;
    // Left-over speed from an earlier swipe would carry the view away from the target.
    ScrollSpeed_ = Vec2::ZERO;
    InertionPoint_ = Vec2::ZERO;

    if (animated) {
        // The paging approach carries the view there; without paging nothing moves.
        PontainerPagedForDelegate_ = false;
        // The callback is stored for the end of the paging movement and not called here.
        PageDidStopBlock_ = callback;
        NextPage_ = cell;
        return;
    }
    if (isDirectionVertical())
        trackingSprite->setPosition(0.f, y);
    else if (isDirectionHorizontal())
        trackingSprite->setPosition(x, content.height);
    // The container takes the tracking sprite's position, so both agree from the start.
    setContainerPosition(trackingSprite->getPosition());
    if (callback) callback();
}

void SPCollectionView::deleteCellAtIndex(int section, int item, bool animated, const Block& callback) {
    SPCollectionViewCell* cell = getCellAt(section, item);
    if (!cell) {
        eng::log("SP COLLECTION VIEW :: deleteCellAtIndex found no cell at section %d item %d", section,
                 item);
        return;
    }
    // Without animation the deletion is a plain reload, so the cell goes only because the
    // delegate's data no longer has it.
    if (!animated) {
        reloadData();
        if (callback) callback();
        return;
    }

    TouchEnabled_ = false;
    if (CollectionViewDelegate_) CollectionViewDelegate_->willDeleteCell(this, cell);
    eng::Sprite* container = getContainer();
    const Size view = getContentSize();
    const float oldHeight = container->getContentSize().height;
    const float newHeight = getContainerSizeByData();
    const float diff = newHeight - oldHeight;
    // A height going from 1000 to 900 gives diff = -100, which is added to each cell's y. Content
    // that already fitted the view is not resized.
    if (diff < 0.f && oldHeight > view.height) {
        // Shrink from the bottom; the cells move down in the container so they stay put on screen.
        setContainerSize(Size(view.width, newHeight));
        for (SPCollectionViewCell* c : Cells_) c->setPositionY(c->getPositionY() + diff);
        if (newHeight > view.height || container->getPositionY() > view.height) DisableContentUpdate_ = true;
    }

    auto found = std::find(Cells_.begin(), Cells_.end(), cell);
    if (found == Cells_.end()) return;  // the delegate took it away meanwhile
    const size_t at = size_t(found - Cells_.begin());
    // Counted before the erase, so it covers the later cells and the deleted one: 5 cells with at
    // = 2 give 3, two moves and one disappearance. It is shared because each animation holds its
    // own copy of done and all must lower the same count.
    auto remaining = std::make_shared<size_t>(Cells_.size() - at);
    Cells_.erase(found);
    changedCells();
    forgetCell(cell);

    auto done = [this, remaining, diff, callback] {
        if (--*remaining == 0) finishDeletion(diff, callback);
    };
    // Each later cell takes the place of the one before it.
    Vec2 place = cell->getPosition();
    // After the erase, slot at holds the next cell. Each cell's own position is saved before its
    // animation starts, since the following cell needs it as target. Cells of later sections also
    // move up but keep their item index.
    for (size_t j = at; j < Cells_.size(); ++j) {
        SPCollectionViewCell* c = Cells_[j];
        if (c->getSectionIndex() == section) c->setItemIndex(c->getItemIndex() - 1);
        const Vec2 target = place;
        place = c->getPosition();
        c->animateMoveCell(target, done);
    }
    // Cells_ no longer lists the cell, and done may run the caller's callback, so this reference
    // keeps it alive until it has left its parent.
    eng::RefPtr<SPCollectionViewCell> keep(cell);
    cell->animateDeleteCell([keep, done] {
        done();
        keep->removeFromParentAndCleanup(true);
    });
}

// Runs once, when the last animation has reported. If the content was not shifted, it ends at
// once; otherwise content updates stay off until the container has settled.
void SPCollectionView::finishDeletion(float diff, const Block& callback) {
    TouchEnabled_ = true;
    if (!DisableContentUpdate_) {
        if (callback) callback();
        return;
    }
    TouchEnabled_ = false;
    eng::Sprite* container = getContainer();
    // The top position is y equal to the view's height, so a larger y means the content is
    // scrolled down.
    if (container->getPositionY() > getContentSize().height) {
        // Scrolled down: the content follows the shrunk container with a spring.
        trackingSprite->setPosition(trackingSprite->getPosition() + Vec2(0.f, diff));
        auto settle = [this, callback] {
            TouchEnabled_ = true;
            DisableContentUpdate_ = false;
            if (callback) callback();
        };
        // The tracking sprite has already jumped by diff and the container now travels the same
        // distance, so both end shifted equally. settle comes last in the sequence, so touches
        // stay off during the spring.
        container->runAction(eng::Sequence::create(
            eng::EaseElasticOut::create(eng::MoveBy::create(0.7f, Vec2(0.f, diff)), 1.4f),
            eng::CallFunc::create(settle), nullptr));
        return;
    }
    TouchEnabled_ = true;
    DisableContentUpdate_ = false;
    if (callback) callback();
}

// The reload builds the new cell and puts everything in its final place, so the delegate must
// already count the new item. The animation then only replays the way there.
void SPCollectionView::addNewCellAtIndex(int section, int item, bool animated, const Block& callback) {
    reloadData();
    if (!animated) {
        if (callback) callback();
        return;
    }
    SPCollectionViewCell* cell = getCellAt(section, item);
    if (!cell) {
        eng::log(
            "SP COLLECTION VIEW :: addNewCellAtIndex found no cell at section %d item %d after the reload",
            section, item);
        if (callback) callback();
        return;
    }
    TouchEnabled_ = false;
    const size_t at = size_t(std::find(Cells_.begin(), Cells_.end(), cell) - Cells_.begin());
    // One count for the new cell and one for each later cell: 5 cells with at = 1 give 4. Touches
    // return when it reaches zero.
    auto remaining = std::make_shared<size_t>(Cells_.size() - at);
    auto done = [this, remaining, callback] {
        if (--*remaining > 0) return;
        TouchEnabled_ = true;
        if (callback) callback();
    };
    // The later cells slide from the place of the one before them into their own.
    std::vector<Vec2> from;
    // All starting places are read before any cell is moved; in a single loop, the cell before
    // would already stand at its own starting place. The first later cell, j = at + 1, uses
    // from[0].
    for (size_t j = at + 1; j < Cells_.size(); ++j) from.push_back(Cells_[j - 1]->getPosition());
    for (size_t j = at + 1; j < Cells_.size(); ++j) {
        SPCollectionViewCell* c = Cells_[j];
        const Vec2 target = c->getPosition();
        c->setPosition(from[j - at - 1]);
        c->animateMoveCell(target, done);
    }
    cell->animationAppearCell(done);
}

// ---- touches ----

bool SPCollectionView::isTouchingSprite(Vec2 point, eng::Sprite* sprite) const {
    return worldBoxOf(sprite, sprite->getBoundingBox().size).containsPoint(point);
}

void SPCollectionView::addInteligentSprite(eng::Sprite* sprite) {
    if (std::find(InteligentSprites_.begin(), InteligentSprites_.end(), sprite) == InteligentSprites_.end())
        InteligentSprites_.push_back(sprite);
}

void SPCollectionView::removeInteligentSprite(eng::Sprite* sprite) {
    auto it = std::find(InteligentSprites_.begin(), InteligentSprites_.end(), sprite);
    if (it != InteligentSprites_.end()) InteligentSprites_.erase(it);
}

bool SPCollectionView::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    // Only the touch with id 0 drives the view; further fingers are refused.
    if (touch->getId() > 0) return false;
    if (Paging_) pagingTouchBegan(touch);
    if (!SPScrollView::onTouchBegan(touch, event)) return false;

    TouchedCell_ = nullptr;
    // Where cells overlap, the first in Cells_ takes the touch. The shrunken scale is put back
    // when the touch strays or ends.
    for (SPCollectionViewCell* c : Cells_)
        if (isTouchingSprite(touch->getLocation(), c)) {
            TouchedCell_ = c;
            if (ScaleCellonTouch_) c->setScale(0.95f);
            break;
        }
    if (InteligentSpritesDelegate_) inteligentTouchBegan(touch);
    return true;
}

void SPCollectionView::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    SPScrollView::onTouchMoved(touch, event);
    if (Paging_) pagingTouchMoved(touch);
    inteligentTouchMoved(touch);
    if (TouchedCell_) {
        const Vec2 loc = touch->getLocation();
        // On a screen 1000 wide the finger may stray 25 from its start. Once the cell is dropped,
        // coming back to it does not make the touch a tap again.
        const bool stays = isTouchingSprite(loc, TouchedCell_) &&
                           touch->getStartLocation().distance(loc) <= screenWidth() * kTapSlop;
        if (!stays) {
            if (ScaleCellonTouch_) TouchedCell_->setScale(1.f);
            TouchedCell_ = nullptr;
        }
    }
}

void SPCollectionView::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    SPScrollView::onTouchEnded(touch, event);
    inteligentTouchEnded(touch);
    if (Paging_) pagingTouchEnded(touch);
    if (CollectionViewDelegate_ && TouchedCell_) {
        if (ScaleCellonTouch_) TouchedCell_->setScale(1.f);
        // The delegate may reload or delete here, so the cell is not used after this call; only
        // the pointer is cleared.
        CollectionViewDelegate_->didSelectCell(this, TouchedCell_);
        TouchedCell_ = nullptr;
    }
    InteligentTargetCell_ = nullptr;
    InteligentTargetSprite_ = nullptr;
}

void SPCollectionView::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    onTouchEnded(touch, event);
}

// ---- frame step and visibility ----

void SPCollectionView::update(float dt) {
    SPScrollView::update(dt);
    if (IsTouching_) SwipeTime_ += dt;
    if (PerspectiveEnabled_) perspectiveStep();
    if (Paging_) pagingStep();
}

// Takes the node's world position as the centre of the box: a 40 x 20 box at (100, 50) has its
// corner at (80, 40). The box size is used as given, without the scale of parent nodes.
Rect SPCollectionView::worldBoxOf(const eng::Node* node, const Size& box) {
    const Vec2 at = worldPositionOf(node);
    return Rect(at.x - box.width / 2.f, at.y - box.height / 2.f, box.width, box.height);
}

// Gathers what a visibility measurement depends on; if any part differs, the stored indices are
// not used. The child count catches nodes put straight into the container, which do not change
// cellsVersion_.
SPVisibilityIndex::Key SPCollectionView::visibilityKey() const {
    SPVisibilityIndex::Key key;
    key.cellsVersion = cellsVersion_;
    key.geometry = SPCollectionViewCell::geometryGeneration();
    key.containerChildren = Container_ ? Container_->getChildrenCount() : 0;
    key.alongY = !isDirectionHorizontal();
    return key;
}

// Uses the index while it holds and otherwise asks each cell for its own flag.
SPCollectionView::Cells SPCollectionView::visibleCells() const {
    Cells shown;
    if (visibility_.holdsFor(visibilityKey())) {
        for (size_t i : visibility_.shown()) shown.push_back(Cells_[i]);
        return shown;
    }
    for (SPCollectionViewCell* c : Cells_)
        if (c->isVisible()) shown.push_back(c);
    return shown;
}

// Picks candidate cells, tests each against the view, switches those whose state differs and tells
// the delegate. The result is stored for the next pass only if nothing else changed a cell
// meanwhile.
void SPCollectionView::visibilityUpdate(float /*dt*/) {
    SPCollectionViewDelegate* d = CollectionViewDelegate_;
    eng::Sprite* container = getContainer();
    const Rect viewBox = worldBoxOf(this, getBoundingBox().size);
    // Every cell's world position comes through the container: take its transform once.
    const eng::AffineTransform toWorld = container->getNodeToWorldTransform();
    auto boxOf = [&](const SPCollectionViewCell* c) {
        const Size box = c->getBoundingBox().size;
        const Vec2 at = c->getParent() == container ? toWorld.apply(c->getPosition()) : worldPositionOf(c);
        return Rect(at.x - box.width / 2.f, at.y - box.height / 2.f, box.width, box.height);
    };

    // While nothing changed since the last pass, only the cells near the view and the ones shown
    // can change; the others are hidden and stay out of it.
    SPVisibilityIndex::Key key = visibilityKey();
    const bool alongY = key.alongY;
    const float scale = alongY ? toWorld.d : toWorld.a;
    // The short way maps the view back along one axis, so the container may not be rotated or
    // skewed, and its scale is a divisor that cannot be zero.
    bool fast = (isDirectionVertical() || isDirectionHorizontal()) && toWorld.b == 0.f && toWorld.c == 0.f &&
                scale != 0.f && visibility_.holdsFor(key);
    float a = 0.f, b = 0.f;
    if (fast) {
        // The container coordinates whose cells may meet the view; generous against rounding, the
        // exact test below decides.
        const float offset = alongY ? toWorld.ty : toWorld.tx;
        // Positions are cell centres, so a cell can reach into the view from half its extent
        // outside.
        const float half = visibility_.maxExtent() / 2.f;
        const float lo = (alongY ? viewBox.getMinY() : viewBox.getMinX()) - half;
        const float hi = (alongY ? viewBox.getMaxY() : viewBox.getMaxX()) + half;
        const float slack = 1.f + 1e-4f * (std::fabs(lo) + std::fabs(hi));
        // Inverts world = scale * p + offset. For a view from 0 to 400, an extent of 100, scale 1
        // and offset -600, lo is -50, hi 450 and slack 1.05, so cells between 548.95 and 1051.05
        // are looked at. A negative scale reverses the ends, hence the swap.
        a = (lo - slack - offset) / scale;
        b = (hi + slack - offset) / scale;
        if (a > b) std::swap(a, b);
        fast = std::isfinite(a) && std::isfinite(b);
    }
    std::vector<size_t> look;
    if (fast) {
        visibility_.collectBetween(a, b, look);
        // Cells shown last time may have left the range and still have to be hidden.
        look.insert(look.end(), visibility_.shown().begin(), visibility_.shown().end());
        std::sort(look.begin(), look.end());
        // A cell can be both in range and already shown; left twice, it would also be recorded
        // twice.
        look.erase(std::unique(look.begin(), look.end()), look.end());
    } else {
        look.resize(Cells_.size());
        std::iota(look.begin(), look.end(), size_t(0));
    }

    const uint64_t version = cellsVersion_;
    // Our own show / hide counts as a change too; anything else changing a cell meanwhile means
    // the measurement no longer holds.
    uint64_t expected = key.geometry;
    bool untouched = true;
    std::vector<size_t> shown;
    for (size_t i : look) {
        SPCollectionViewCell* c = Cells_[i];
        const bool meets = viewBox.intersectsRect(boxOf(c));
        if (meets != c->isVisible()) {
            // A generation other than expected, before our own change, means something else
            // altered a cell, such as the delegate during an earlier step. Reading it again after
            // setVisible absorbs our change.
            if (SPCollectionViewCell::geometryGeneration() != expected) untouched = false;
            c->setVisible(meets);
            expected = SPCollectionViewCell::geometryGeneration();
            if (d) {
                if (meets)
                    d->didBecomeVisible(this, c->getSectionIndex(), c->getItemIndex());
                else
                    d->didBecomeUnVisible(this, c->getSectionIndex(), c->getItemIndex());
            }
            // The cell list itself changed, so the remaining indices in look may point at other
            // cells or past the end; the pass stops at once.
            if (cellsVersion_ != version) {
                visibility_.invalidate();
                drawListValid_ = false;
                return;
            }
        }
        if (c->isVisible()) shown.push_back(i);
    }
    // Catches a change made by the last delegate call, after which no further switch compared the
    // generations.
    if (SPCollectionViewCell::geometryGeneration() != expected) untouched = false;
    if (!untouched) {
        visibility_.invalidate();
        drawListValid_ = false;
        return;
    }
    // Our own setVisible calls may have moved the generation on, so the key from the start would
    // no longer match.
    key = visibilityKey();
    if (fast)
        visibility_.update(key, std::move(shown));
    else
        visibility_.rebuild(Cells_, key, std::move(shown));
    rebuildDrawList(!fast);
}

// Joins the container's other children, such as headers, with the shown cells that are its direct
// children. The others are kept between short passes and searched again after a full one or after
// the cell list changed.
void SPCollectionView::rebuildDrawList(bool others) {
    drawListValid_ = false;
    if (!visibility_.holdsFor(visibilityKey())) return;
    eng::Sprite* container = getContainer();
    if (others || !othersFound_) {
        othersFound_ = true;
        others_.clear();
        // A set makes each child a single lookup instead of a search through all cells.
        const std::unordered_set<const eng::Node*> cells(Cells_.begin(), Cells_.end());
        for (eng::Node* child : container->getChildren())
            if (!cells.count(child)) others_.emplace_back(child);
    }
    drawList_.clear();
    for (const auto& n : others_) drawList_.push_back(n.get());
    for (size_t i : visibility_.shown())
        if (Cells_[i]->getParent() == container) drawList_.push_back(Cells_[i]);
    drawListValid_ = true;
}

// Returns null when the list no longer matches the current state. Otherwise the pointer leads to a
// member that the next rebuild overwrites, so it should not be kept.
const std::vector<eng::Node*>* SPCollectionView::containerDrawList() {
    if (!drawListValid_ || !visibility_.holdsFor(visibilityKey())) return nullptr;
    // One child leaving while another arrives keeps the count in the key equal, so each parent is
    // checked as well.
    for (const auto& n : others_)
        if (n->getParent() != Container_) return nullptr;
    // The engine's order: local z, then arrival (re-sorted: a z may have changed since).
    std::sort(drawList_.begin(), drawList_.end(), [](const eng::Node* a, const eng::Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    return &drawList_;
}
