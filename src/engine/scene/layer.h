// A full-screen container: content size is the visible size; its position is its lower-left
// corner unless setIgnoreAnchorPointForPosition(false).
#pragma once

#include "engine/scene/node.h"

namespace eng {

class Layer : public Node {
  public:
    ENG_CREATE_FUNC(Layer)
    bool init() override;

  protected:
    Layer();
};

// A layer filled with one colour (dimming panels).
class LayerColor : public Layer {
  public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

  protected:
    LayerColor() = default;
};

}  // namespace eng
