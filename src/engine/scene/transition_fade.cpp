#include "engine/scene/transition_fade.h"

#include <algorithm>

#include "engine/director/director.h"
#include "engine/render/renderer.h"

namespace eng {

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!Scene::init() || !scene) return false;
    duration_ = std::max(0.f, duration);
    inScene_ = scene;
    inScene_->retain();
    outScene_ = Director::getInstance()->getRunningScene();
    // With nothing running, an empty scene stands in, so the later steps need no null check; it
    // never runs, so its exit hooks are skipped.
    if (!outScene_) outScene_ = Scene::create();
    outScene_->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    safeRelease(inScene_);
    safeRelease(outScene_);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (outScene_->isRunning()) outScene_->onExitTransitionDidStart();
    // The new scene enters as the transition starts, so it can lay itself out before it shows.
    inScene_->onEnter();
    scheduleUpdate();
}

void TransitionScene::finish() {
    if (finished_) return;
    // Set before replaceScene(), because onExit() reads it to decide whether the new scene must be
    // shut down too.
    finished_ = true;
    Director::getInstance()->replaceScene(inScene_);
}

std::vector<Scene*> TransitionScene::getScenesShown() {
    if (finished_) return {inScene_};
    return {outScene_, inScene_};
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (outScene_->isRunning()) {
        outScene_->onExit();
        outScene_->cleanup();
    }
    // Replaced before it finished: the incoming scene never became the running one.
    if (!finished_ && inScene_->isRunning()) {
        inScene_->onExit();
        inScene_->cleanup();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createWith(new (std::nothrow) TransitionFade(), [&](TransitionFade& t) {
        t.fadeColor_ = color;
        return t.initWithDuration(duration, scene);
    });
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

uint8_t TransitionFade::getOverlayOpacity() const {
    // A zero duration has no fade, and returning here avoids dividing by it.
    if (duration_ <= 0.f) return 0;
    float t = std::min(1.f, elapsed_ / duration_);
    // Rises to full at the halfway point and falls again, so the change of scene is covered. A
    // quarter of the way through gives 0.5, which becomes 128.
    float a = t < 0.5f ? t * 2.f : (1.f - t) * 2.f;
    return uint8_t(std::clamp(a, 0.f, 1.f) * 255.f + 0.5f);
}

void TransitionFade::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // The small tolerance keeps a rounding error in the summed steps from costing an extra frame.
    if (elapsed_ + 1e-4f >= duration_) {
        elapsed_ = duration_;
        finish();
    }
}

void TransitionFade::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    bool firstHalf = duration_ > 0.f && elapsed_ < duration_ * 0.5f;
    Scene* shown = firstHalf ? outScene_ : inScene_;
    shown->visit(renderer, parentTransform, parentFlags);
    uint8_t a = getOverlayOpacity();
    if (a != 0 && renderer) {
        Size s = Director::getInstance()->getVisibleSize();
        // The overlay spans the visible area from the origin and does not use parentTransform.
        FilledRect r;
        r.pos[0] = Vec2(0.f, 0.f);
        r.pos[1] = Vec2(s.width, 0.f);
        r.pos[2] = Vec2(s.width, s.height);
        r.pos[3] = Vec2(0.f, s.height);
        r.color = Color4B(fadeColor_, a);
        renderer->drawFilledRect(r);
    }
    // Anything attached to the running scene meanwhile (an on-screen log) shows over the fade.
    if (!visible_) return;
    // Node::visit() is not called here, so the transform and the sorting of this node's own
    // children are done by hand.
    AffineTransform t = parentTransform * getNodeToParentTransform();
    sortAllChildren();
    for (Node* child : children_) child->visit(renderer, t, parentFlags);
}

}  // namespace eng
