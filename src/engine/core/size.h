// Width and height in points.
#pragma once

#include "engine/core/vec2.h"

namespace eng {

// A width and height pair with component-wise arithmetic and exact float comparison. It turns into
// a Vec2 implicitly, while the way back must be written out, so a point does not become a size
// unnoticed.
struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    explicit constexpr Size(const Vec2& v) : width(v.x), height(v.y) {}

    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    // Nothing is clamped: {10, 5} - {20, 5} gives {-10, 0}.
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr operator Vec2() const { return {width, height}; }
    bool equals(const Size& o) const { return *this == o; }

    static const Size ZERO;
};

}  // namespace eng
