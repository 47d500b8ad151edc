/*
 * All three locations start equal, so getDelta() is zero until setLocation() is called.
 */
#include "engine/events/touch.h"

namespace eng {

Touch* Touch::create(int id, const Vec2& location) {
    Touch* t = new Touch();
    t->id_ = id;
    t->location_ = t->previous_ = t->start_ = location;
    t->autorelease();
    return t;
}

}  // namespace eng
