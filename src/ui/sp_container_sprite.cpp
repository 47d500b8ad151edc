/*
 * Builds a content node and draws it either the usual way or from a list of children that its
 * owner supplies at each draw.
 */
#include "ui/sp_container_sprite.h"

#include <new>

SPContainerSprite* SPContainerSprite::create() {
    auto* sprite = new (std::nothrow) SPContainerSprite();
    if (sprite && sprite->init()) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

void SPContainerSprite::visit(eng::Renderer* renderer, const eng::AffineTransform& parentTransform,
                              uint32_t parentFlags) {
    if (!isVisible()) return;
    // An empty list, unlike null, draws just the node itself.
    const std::vector<eng::Node*>* only = drawList_ ? drawList_() : nullptr;
    if (!only) {
        eng::Sprite::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // As a node draws: negative z before itself, the rest after.
    const eng::AffineTransform t = parentTransform * getNodeToParentTransform();
    // The index carries on into the second loop, so the list must hold its negative z children
    // first.
    size_t i = 0;
    for (; i < only->size() && (*only)[i]->getLocalZOrder() < 0; ++i)
        (*only)[i]->visit(renderer, t, parentFlags);
    draw(renderer, t, parentFlags);
    for (; i < only->size(); ++i) (*only)[i]->visit(renderer, t, parentFlags);
}
