// A sprite of a skeleton's size that creates its skeleton lazily and carries it as a child, so
// the effect can be placed, scaled and anchored like any sprite. The sprite itself draws nothing
// (opacity 0); the skeleton, centred in it, does.
#pragma once

#include <string>

#include "engine/scene/sprite.h"

namespace skel {
class SkeletonAnimation;
}

namespace vrk {

class VRKNodeSpine : public eng::Sprite {
  public:
    // Both paths empty.
    ENG_CREATE_FUNC(VRKNodeSpine)
    // Only initialises an empty sprite.

    // Set both before the first getSpine(); later changes do not touch an existing skeleton.
    virtual void setSpineAtlas(const std::string& path);
    virtual std::string getSpineAtlas();
    virtual void setSpineJson(const std::string& path);
    virtual std::string getSpineJson();

    // The skeleton node, created (at scale 1, in its setup pose) on the first call.
    skel::SkeletonAnimation* getSpine();

  protected:
    VRKNodeSpine() = default;

    skel::SkeletonAnimation* spine_ = nullptr;  // child of this node once created
    std::string atlas_;
    std::string json_;
};

}  // namespace vrk
