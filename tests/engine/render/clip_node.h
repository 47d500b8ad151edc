// A test node that clips its children the way the scroll view does: custom commands around them
// that switch the view's scissor on and off.
#pragma once

#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/render/render_command.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"

class ClipNode : public eng::Node {
  public:
    static ClipNode* create(const eng::Rect& clip) {
        auto* n = new ClipNode();
        n->init();
        n->clip_ = clip;
        n->autorelease();
        return n;
    }
    void visit(eng::Renderer* renderer, const eng::AffineTransform& parent, uint32_t flags) override {
        if (!isVisible()) return;
        before_.func = [this] {
            eng::GLView* v = eng::Director::getInstance()->getOpenGLView();
            v->setScissorEnabled(true);
            v->setScissorInPoints(clip_.origin.x, clip_.origin.y, clip_.size.width, clip_.size.height);
        };
        after_.func = [] { eng::Director::getInstance()->getOpenGLView()->setScissorEnabled(false); };
        renderer->addCommand(&before_);
        Node::visit(renderer, parent, flags);
        renderer->addCommand(&after_);
    }

  private:
    eng::Rect clip_;
    eng::CustomCommand before_, after_;
};
