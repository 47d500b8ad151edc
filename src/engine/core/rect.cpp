/*
 * Combines two rectangles by comparing their edges and rebuilding origin and size.
 */
#include "engine/core/rect.h"

#include <algorithm>

namespace eng {

Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The clamp covers rectangles that do not meet: x spans 0..10 and 20..30 give width max(0, 10 -
// 20) = 0.
Rect Rect::intersectionWithRect(const Rect& r) const {
    float minX = std::max(getMinX(), r.getMinX());
    float minY = std::max(getMinY(), r.getMinY());
    float maxX = std::min(getMaxX(), r.getMaxX());
    float maxY = std::min(getMaxY(), r.getMaxY());
    return Rect(minX, minY, std::max(0.f, maxX - minX), std::max(0.f, maxY - minY));
}

}  // namespace eng
