// What the collection view's visibility pass measured last: the cells sorted along the scroll axis
// by their position in the container, the largest box side among them along that axis, and which
// cells the pass left shown. While it still holds (the same list, no cell moved, resized, turned or
// shown or hidden since), the next pass need only look at the cells near the view and the ones
// shown: the rest are hidden and stay out of the view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SPCollectionViewCell;

class SPVisibilityIndex {
  public:
    // What a measurement is valid for.
    struct Key {
        uint64_t cellsVersion = 0;  // the view's list
        uint64_t geometry = 0;      // SPCollectionViewCell::geometryGeneration()
        size_t containerChildren = 0;
        bool alongY = true;
        bool operator==(const Key& o) const {
            return cellsVersion == o.cellsVersion && geometry == o.geometry &&
                   containerChildren == o.containerChildren && alongY == o.alongY;
        }
    };

    // Measures the cells along y (or x) and records which of them are shown.
    void rebuild(const std::vector<SPCollectionViewCell*>& cells, const Key& key, std::vector<size_t> shown);
    // The cells are the measured ones, but the set shown changed.
    void update(const Key& key, std::vector<size_t> shown);
    void invalidate() { valid_ = false; }
    bool holdsFor(const Key& key) const { return valid_ && key == key_; }

    // Appends the list positions of the cells whose container coordinate lies in [lo, hi].
    void collectBetween(float lo, float hi, std::vector<size_t>& out) const;
    // The largest box side along the axis among the measured cells.
    float maxExtent() const { return maxExtent_; }
    // List positions of the cells shown, in list order.
    const std::vector<size_t>& shown() const { return shown_; }

  private:
    struct Entry {
        float coordinate;
        size_t position;
    };
    std::vector<Entry> entries_;  // by coordinate
    std::vector<size_t> shown_;
    float maxExtent_ = 0.f;
    Key key_;
    bool valid_ = false;
};
