// Pictures of the stage: the running scene drawn on demand by the real SDL renderer into an
// off-screen surface of the frame size. Drawing one changes nothing in the scene, advances no time
// and leaves the null renderer's counts as they were.
#pragma once

#include <ostream>

#include "engine/core/color.h"

namespace eng {
// Readable colours in test failures.
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace eng
