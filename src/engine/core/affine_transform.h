// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#pragma once

#include "engine/core/rect.h"
#include "engine/core/vec2.h"

namespace eng {

struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Axis-aligned box of the transformed rectangle.
    Rect apply(const Rect& r) const;

    // (this * o): applies o first, then this.
    AffineTransform operator*(const AffineTransform& o) const;
    AffineTransform inverted() const;
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }

    static AffineTransform translation(float x, float y);
    static AffineTransform scaling(float sx, float sy);
    // Degrees, positive turns clockwise on screen (y up).
    static AffineTransform rotation(float degreesClockwise);

    static const AffineTransform IDENTITY;
};

}  // namespace eng
