/*
 * Builds, combines and inverts 2D affine transforms, and maps rectangles through them. The product
 * treats (a, b), (c, d) and (tx, ty) as matrix columns, and the inverse and the factory functions
 * follow the same layout.
 */
#include "engine/core/affine_transform.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Gives the axis-aligned box around the four mapped corners. Under a slanted rotation it is larger
// than the shape, so applying the inverse does not restore the original rectangle.
Rect AffineTransform::apply(const Rect& r) const {
    Vec2 p0 = apply(Vec2(r.getMinX(), r.getMinY()));
    Vec2 p1 = apply(Vec2(r.getMaxX(), r.getMinY()));
    Vec2 p2 = apply(Vec2(r.getMaxX(), r.getMaxY()));
    Vec2 p3 = apply(Vec2(r.getMinX(), r.getMaxY()));
    float minX = std::min({p0.x, p1.x, p2.x, p3.x});
    float maxX = std::max({p0.x, p1.x, p2.x, p3.x});
    float minY = std::min({p0.y, p1.y, p2.y, p3.y});
    float maxY = std::max({p0.y, p1.y, p2.y, p3.y});
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Applies o first, then this. translation(10, 0) * scaling(2, 2) has tx = 10; swapped, the offset
// is scaled as well and tx = 20.
AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
    AffineTransform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    if (det == 0.f) return IDENTITY;  // a zero scale has no inverse; identity keeps callers finite
    float inv = 1.f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The offset is undone in the inverse's own scale: scale 2 with tx = 10 gives (0 - 20) / 4 =
    // -5.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

AffineTransform AffineTransform::translation(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

AffineTransform AffineTransform::scaling(float sx, float sy) {
    AffineTransform t;
    t.a = sx;
    t.d = sy;
    return t;
}

AffineTransform AffineTransform::rotation(float degreesClockwise) {
    // Clockwise on a y-up screen is a negative mathematical angle.
    double rad = -double(degreesClockwise) * M_PI / 180.0;
    // For 90 degrees this yields cs = 0 and sn = -1, which turns the x axis to point down.
    float cs = float(std::cos(rad));
    float sn = float(std::sin(rad));
    // Snap the quarter turns so 90-degree layouts stay exact.
    if (std::fabs(cs) < 1e-7f) cs = 0.f;
    if (std::fabs(sn) < 1e-7f) sn = 0.f;
    AffineTransform t;
    t.a = cs;
    t.b = sn;
    t.c = -sn;
    t.d = cs;
    return t;
}

}  // namespace eng
