/*
 * Builds a touch whose current, previous and start locations coincide, so its first delta is zero.
 */
#include "engine/events/touch.h"

#include "engine/core/create.h"

namespace eng {

Touch* Touch::create(int id, const Vec2& location) {
    return createWith(new (std::nothrow) Touch(), [&](Touch& t) {
        t.id_ = id;
        t.location_ = t.previous_ = t.start_ = location;
        return true;
    });
}

}  // namespace eng
