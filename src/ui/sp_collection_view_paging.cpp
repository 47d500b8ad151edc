// The optional behaviours of the collection view: paging, perspective and intelligent sprites.
// Each is a step that the touch handlers and the frame step of sp_collection_view.cpp run.
#include <algorithm>
#include <cmath>

#include "engine/director/director.h"
#include "engine/events/touch.h"
#include "ui/sp_collection_view.h"

using eng::Size;
using eng::Vec2;

namespace {

// A stroke at least this fraction of the screen's diagonal per second is a swipe to the next page.
constexpr float kSwipeSpeed = 0.35f;
// A touch that strays further than this fraction of the screen width is no tap on a sprite.
constexpr float kTapSlop = 0.025f;
// Without a perspective delegate, the central band is this fraction of the view.
constexpr float kDefaultBand = 0.2f;

Size screenSize() {
    return eng::Director::getInstance()->getVisibleSize();
}

}  // namespace

Vec2 SPCollectionView::worldOrigin() const {
    return convertToWorldSpace(Vec2::ZERO);
}

// ---- paging ----

void SPCollectionView::pagingTouchBegan(eng::Touch* touch) {
    // pagingTouchEnded counts from this index, so one swipe moves at most one page from where the
    // finger went down.
    if (CurrentPage_) CurrentTappedPage_ = CurrentPage_->getItemIndex();
    FinelDistanceStartLocation_ = touch->getStartLocation();
    // Clearing both flags lets pagingStep run again after the release and announce another
    // willPageStop.
    PontainerPaged_ = false;
    PontainerPagedForDelegate_ = false;
    NextPage_ = nullptr;
}

void SPCollectionView::pagingTouchMoved(eng::Touch* touch) {
    const float d = FinelDistanceStartLocation_.distance(touch->getLocation());
    // The finger turned back: a new stroke starts here.
    if (d < FinelDistance_) FinelDistanceStartLocation_ = touch->getLocation();
    FinelDistance_ = d;
}

void SPCollectionView::pagingTouchEnded(eng::Touch* touch) {
    const Vec2 loc = touch->getLocation();
    const Size screen = screenSize();
    const float speed = FinelDistanceStartLocation_.distance(loc) / SwipeTime_;
    const float diagonal = std::sqrt(screen.width * screen.width + screen.height * screen.height);
    // On a 300 x 400 screen the diagonal is 500, so a stroke needs 175 points per second to count
    // as a swipe.
    if (speed >= kSwipeSpeed * diagonal && CurrentPage_) {
        int item = CurrentTappedPage_;
        // The page the stroke brings in: to the right (or downwards) the one before, else the one after.
        if (isDirectionHorizontal())
            item += FinelDistanceStartLocation_.x < loc.x ? -1 : 1;
        else
            item += FinelDistanceStartLocation_.y > loc.y ? -1 : 1;
        // Paging looks in section 0. Where no cell is found, NextPage_ stays null and pagingStep
        // settles on the nearest page instead.
        if (SPCollectionViewCell* cell = getCellAt(0, item)) NextPage_ = cell;
    }
    SwipeTime_ = 0.f;
}

// Each call picks a target cell, closes a share of its distance to the view's centre and reports
// the stop through the delegate. A target chosen by a swipe wins over the nearest cell.
void SPCollectionView::pagingStep() {
    // Paging replaces free gliding.
    InertionPoint_ = Vec2::ZERO;
    // Idle under a finger or once settled, unless a swipe has set NextPage_; PontainerPaged_ keeps
    // it idle until pagingTouchBegan clears the flag.
    if ((IsTouching_ || PontainerPaged_) && !NextPage_) return;

    const Size view = getContentSize();
    const Vec2 centre = worldOrigin() + Vec2(view.width / 2.f, view.height / 2.f);
    SPCollectionViewCell* target = NextPage_;
    float d = 0.f;
    if (target) {
        d = worldPositionOf(target).distance(centre);
    } else {
        for (SPCollectionViewCell* c : visibleCells()) {
            const float to = worldPositionOf(c).distance(centre);
            if (to < view.width && (!target || to < d)) {
                target = c;
                d = to;
            }
        }
        if (!target) return;
    }
    CurrentPage_ = target;
    const Vec2 at = worldPositionOf(target);
    // A target left of or below the centre needs a growing coordinate, so the step is added;
    // otherwise it is subtracted.
    const bool before = isDirectionVertical() ? at.y < centre.y : at.x < centre.x;

    // One share comes off before the step is worked out: with an offset of 10 and 100 points to
    // go, d becomes 90 and the step 9.
    d -= d / PagingSpeedOffset_;
    const uint64_t version = cellsVersion_;
    SPCollectionViewDelegate* delegate = CollectionViewDelegate_;
    if (d <= PageWillStopedOffset_ && !PontainerPagedForDelegate_) {
        // Set before the call, so the notice goes out once per touch although d stays small for
        // several frames.
        PontainerPagedForDelegate_ = true;
        if (delegate) delegate->willPageStop(this, target, target->getItemIndex());
        if (PageDidStopBlock_) {
            // Moved out and cleared before it runs: the block fires once, and a new one that it
            // sets for the next stop is not wiped.
            Block block = std::move(PageDidStopBlock_);
            PageDidStopBlock_ = nullptr;
            block();
        }
        if (cellsVersion_ != version) return;  // the list was rebuilt: the target is gone
    }
    float step = d / PagingSpeedOffset_;
    // Within a point the page counts as settled: the whole of d is taken in one step, and
    // didPageStop goes out before that last move is made.
    if (d <= 1.f) {
        NextPage_ = nullptr;
        PontainerPaged_ = true;
        if (delegate) delegate->didPageStop(this, target, target->getItemIndex());
        if (cellsVersion_ != version) return;
        step = d;
    }

    Vec2 t = trackingSprite->getPosition();
    if (isDirectionVertical()) {
        t.y += before ? step : -step;
    } else {
        t.x += before ? step : -step;
        // As a horizontal drag does: the tracking sprite may still be at its starting (0, 0).
        if (isDirectionHorizontal()) t.y = view.height;
    }
    trackingSprite->setPosition(t);
    setContainerPosition(trackingSprite->getPosition());
}

// ---- perspective ----

void SPCollectionView::perspectiveStep() {
    const bool horizontal = isDirectionHorizontal();
    const float size = horizontal ? getContentSize().width : getContentSize().height;
    const Vec2 origin = worldOrigin();
    const float o = horizontal ? origin.x : origin.y;
    SPPerspectiveDelegate* delegate = PerspectiveDelegate_;
    for (SPCollectionViewCell* c : visibleCells()) {
        const int section = c->getSectionIndex(), item = c->getItemIndex();
        const float band = delegate ? delegate->getCentralBand(this, section, item) : kDefaultBand;
        const float low = size / 2.f - size * band / 2.f, high = size / 2.f + size * band / 2.f;
        const Vec2 world = worldPositionOf(c);
        const float p = horizontal ? world.x : world.y;
        float scale = 1.f;
        if (o + low <= p && p <= o + high) {
            scale = delegate ? std::min(delegate->getMaxScale(this, section, item), 1.f) : 1.f;
        } else {
            const float mn = delegate ? delegate->getMinScale(this, section, item) : 1.f;
            const float mx = delegate ? delegate->getMaxScale(this, section, item) : 1.f;
            // The scale climbs in a straight line from the view's edge to the band. In a view of
            // 400 with a band of 0.2, low is 160; with minimum 0.5 and maximum 1, a cell 80 points
            // in gets 0.5 x 80 / 160 + 0.5 = 0.75.
            if (p < o + size / 2.f)
                scale = (mx - mn) * (p - o) / low + mn;
            else if (p > o + size / 2.f)
                scale = (mx - mn) * (size - (p - o)) / (size - high) + mn;
            // A band of the whole view leaves nothing to divide by: such cells take the edge scale.
            if (scale <= mn || !std::isfinite(scale)) scale = mn;
        }
        c->setScale(scale);
        if (delegate) delegate->didScaleCell(this, c, scale);
    }
}

// ---- intelligent sprites ----

void SPCollectionView::inteligentTouchBegan(eng::Touch* touch) {
    SPInteligentSpritesDelegate* delegate = InteligentSpritesDelegate_;
    InteligentTargetCell_ = nullptr;
    InteligentTargetSprite_ = nullptr;
    const Vec2 loc = touch->getLocation();
    // A copy, so the delegate may change InteligentSprites_ during the callbacks without upsetting
    // the loop.
    const Sprites sprites = InteligentSprites_;
    for (eng::Sprite* sprite : sprites) {
        if (!sprite->isVisible() || !isTouchingSprite(loc, sprite)) continue;
        // Unless sprites count only in cells, the delegate is first asked with a null cell, and a
        // yes ends the search.
        if (!InteligentSpriteOnlyInCells_ && delegate->shouldTrackSprite(this, sprite, nullptr)) {
            InteligentTargetSprite_ = sprite;
            delegate->didTrackSprite(this, sprite, nullptr);
            return;
        }
        SPCollectionViewCell* chosen = nullptr;
        const Cells cells = Cells_;
        for (SPCollectionViewCell* c : cells) {
            if (!isTouchingSprite(loc, c)) continue;
            // scrollViewTapped depends on this flag, which is cleared before the question,
            // whatever the delegate then answers.
            TapDetected_ = false;
            if (delegate->shouldTrackSprite(this, sprite, c)) {
                chosen = c;
                break;
            }
        }
        // A sprite accepted by no cell is still noted, with a null cell, while the search goes on
        // to the next sprite; with InteligentSpriteOnlyInCells_ set, the move and end handlers
        // ignore it.
        InteligentTargetCell_ = chosen;
        InteligentTargetSprite_ = sprite;
        if (chosen) {
            delegate->didTrackSprite(this, sprite, chosen);
            return;
        }
    }
}

void SPCollectionView::inteligentTouchMoved(eng::Touch* touch) {
    SPInteligentSpritesDelegate* delegate = InteligentSpritesDelegate_;
    if (!InteligentTargetSprite_ || !delegate) return;
    if (InteligentSpriteOnlyInCells_ && !InteligentTargetCell_) return;
    eng::Sprite* sprite = InteligentTargetSprite_;
    SPCollectionViewCell* cell = InteligentTargetCell_;
    const Vec2 loc = touch->getLocation();
    // On a screen 400 points wide the slop is 10 points from where the touch began; within it,
    // each move on the sprite repeats didTrackSprite.
    if (isTouchingSprite(loc, sprite) &&
        touch->getStartLocation().distance(loc) <= screenSize().width * kTapSlop) {
        delegate->didTrackSprite(this, sprite, cell);
        return;
    }
    delegate->didReleaseSprite(this, sprite, cell);
    // Forgetting the target means that the end of this touch sends neither a second release nor a
    // tap.
    InteligentTargetSprite_ = nullptr;
    InteligentTargetCell_ = nullptr;
}

void SPCollectionView::inteligentTouchEnded(eng::Touch* touch) {
    SPInteligentSpritesDelegate* delegate = InteligentSpritesDelegate_;
    if (!InteligentTargetSprite_ || !delegate) return;
    if (InteligentSpriteOnlyInCells_ && !InteligentTargetCell_) return;
    eng::Sprite* sprite = InteligentTargetSprite_;
    SPCollectionViewCell* cell = InteligentTargetCell_;
    const Vec2 loc = touch->getLocation();
    // The release goes out first and in either case; the tap follows only if the finger is still
    // on the sprite and within the slop.
    delegate->didReleaseSprite(this, sprite, cell);
    if (isTouchingSprite(loc, sprite) &&
        touch->getStartLocation().distance(loc) <= screenSize().width * kTapSlop)
        delegate->didTapSprite(this, sprite, cell);
}
