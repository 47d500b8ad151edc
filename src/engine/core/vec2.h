// 2D point / vector in points (origin bottom-left, y up).
#pragma once

#include <cmath>

namespace eng {

// A pair of floats used for both positions and directions, with component-wise arithmetic and the
// usual length and dot product helpers. Operators return new values, apart from the compound
// assignments, which change the vector in place. Equality is exact, so computed positions are
// better compared with fuzzyEquals.
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Enough for comparing distances, and saves the square root.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // {3, 4} has length 5 and gives {0.6, 0.8}. A zero vector has no direction and comes back as
    // zero, which avoids dividing by 0.
    Vec2 getNormalized() const {
        float l = length();
        return l > 0.f ? Vec2{x / l, y / l} : Vec2{};
    }
    bool isZero() const { return x == 0.f && y == 0.f; }
    bool equals(const Vec2& o) const { return *this == o; }
    // The tolerance is inclusive and applies to each axis separately, so the accepted area is a
    // square rather than a circle.
    bool fuzzyEquals(const Vec2& o, float eps) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
};

// Allows the scalar on the left, which a member operator cannot.
inline constexpr Vec2 operator*(float s, const Vec2& v) {
    return {v.x * s, v.y * s};
}

// The classic name; the game uses both.
using Point = Vec2;

}  // namespace eng
