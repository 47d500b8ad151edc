// What a collection view asks of its controller: sections, items, the uniform cell size and the
// cells themselves; and what it tells it: deletions, visibility, selection, paging. The first
// four operations and getCellItem must be implemented; the rest default to nothing. The view keeps
// a plain pointer: the controller outlives it or clears it.
#pragma once

#include "engine/core/size.h"

namespace eng {
class Sprite;
}

class SPCollectionView;
class SPCollectionViewCell;

class SPCollectionViewDelegate {
  public:
    virtual int getNumberOfSections(SPCollectionView* view) = 0;
    virtual int getNumberOfItems(SPCollectionView* view, int section) = 0;
    // The one size every cell gets.
    virtual eng::Size getCellSize(SPCollectionView* view) = 0;
    // Part of the interface; the view never asks it.
    virtual eng::Size getCellSize(SPCollectionView* view, int section, int item) { return getCellSize(view); }
    // Makes (or, in a keeping reload, may return the existing) cell and registers it with addCell.
    virtual SPCollectionViewCell* getCellItem(SPCollectionView* view, int section, int item) = 0;
    virtual void willDeleteCell(SPCollectionView* view, SPCollectionViewCell* cell) {}
    // Points of space before / after a section.
    virtual float getSeperatorBefore(SPCollectionView* view, int section) { return 0.f; }
    virtual float getSeperatorAfter(SPCollectionView* view, int section) { return 0.f; }
    virtual void didBecomeVisible(SPCollectionView* view, int section, int item) {}
    virtual void didBecomeUnVisible(SPCollectionView* view, int section, int item) {}
    virtual void didSelectCell(SPCollectionView* view, SPCollectionViewCell* cell) {}
    virtual void didPageStop(SPCollectionView* view, SPCollectionViewCell* cell, int item) {}
    virtual void willPageStop(SPCollectionView* view, SPCollectionViewCell* cell, int item) {}
    // The section's header, or null for none.
    virtual eng::Sprite* getSectionBefore(SPCollectionView* view, int section) { return nullptr; }
    virtual void doAfterRealoadData() {}

  protected:
    ~SPCollectionViewDelegate() = default;
};
