/*
 * Builds the base cell, lays out its two optional children, plays its canned animations and counts
 * geometry changes. The children are made on first request, and updateContent() only arranges
 * those that already exist, so it has to run again after the cell is resized. The animations share
 * one pattern: an eased action followed by the caller's callback in a sequence. The setters at the
 * end forward to the sprite and then raise one counter shared by all cells.
 */
#include "ui/sp_collection_view_cell.h"

#include <new>

#include "engine/actions/composite_actions.h"
#include "engine/actions/ease_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"

// Only a difference between two readings means anything. The setters raise it even when the new
// value equals the old one.
uint64_t SPCollectionViewCell::generation_ = 0;

namespace {
// The callback runs after the animation when it is set; a copy travels with the action.
eng::FiniteTimeAction* thenCall(const SPCollectionViewCell::Callback& callback) {
    // Captured by value because the action outlives the caller's reference. The test inside
    // matters: calling an empty std::function throws.
    return eng::CallFunc::create([callback] {
        if (callback) callback();
    });
}
}  // namespace

SPCollectionViewCell* SPCollectionViewCell::create() {
    auto* cell = new (std::nothrow) SPCollectionViewCell();
    if (cell && cell->init()) {
        cell->autorelease();
        return cell;
    }
    // Reached with null when allocation failed, which delete accepts, or with a cell whose init()
    // failed and which was not yet autoreleased.
    delete cell;
    return nullptr;
}

void SPCollectionViewCell::updateContent() {
    // Affects the cell's own opacity on every call, so a subclass that shows its own texture must
    // set the opacity again after calling this.
    setOpacity(0);
    const eng::Size& size = getContentSize();
    // Reads the fields, not the getters, which would create the missing children.
    if (TitleLabel_) TitleLabel_->setPosition(size.width / 2.f, size.height / 2.f);
    if (SelectBackground_) {
        SelectBackground_->setTextureRect(eng::Rect(0.f, 0.f, size.width, size.height));
        SelectBackground_->setPosition(size.width / 2.f, size.height / 2.f);
    }
}

bool SPCollectionViewCell::isFirstInSection() {
    return ItemIndex_ == 0;
}

bool SPCollectionViewCell::isLastInSection() {
    // With 5 items, item 4 is the last: 5 == 4 + 1.
    return ItemsInSection_ == ItemIndex_ + 1;
}

eng::Label* SPCollectionViewCell::getTitleLabel() {
    if (!TitleLabel_) {
        TitleLabel_ = eng::Label::create();
        TitleLabel_->setSystemFontSize(100.f);
        TitleLabel_->setHorizontalAlignment(eng::TextHAlignment::CENTER);
        // No position is set here; updateContent() centres the label.
        addChild(TitleLabel_);
    }
    return TitleLabel_;
}

eng::Sprite* SPCollectionViewCell::getSelectBackground() {
    if (!SelectBackground_) {
        SelectBackground_ = eng::Sprite::create();
        addChild(SelectBackground_);
        const eng::Size& size = getContentSize();
        SelectBackground_->setOpacity(0);
        // Uses the size at creation; later size changes reach the background through
        // updateContent().
        SelectBackground_->setTextureRect(eng::Rect(0.f, 0.f, size.width, size.height));
        SelectBackground_->setPosition(size.width / 2.f, size.height / 2.f);
    }
    return SelectBackground_;
}

void SPCollectionViewCell::animationAppearCell(const Callback& callback) {
    // Set before the action starts, so the cell grows from nothing whatever scale it had.
    setScale(0.f);
    runAction(eng::Sequence::create(eng::EaseElasticOut::create(eng::ScaleTo::create(0.55f, 1.f), 1.f),
                                    thenCall(callback), nullptr));
}

void SPCollectionViewCell::animateMoveCell(eng::Vec2 target, const Callback& callback) {
    // Running actions are not stopped first, so a second move started before the first ends runs
    // alongside it.
    runAction(eng::Sequence::create(eng::EaseElasticInOut::create(eng::MoveTo::create(0.7f, target), 1.4f),
                                    thenCall(callback), nullptr));
}

void SPCollectionViewCell::animateDeleteCell(const Callback& callback) {
    runAction(eng::Sequence::create(eng::EaseIn::create(eng::ScaleTo::create(0.25f, 0.f), 1.5f),
                                    thenCall(callback), nullptr));
}

// ---- geometry hooks ----

void SPCollectionViewCell::setPosition(const eng::Vec2& position) {
    eng::Sprite::setPosition(position);
    ++generation_;
}
void SPCollectionViewCell::setContentSize(const eng::Size& size) {
    eng::Sprite::setContentSize(size);
    ++generation_;
}
void SPCollectionViewCell::setScale(float scale) {
    eng::Sprite::setScale(scale);
    ++generation_;
}
void SPCollectionViewCell::setScale(float scaleX, float scaleY) {
    eng::Sprite::setScale(scaleX, scaleY);
    ++generation_;
}
void SPCollectionViewCell::setScaleX(float scaleX) {
    eng::Sprite::setScaleX(scaleX);
    ++generation_;
}
void SPCollectionViewCell::setScaleY(float scaleY) {
    eng::Sprite::setScaleY(scaleY);
    ++generation_;
}
void SPCollectionViewCell::setRotation(float degrees) {
    eng::Sprite::setRotation(degrees);
    ++generation_;
}
void SPCollectionViewCell::setVisible(bool visible) {
    eng::Sprite::setVisible(visible);
    ++generation_;
}
