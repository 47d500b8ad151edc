// The base of every collection-view cell: a sprite that knows its place in the data (section and
// item, set by the view at each reload), may carry a centred title label and a full-size
// background, and has three canned animations (appear, move, delete).
//
// Subclasses redraw themselves in updateContent(). The view measures cells every 0.05 s; any
// change of a cell's position, size, scale, turn or visibility tells it to measure them all again
// (see geometryGeneration).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "ui/sp_property.h"

class SPCollectionViewCell : public eng::Sprite {
  public:
    using Callback = std::function<void()>;

    static SPCollectionViewCell* create();

    // The base cell draws nothing itself; it centres its label and sizes its background.
    virtual void updateContent();
    virtual bool isFirstInSection();
    // True for a cell never placed by a view too (0 items, item −1).
    virtual bool isLastInSection();

    SP_PROPERTY(int, ItemIndex, -1)
    SP_PROPERTY(int, ItemsInSection, 0)
    // Only the stored pointer; the non-const getTitleLabel() creates it.
    SP_PROPERTY(eng::Label*, TitleLabel, nullptr)
    SP_PROPERTY(int, RowIndex, -1)
    SP_PROPERTY(int, SectionIndex, -1)
    SP_PROPERTY(int, RowsInSection, 0)
    // Only the stored pointer; the non-const getSelectBackground() creates it.
    SP_PROPERTY(eng::Sprite*, SelectBackground, nullptr)

  public:
    // A centred label of size 100, created on first use.
    eng::Label* getTitleLabel();
    // A transparent rectangle of the cell's size, created on first use.
    eng::Sprite* getSelectBackground();

    // Scale 0 to 1 over 0.55 s (elastic out, period 1), then the callback.
    void animationAppearCell(const Callback& callback);
    // To the target over 0.7 s (elastic in-out, period 1.4), then the callback.
    void animateMoveCell(eng::Vec2 target, const Callback& callback);
    // Scale to 0 over 0.25 s (ease in, rate 1.5), then the callback; the caller removes the cell.
    void animateDeleteCell(const Callback& callback);

    // Geometry hooks: each change bumps geometryGeneration().
    void setPosition(const eng::Vec2& position) override;
    using eng::Node::setPosition;
    void setContentSize(const eng::Size& size) override;
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setRotation(float degrees) override;
    void setVisible(bool visible) override;

    // Counts changes to any cell's geometry or visibility, so a view can tell whether what it
    // measured still holds without looking at every cell.
    static uint64_t geometryGeneration() { return generation_; }

  protected:
    SPCollectionViewCell() = default;

  private:
    static uint64_t generation_;
};
