/*
 * Turns an attachment's size, transform and atlas region into ready quads, and resolves names to
 * indexes or pointers. updateOffsets() fills every frame once at load, and frame() then hands them
 * out by index. Lookups miss with -1, null or false, and the pointers they return go stale when
 * the vector they point into grows.
 */
#include "skeleton/skeleton_data.h"

#include <algorithm>
#include <cmath>

#include "skeleton/atlas.h"

namespace skel {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

template <typename T>
int indexByName(const std::vector<T>& items, const std::string& name) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) return int(i);
    }
    return -1;
}
}  // namespace

const AttachmentFrame& RegionAttachment::frame(int index) const {
    static const AttachmentFrame kNone;
    // A negative index never reaches the cast, and a bad setup frame, as with no frames at all,
    // yields the blank frame with its null region.
    if (index < 0 || size_t(index) >= frames.size()) index = setupFrame;
    return size_t(index) < frames.size() ? frames[size_t(index)] : kNone;
}

void RegionAttachment::updateOffsets() {
    static const float kFullUvs[8] = {0, 1, 1, 1, 1, 0, 0, 0};
    const float w = width, h = height;
    const float c = std::cos(rotation * kDegToRad), s = std::sin(rotation * kDegToRad);
    for (AttachmentFrame& f : frames) {
        float left = -w / 2.f, bottom = -h / 2.f, right = w / 2.f, top = h / 2.f;
        const float* uv = kFullUvs;
        if (const AtlasRegion* region = f.region) {
            // A stripped region covers only part of the original image: shrink the quad to match.
            float sx = region->originalWidth > 0.f ? w / region->originalWidth : 0.f;
            float sy = region->originalHeight > 0.f ? h / region->originalHeight : 0.f;
            // A 100-wide original drawn 50 wide gives sx 0.5; a region 60 wide at offset 20 then
            // runs from -25 + 10 = -15 to 15.
            left = -w / 2.f + region->offsetX * sx;
            bottom = -h / 2.f + region->offsetY * sy;
            right = left + region->width * sx;
            top = bottom + region->height * sy;
            uv = region->uvs;
            f.page = region->page;
        }
        // Scale, rotation and translation must stay in this order: rotating first would skew a
        // quad with unequal scales, and x and y would be scaled too if added earlier.
        const float corners[8] = {left, bottom, right, bottom, right, top, left, top};
        for (int k = 0; k < 4; ++k) {
            float px = corners[2 * k] * scaleX, py = corners[2 * k + 1] * scaleY;
            f.offsets[2 * k] = px * c - py * s + x;
            f.offsets[2 * k + 1] = px * s + py * c + y;
            f.uvs[2 * k] = uv[2 * k];
            f.uvs[2 * k + 1] = uv[2 * k + 1];
        }
    }
}

const RegionAttachment* Skin::find(int slot, const std::string& name) const {
    // A slot index outside the skin's table counts as having no attachment.
    if (slot < 0 || size_t(slot) >= attachments.size()) return nullptr;
    auto it = attachments[size_t(slot)].find(name);
    return it == attachments[size_t(slot)].end() ? nullptr : &it->second;
}

bool Skin::hasBone(int bone) const {
    return std::find(bones.begin(), bones.end(), bone) != bones.end();
}

int SkeletonData::findBone(const std::string& n) const {
    return indexByName(bones, n);
}
int SkeletonData::findSlot(const std::string& n) const {
    return indexByName(slots, n);
}

const Skin* SkeletonData::findSkin(const std::string& n) const {
    int i = indexByName(skins, n);
    return i < 0 ? nullptr : &skins[size_t(i)];
}

const EventData* SkeletonData::findEvent(const std::string& n) const {
    int i = indexByName(events, n);
    return i < 0 ? nullptr : &events[size_t(i)];
}

const Animation* SkeletonData::findAnimation(const std::string& n) const {
    int i = indexByName(animations, n);
    return i < 0 ? nullptr : &animations[size_t(i)];
}

}  // namespace skel
