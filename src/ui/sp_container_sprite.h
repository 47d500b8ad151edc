// The content node of a scroll view: a plain sprite, except that its owner may hand it, frame by
// frame, the children worth drawing (the others being hidden), so a long list does not walk every
// hidden row to draw a screenful.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/sprite.h"

class SPContainerSprite : public eng::Sprite {
  public:
    // The children to draw, in draw order; null to draw them all the usual way. Asked at each draw.
    using DrawList = std::function<const std::vector<eng::Node*>*()>;

    static SPContainerSprite* create();
    void setDrawList(DrawList list) { drawList_ = std::move(list); }

    void visit(eng::Renderer* renderer, const eng::AffineTransform& parentTransform,
               uint32_t parentFlags) override;

  protected:
    SPContainerSprite() = default;

  private:
    DrawList drawList_;
};
