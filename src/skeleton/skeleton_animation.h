// The engine node that plays one skeleton: advances its animation state with the frames, poses
// it and draws its region attachments in slot order through the renderer. Skeleton space is the
// node's own space (both y up), so bone world positions are node coordinates as they stand.
//
// A skeleton that failed to load (missing or bad file) is an empty node: it draws nothing, every
// lookup misses and every play request logs one line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "skeleton/animation_state.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_cache.h"

namespace eng {
class Texture2D;
}

namespace skel {

class SkeletonAnimation : public eng::Node {
  public:
    // Autoreleased; never null (an unreadable skeleton gives an empty node).
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonPath, const std::string& atlasPath,
                                                 float scale = 1.f);
    ~SkeletonAnimation() override;

    bool isEmpty() const { return skeleton_->isEmpty(); }
    Skeleton& getSkeleton() { return *skeleton_; }
    AnimationState& getState() { return *state_; }

    // Playing. Names that are not in the skeleton log one line and change nothing.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0.f);
    TrackEntry* getCurrent(int track = 0) const { return state_->getCurrent(track); }
    void clearTracks() { state_->clearTracks(); }
    bool setMix(const std::string& from, const std::string& to, float duration);
    // Called from inside the advance; a listener may play animations but must not destroy this node.
    // Setting one replaces the previous.
    void setEventListener(AnimationState::EventListener listener);
    void setCompleteListener(AnimationState::CompleteListener listener);
    // Scales the time every frame advances the animations by (1: real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Posing and lookups.
    Bone* findBone(const std::string& name) { return skeleton_->findBone(name); }
    Slot* findSlot(const std::string& name) { return skeleton_->findSlot(name); }
    bool setAttachment(const std::string& slot, const std::string& attachment) {
        return skeleton_->setAttachment(slot, attachment);
    }
    bool setSkin(const std::string& name) { return skeleton_->setSkin(name); }
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform() { skeleton_->updateWorldTransform(); }

    // Advances by dt (the engine calls it every frame; 0 just poses) and updates world transforms.
    void update(float dt) override;
    void draw(eng::Renderer* renderer, const eng::AffineTransform& transform, uint32_t flags) override;
    // Box of the attachments drawn in the current pose, in the parent's space.
    eng::Rect getBoundingBox() const override;
    // The same in this node's own (skeleton) space.
    eng::Rect getSkeletonBounds() const;

  protected:
    SkeletonAnimation() = default;
    bool initWithFile(const std::string& jsonPath, const std::string& atlasPath, float scale);

  private:
    LoadedSkeleton loaded_;
    std::vector<eng::Texture2D*> pages_;  // retained; null for a page image that failed to load
    std::unique_ptr<Skeleton> skeleton_;
    std::shared_ptr<AnimationStateData> stateData_;
    std::unique_ptr<AnimationState> state_;
    float timeScale_ = 1.f;
};

}  // namespace skel
