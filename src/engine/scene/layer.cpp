/*
 * Sets up containers as large as the visible area and paints the coloured kind as one filled quad.
 * The fill is kept in the node's own colour and opacity, so the ordinary setters recolour or fade
 * a panel after creation.
 */
#include "engine/scene/layer.h"

#include "engine/director/director.h"
#include "engine/render/renderer.h"

namespace eng {

Layer::Layer() {
    // Position then places the lower-left corner, while scale and rotation still pivot on the
    // middle.
    ignoreAnchorPointForPosition_ = true;
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

LayerColor* LayerColor::create() {
    return create(Color4B::TRANSPARENT_BLACK);
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size s = Director::getInstance()->getVisibleSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createWith(new (std::nothrow) LayerColor(),
                      [&](LayerColor& l) { return l.initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    color_ = Color3B(color.r, color.g, color.b);
    opacity_ = color.a;
    // Must follow Layer::init, which has just set the visible size.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& t, uint32_t /*flags*/) {
    if (opacity_ == 0 || !renderer) return;
    float w = contentSize_.width, h = contentSize_.height;
    // Corners are transformed one by one, so a rotated panel keeps its shape.
    FilledRect r;
    r.pos[0] = t.apply(Vec2(0.f, 0.f));
    r.pos[1] = t.apply(Vec2(w, 0.f));
    r.pos[2] = t.apply(Vec2(w, h));
    r.pos[3] = t.apply(Vec2(0.f, h));
    r.color = Color4B(color_, opacity_);
    renderer->drawFilledRect(r);
}

}  // namespace eng
