#include "engine/core/autorelease_pool.h"

#include <algorithm>

#include "engine/core/ref.h"

namespace eng {

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::clear() {
    if (clearing_) return;
    clearing_ = true;
    // Destructors may autorelease again; those wait in the fresh list for the next drain.
    std::vector<Ref*> draining;
    draining.swap(objects_);
    for (Ref* r : draining) r->release();
    clearing_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace eng
