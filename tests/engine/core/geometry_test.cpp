// Rectangles and affine transforms, the plain geometry under every node.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/affine_transform.h"
#include "engine/core/rect.h"

using namespace eng;

// Checks rectangle edges, overlap and union, and the inverse of a transform that has none. Edges
// belong to the rectangle, so (110, 70) is inside one spanning 10 to 110 and 20 to 70.
TEST(Rect, EdgesCountAsInsideAndTouchingRectsIntersect) {
    Rect r(10, 20, 100, 50);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    EXPECT_TRUE(r.containsPoint({110, 70}));
    EXPECT_TRUE(r.containsPoint({60, 45}));
    EXPECT_FALSE(r.containsPoint({110.01f, 45}));
    EXPECT_FALSE(r.containsPoint({60, 19.99f}));
    EXPECT_TRUE(r.intersectsRect(Rect(110, 70, 5, 5)));   // corner to corner
    EXPECT_TRUE(r.intersectsRect(Rect(0, 0, 200, 200)));  // containing
    EXPECT_FALSE(r.intersectsRect(Rect(111, 20, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(10, 71, 5, 5)));
    // The union spans x from -10 to 110 and y from 0 to 70.
    EXPECT_EQ(r.unionWithRect(Rect(-10, 0, 5, 5)), Rect(-10, 0, 120, 70));
}

TEST(AffineTransform, ZeroScaleHasNoInverseButStaysFinite) {
    AffineTransform t = AffineTransform::scaling(0, 0);
    // The determinant is zero, and dividing by it would give infinities or NaN.
    Vec2 p = t.inverted().apply({3, 4});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}
