// Engine-style creation in one line, for every reference-counted type of every layer. The object
// is allocated where its (usually protected) constructor is reachable, in the type's own create(),
// and handed here with the initialisation to run on it:
//
//   Sprite* Sprite::create(const std::string& file) {
//       return createWith(new (std::nothrow) Sprite(), [&](Sprite& s) { return s.initWithFile(file); });
//   }
//
// When the initialisation returns true the object is autoreleased and returned; when allocation
// or initialisation fails it is freed and null comes back. The common create() that only calls
// init() is ENG_CREATE_FUNC(Type), written inside the class.
#pragma once

#include <new>

namespace eng {

template <class T, class Init>
T* createWith(T* fresh, Init&& init) {
    if (fresh && init(*fresh)) {
        fresh->autorelease();
        return fresh;
    }
    delete fresh;
    return nullptr;
}

}  // namespace eng

// static Type* create(): allocate, init(), autorelease; null when init() fails.
#define ENG_CREATE_FUNC(Type)                                                                  \
    static Type* create() {                                                                    \
        return ::eng::createWith(new (std::nothrow) Type(), [](Type& p) { return p.init(); }); \
    }
