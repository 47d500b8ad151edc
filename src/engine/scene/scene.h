// The root of a drawn tree; content size is the visible size.
#pragma once

#include <vector>

#include "engine/scene/node.h"

namespace eng {

class Scene : public Node {
  public:
    ENG_CREATE_FUNC(Scene)
    bool init() override;

    // The scenes on stage through this one, in the order touches rank them: itself, or for a
    // transition in progress the outgoing then the incoming scene. The director and the event
    // dispatcher go by this rather than by the kind of scene.
    virtual std::vector<Scene*> getScenesShown();

  protected:
    Scene();
};

}  // namespace eng
