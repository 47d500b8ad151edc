// One posed instance of a SkeletonData: bones with their local pose and world transforms, slots
// with their colour and attachment. Skeleton space is y up with angles counter-clockwise, the
// same axes as the engine node that draws it, so positions need no conversion.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skeleton/skeleton_data.h"

namespace skel {

class Bone {
  public:
    Bone(const BoneData& data, Bone* parent) : data_(data), parent_(parent) {}

    const BoneData& getData() const { return data_; }
    Bone* getParent() const { return parent_; }

    // Local pose, indexed by BoneProperty; animations write these, updateWorldTransform reads them.
    float pose[kBonePropertyCount] = {0.f, 0.f, 0.f, 1.f, 1.f, 0.f, 0.f};

    float getX() const { return pose[kX]; }
    float getY() const { return pose[kY]; }
    // Degrees, counter-clockwise. Shows at the next world-transform update.
    float getRotation() const { return pose[kRotate]; }
    void setRotation(float degrees) { pose[kRotate] = degrees; }
    void setPosition(float x, float y) {
        pose[kX] = x;
        pose[kY] = y;
    }

    // World (skeleton-space) transform as of the last update: x' = a*x + b*y + worldX, y' = c*x + d*y +
    // worldY.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float worldX = 0.f, worldY = 0.f;
    float getWorldX() const { return worldX; }
    float getWorldY() const { return worldY; }
    // Direction of the bone's x axis in the world, degrees counter-clockwise.
    float getWorldRotationX() const;
    float getWorldScaleX() const;
    float getWorldScaleY() const;

    void setToSetupPose();
    void updateWorldTransform(float rootX, float rootY);

    // False for a bone marked "skin" that the current skin does not list (and for its children):
    // its slots are not drawn.
    bool isActive() const { return active_; }

  private:
    friend class Skeleton;
    const BoneData& data_;
    Bone* parent_;
    bool active_ = true;
};

class Slot {
  public:
    Slot(const SlotData& data, Bone* bone) : data_(data), bone_(bone) {}

    const SlotData& getData() const { return data_; }
    Bone* getBone() const { return bone_; }
    Color color;
    const RegionAttachment* attachment = nullptr;
    // The frame of a sequence attachment; -1 shows its setup frame.
    int sequenceIndex = -1;

    // Shows `a` (null hides); a different attachment starts from its setup frame.
    void setAttachment(const RegionAttachment* a) {
        if (a != attachment) sequenceIndex = -1;
        attachment = a;
    }
    // The attachment the setup pose names, looked up in the current skin, then "default".
    const RegionAttachment* getSetupAttachment() const { return setupAttachment_; }
    const AttachmentFrame& getFrame() const { return attachment->frame(sequenceIndex); }
    void setToSetupPose();

  private:
    friend class Skeleton;
    const SlotData& data_;
    Bone* bone_;
    const RegionAttachment* setupAttachment_ = nullptr;
};

struct Bounds {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
};

class Skeleton {
  public:
    // A null data gives an empty skeleton: no bones, draws nothing, every lookup misses.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    // Bones point at each other: an instance stays where it was made.
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return *data_; }
    bool isEmpty() const { return bones_.empty(); }

    std::vector<Bone>& getBones() { return bones_; }
    std::vector<Slot>& getSlots() { return slots_; }
    const std::vector<Slot>& getSlots() const { return slots_; }
    // Slots in draw order (later ones on top).
    const std::vector<Slot*>& getDrawOrder() const { return drawOrder_; }

    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);
    Bone* getRootBone() { return bones_.empty() ? nullptr : &bones_[0]; }

    // The skin searched before "default" when attachments are looked up by name. False if unknown.
    // With no skin set before, every slot whose setup pose names an attachment shows that skin's
    // attachment of the name; from another skin, each shown attachment the old skin supplied is
    // swapped for the new skin's of the same name (kept where the new skin has none). Bones
    // marked "skin" follow the new skin's list.
    bool setSkin(const std::string& name);
    const Skin* getSkin() const { return skin_; }
    const RegionAttachment* getAttachment(int slot, const std::string& name) const;
    // Shows `attachment` (empty hides) on `slot`. A missing slot or attachment logs one line and changes
    // nothing.
    bool setAttachment(const std::string& slot, const std::string& attachment);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();

    // Where the root sits in skeleton space.
    float x = 0.f, y = 0.f;

    // Whether the slot draws: it has an attachment and its bone is active.
    static bool isShown(const Slot& slot) { return slot.attachment && slot.getBone()->isActive(); }
    // Corners of the slot's attachment in skeleton space (8 floats, bottom-left first); false if none.
    bool computeWorldVertices(const Slot& slot, float* out) const;
    // Box of the visible attachments in the current world pose; zero size when nothing is visible.
    Bounds getBounds() const;

  private:
    void updateActiveBonesAndSetupAttachments();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Slot*> drawOrder_;
    const Skin* skin_ = nullptr;
};

}  // namespace skel
