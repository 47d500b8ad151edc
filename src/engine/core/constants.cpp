// Shared constant values of the core types.
#include "engine/core/affine_transform.h"
#include "engine/core/color.h"
#include "engine/core/rect.h"
#include "engine/core/size.h"
#include "engine/core/vec2.h"

namespace eng {

// Defines the named values that the core types declare as static members. A type is still
// incomplete inside its own body, so these objects of the type itself are initialised here
// instead.
const Vec2 Vec2::ZERO{0.f, 0.f};
const Vec2 Vec2::ONE{1.f, 1.f};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.f, 0.f};
// With y up, the top edge is y = 1.
const Vec2 Vec2::ANCHOR_TOP_LEFT{0.f, 1.f};
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1.f, 0.f};
const Vec2 Vec2::ANCHOR_TOP_RIGHT{1.f, 1.f};
const Size Size::ZERO{0.f, 0.f};
const Rect Rect::ZERO{0.f, 0.f, 0.f, 0.f};
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Color4B Color4B::TRANSPARENT_BLACK{0, 0, 0, 0};
// Empty braces keep the member defaults, a = d = 1 and the rest 0, so apply returns a point
// unchanged.
const AffineTransform AffineTransform::IDENTITY{};

}  // namespace eng
