// Intrusive reference counting. create() functions hand out autoreleased objects: the
// autorelease pool drops its reference at the end of the frame, so an object nobody
// retained (e.g. by adding it to a parent) is freed then.
#pragma once

#include <cstdint>

namespace eng {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

    // Number of live Ref objects; tests use it to see that nothing leaked or was freed early.
    static int64_t liveCount();

  protected:
    Ref();

  private:
    unsigned int referenceCount_ = 1;
};

// Releases a pointer and nulls it.
template <typename T>
inline void safeRelease(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}

// Keeps an object alive to the end of the frame whatever the callback about to run releases
// (its own node included); null is allowed.
inline void keepForFrame(Ref* object) {
    if (object) {
        object->retain();
        object->autorelease();
    }
}

// RAII owner for a Ref: retains on take, releases on destruction.
template <typename T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT: implicit by design, like a raw pointer.
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    RefPtr& operator=(RefPtr o) noexcept {
        T* t = p_;
        p_ = o.p_;
        o.p_ = t;
        return *this;
    }
    ~RefPtr() {
        if (p_) p_->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept {
        T* t = p_;
        p_ = o.p_;
        o.p_ = t;
    }

  private:
    T* p_ = nullptr;
};

}  // namespace eng
