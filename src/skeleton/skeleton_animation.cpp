/*
 * Joins the loaded skeleton data, the animation state and the page textures into one node that
 * animates and draws itself. initWithFile builds these parts and must run before the other
 * methods, which use them without a null check. Each update advances the clocks, writes the pose
 * and recomputes the world transforms; draw and the bounds methods then only read the result. The
 * mix settings live in an object shared with the animation state.
 */
#include "skeleton/skeleton_animation.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/render/texture2d.h"
#include "skeleton/atlas.h"
#include "skeleton/page_texture.h"
#include "skeleton/skeleton_data.h"

namespace skel {

namespace {

eng::BlendMode engineBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive:
            return eng::BlendMode::Additive;
        case BlendMode::Multiply:
            return eng::BlendMode::Multiply;
        case BlendMode::Screen:
            return eng::BlendMode::Screen;
        case BlendMode::Normal:
            break;
    }
    return eng::BlendMode::Normal;
}

// Clamping comes first, because tints multiplied together may leave 0 to 1 and would not fit a
// byte. Adding 0.5 rounds to nearest: 0.5 becomes 128.
uint8_t toByte(float v) {
    return uint8_t(std::min(1.f, std::max(0.f, v)) * 255.f + 0.5f);
}

}  // namespace

// The result of initWithFile is not passed on: a failed load still returns a node, with an empty
// skeleton that draws nothing.
SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonPath,
                                                         const std::string& atlasPath, float scale) {
    auto* node = new SkeletonAnimation();
    node->initWithFile(jsonPath, atlasPath, scale);
    node->autorelease();
    return node;
}

SkeletonAnimation::~SkeletonAnimation() {
    // Gives back the reference that retainPageTexture took for each page; entries for missing
    // pages are null.
    for (eng::Texture2D* t : pages_) {
        if (t) t->release();
    }
}

bool SkeletonAnimation::initWithFile(const std::string& jsonPath, const std::string& atlasPath, float scale) {
    Node::init();
    loaded_ = SkeletonCache::getInstance().load(jsonPath, atlasPath, scale);
    if (loaded_.atlas) {
        const std::vector<AtlasPage>& pages = loaded_.atlas->atlas->getPages();
        for (size_t i = 0; i < loaded_.atlas->pagePaths.size(); ++i) {
            // Null for a missing page, which the texture cache logged.
            pages_.push_back(
                retainPageTexture(loaded_.atlas->pagePaths[i], i < pages.size() && pages[i].pma));
        }
    }
    skeleton_ = std::make_unique<Skeleton>(loaded_.data);
    // Skeleton replaces null data by itself, but AnimationStateData stores what it is given, so an
    // empty SkeletonData is passed in. After a failed load the function returns false with every
    // part still built.
    stateData_ =
        std::make_shared<AnimationStateData>(loaded_.data ? loaded_.data : std::make_shared<SkeletonData>());
    state_ = std::make_unique<AnimationState>(stateData_);
    skeleton_->updateWorldTransform();
    scheduleUpdate();
    return loaded_.data != nullptr;
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    return state_->setAnimation(track, name, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return state_->addAnimation(track, name, loop, delay);
}

// Writes to the same object that state_ was given, so the animation state sees the new duration
// without being told.
bool SkeletonAnimation::setMix(const std::string& from, const std::string& to, float duration) {
    return stateData_->setMix(from, to, duration);
}

void SkeletonAnimation::setEventListener(AnimationState::EventListener listener) {
    state_->setEventListener(std::move(listener));
}

void SkeletonAnimation::setCompleteListener(AnimationState::CompleteListener listener) {
    state_->setCompleteListener(std::move(listener));
}

// Recomputes the world transforms at once, so bounds read straight afterwards match the setup
// pose. setBonesToSetupPose does not, and its effect shows after the next update.
void SkeletonAnimation::setToSetupPose() {
    skeleton_->setToSetupPose();
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::setBonesToSetupPose() {
    skeleton_->setBonesToSetupPose();
}
// Needs no transform update, since draw reads a slot's colour and attachment directly.
void SkeletonAnimation::setSlotsToSetupPose() {
    skeleton_->setSlotsToSetupPose();
}

void SkeletonAnimation::update(float dt) {
    // A listener may drop the last outside reference (a scene replaced meanwhile): stay alive
    // until the pass is over.
    retain();
    // The order matters: listeners run inside update, so an animation they set is already posed by
    // apply in this same pass, and the world transforms are computed from that finished pose. A
    // time scale of 0 freezes the clocks, but the pose is still applied.
    state_->update(dt * timeScale_);
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
    // Must stay the last statement: this may drop the final reference and destroy the node.
    release();
}

void SkeletonAnimation::draw(eng::Renderer* renderer, const eng::AffineTransform& t, uint32_t) {
    if (!renderer) return;
    const std::vector<eng::Texture2D*>& pages = pages_;
    float v[8];
    for (const Slot* slot : skeleton_->getDrawOrder()) {
        if (!Skeleton::isShown(*slot)) continue;
        const RegionAttachment* att = slot->attachment;
        const AttachmentFrame& frame = slot->getFrame();
        // Skips a frame whose page number is out of range or whose image could not be loaded; the
        // other slots still draw.
        if (frame.page < 0 || size_t(frame.page) >= pages.size() || !pages[size_t(frame.page)]) continue;
        const Color& sc = slot->color;
        const Color& ac = att->color;
        // Slot, attachment and node opacity multiply: 0.5 * 1 * 128 / 255 is about 0.25. Invisible
        // slots are dropped before any vertex work.
        float alpha = sc.a * ac.a * (getOpacity() / 255.f);
        if (alpha <= 0.f) continue;
        skeleton_->computeWorldVertices(*slot, v);
        eng::TexturedQuad q;
        q.texture = pages[size_t(frame.page)];
        for (int k = 0; k < 4; ++k) {
            // Vertices and texture coordinates both run from bottom-left through bottom-right and
            // top-right to top-left, so index k names the same corner in both.
            q.pos[k] = t.apply(eng::Vec2(v[2 * k], v[2 * k + 1]));
            q.uv[k] = eng::Vec2(frame.uvs[2 * k], frame.uvs[2 * k + 1]);
        }
        const eng::Color3B& nc = getColor();
        // Colour is not multiplied by alpha, because the renderer blends straight alpha. With a
        // slot red of 1, an attachment red of 0.5 and a node red of 200, the result is 100.
        q.color = eng::Color4B(toByte(sc.r * ac.r * nc.r / 255.f), toByte(sc.g * ac.g * nc.g / 255.f),
                               toByte(sc.b * ac.b * nc.b / 255.f), toByte(alpha));
        q.blend = engineBlend(slot->getData().blend);
        renderer->drawTexturedQuad(q);
    }
}

// In skeleton space, before the node's own position, scale or rotation, and as of the last world
// transform update.
eng::Rect SkeletonAnimation::getSkeletonBounds() const {
    Bounds b = skeleton_->getBounds();
    return eng::Rect(b.x, b.y, b.width, b.height);
}

eng::Rect SkeletonAnimation::getBoundingBox() const {
    return getNodeToParentTransform().apply(getSkeletonBounds());
}

}  // namespace skel
