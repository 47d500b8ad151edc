/*
 * Sorts cells by their coordinate on the scroll axis, so a range query is a binary search plus a
 * walk over the hits. A rebuild ends in update, which marks the index valid; update alone keeps
 * the old measurements, so the cells must still be those last measured.
 */
#include "ui/sp_visibility_index.h"

#include <algorithm>
#include <cmath>

#include "ui/sp_collection_view_cell.h"

void SPVisibilityIndex::rebuild(const std::vector<SPCollectionViewCell*>& cells, const Key& key,
                                std::vector<size_t> shown) {
    entries_.clear();
    entries_.reserve(cells.size());
    maxExtent_ = 0.f;
    for (size_t i = 0; i < cells.size(); ++i) {
        const SPCollectionViewCell* cell = cells[i];
        const eng::Size box = cell->getBoundingBox().size;
        const float coordinate = key.alongY ? cell->getPositionY() : cell->getPositionX();
        const float extent = key.alongY ? box.height : box.width;
        // Nothing sensible to sort or bound: the pass keeps looking at every cell.
        if (!std::isfinite(coordinate) || !std::isfinite(extent)) {
            valid_ = false;
            return;
        }
        entries_.push_back({coordinate, i});
        maxExtent_ = std::max(maxExtent_, extent);
    }
    // The finite check above matters here too: a NaN would break the strict ordering std::sort
    // requires.
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.coordinate < b.coordinate; });
    update(key, std::move(shown));
}

void SPVisibilityIndex::update(const Key& key, std::vector<size_t> shown) {
    key_ = key;
    shown_ = std::move(shown);
    valid_ = true;
}

void SPVisibilityIndex::collectBetween(float lo, float hi, std::vector<size_t>& out) const {
    // With coordinates 0, 100, 100, 250 and the range [100, 200], both 100s are appended and 250
    // ends the walk.
    auto first = std::lower_bound(entries_.begin(), entries_.end(), lo,
                                  [](const Entry& e, float v) { return e.coordinate < v; });
    for (auto it = first; it != entries_.end() && it->coordinate <= hi; ++it) out.push_back(it->position);
}
