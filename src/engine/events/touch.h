// One finger: id (the first finger is 0) and locations in world points.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace eng {

class Touch : public Ref {
  public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void setLocation(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

  private:
    Touch() = default;
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

}  // namespace eng
