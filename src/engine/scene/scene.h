// The root of a drawn tree; content size is the visible size.
#pragma once

#include "engine/scene/node.h"

namespace eng {

class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;

  protected:
    Scene();
};

}  // namespace eng
