// The shared, read-only description of a skeleton: setup pose, skins, events and animations.
// Loaded once per file (see SkeletonCache) and shared by every Skeleton instance made from it.
// Coordinates are y up, angles in degrees counter-clockwise, 0 pointing right.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "skeleton/animation.h"

namespace skel {

class Atlas;
struct AtlasRegion;

enum class Inherit : uint8_t {
    Normal,
    OnlyTranslation,
    NoRotationOrReflection,
    NoScale,
    NoScaleOrReflection
};
enum class BlendMode : uint8_t { Normal, Additive, Multiply, Screen };

struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
};

// Index into BonePose::values.
enum BoneProperty : uint8_t { kRotate, kX, kY, kScaleX, kScaleY, kShearX, kShearY, kBonePropertyCount };

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;
    float length = 0.f;
    float setup[kBonePropertyCount] = {0.f, 0.f, 0.f, 1.f, 1.f, 0.f, 0.f};
    Inherit inherit = Inherit::Normal;
    bool skinRequired = false;  // "skin": true: active only while the current skin lists it
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color color;
    std::string attachment;  // empty: none
    BlendMode blend = BlendMode::Normal;
};

// One image of a region attachment: its atlas region and the quad that region gives.
struct AttachmentFrame {
    const AtlasRegion* region = nullptr;
    // Quad corners in bone space (bottom-left, bottom-right, top-right, top-left) and their uvs.
    float offsets[8] = {};
    float uvs[8] = {};
    int page = 0;
};

struct RegionAttachment {
    std::string key;  // what the skin files it under: the name slots and keys refer to
    std::string name;
    std::string path;
    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f, width = 0.f, height = 0.f;
    Color color;
    // One frame; a sequence's frames in order (regions path + start + index, zero-padded).
    std::vector<AttachmentFrame> frames;
    int setupFrame = 0;  // the frame the setup pose shows

    bool isSequence() const { return frames.size() > 1; }
    // Frame `index`, the setup frame when the index is negative or out of range.
    const AttachmentFrame& frame(int index) const;
    // Fills every frame's offsets and uvs from its region; called once at load.
    void updateOffsets();
};

struct Skin {
    std::string name;
    // Per slot index: attachment name -> attachment.
    std::vector<std::unordered_map<std::string, RegionAttachment>> attachments;
    // Bones marked "skin" that are active while this skin is (indices, as the skin lists them).
    std::vector<int> bones;

    const RegionAttachment* find(int slot, const std::string& name) const;
    bool hasBone(int bone) const;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

class SkeletonData {
  public:
    std::string name;  // the file it came from, for log lines
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;
    std::vector<EventData> events;
    std::vector<Animation> animations;
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    float fps = 30.f;
    std::shared_ptr<Atlas> atlas;  // keeps the regions the attachments point at alive

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;
    const EventData* findEvent(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
    const Skin* defaultSkin() const { return findSkin("default"); }
};

}  // namespace skel
