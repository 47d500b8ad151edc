/*
 * Sets a node's scale from its unscaled content size, so repeated calls replace the scale instead
 * of compounding it: content 200 high and size 50 give 0.25.
 */
#include "screenkit/layout.h"

#include "engine/scene/node.h"

namespace screenkit {

void scaleSideTo(eng::Node* node, float size, Side side) {
    const eng::Size& content = node->getContentSize();
    const float own = side == Side::Height ? content.height : content.width;
    if (own > 0.f) node->setScale(size / own);
}

void scaleToParentHeight(eng::Node* node, float fraction, Side side) {
    if (!node->getParent()) return;
    scaleSideTo(node, node->getParent()->getContentSize().height * fraction, side);
}

}  // namespace screenkit
