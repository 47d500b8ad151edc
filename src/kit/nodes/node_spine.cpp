/*
 * Stores two paths and, on the first getSpine() call, builds the skeleton from them and fits the
 * sprite to it.
 */
#include "kit/nodes/node_spine.h"

#include <new>

#include "skeleton/skeleton_animation.h"

namespace vrk {

void VRKNodeSpine::setSpineAtlas(const std::string& path) {
    atlas_ = path;
}
std::string VRKNodeSpine::getSpineAtlas() {
    return atlas_;
}
void VRKNodeSpine::setSpineJson(const std::string& path) {
    json_ = path;
}
std::string VRKNodeSpine::getSpineJson() {
    return json_;
}

skel::SkeletonAnimation* VRKNodeSpine::getSpine() {
    if (spine_) return spine_;
    spine_ = skel::SkeletonAnimation::createWithJsonFile(json_, atlas_, 1.f);
    addChild(spine_);
    // Runs before the bounding box is read, because that box sets the content size used for
    // centring below.
    spine_->update(0.f);
    setTextureRect(spine_->getBoundingBox());
    setOpacity(0);
    const eng::Size& size = getContentSize();
    spine_->setPosition(size.width * 0.5f, size.height * 0.5f);
    return spine_;
}

}  // namespace vrk
