// A piece of code run by the renderer at its place in draw order (e.g. scissor on / off
// around a node's children).
#pragma once

#include <functional>

namespace eng {

class CustomCommand {
  public:
    void init(float globalZOrder) { globalZOrder_ = globalZOrder; }
    float getGlobalZOrder() const { return globalZOrder_; }

    std::function<void()> func;

  private:
    float globalZOrder_ = 0.f;
};

}  // namespace eng
