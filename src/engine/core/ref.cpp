/*
 * Counts references and deletes the object when the last one is released; a new object starts with
 * one, its creator's.
 */
#include "engine/core/ref.h"

#include <atomic>
#include <cassert>

#include "engine/core/autorelease_pool.h"

namespace eng {

namespace {
std::atomic<int64_t> gLive{0};
}

Ref::Ref() {
    ++gLive;
}

Ref::~Ref() {
    --gLive;
}

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain of a freed object");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release of a freed object");
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    // Adds no reference: the pool's later release uses up the caller's.
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

int64_t Ref::liveCount() {
    return gLive.load();
}

}  // namespace eng
