// The one autorelease pool, drained by the director at the end of every frame.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Ref;

class AutoreleasePool {
  public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every object added so far. Objects autoreleased while draining wait for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
    bool clearing_ = false;
};

}  // namespace eng
