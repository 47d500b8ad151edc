/*
 * Turns the local poses of bones into world transforms, and those into the corners and bounds of
 * what the slots show. Poses and slot state are changed first, then updateWorldTransform runs, and
 * only then do computeWorldVertices and getBounds see the new bone positions. The current skin
 * decides which bones are active and which attachment each slot's setup pose refers to, so both
 * are worked out again when it changes. Bones and slots hold pointers and references into each
 * other and into the shared data, which the skeleton keeps alive.
 */
#include "skeleton/skeleton.h"

#include <algorithm>
#include <cmath>

#include "skeleton/skeleton_log.h"

namespace skel {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.f;
constexpr float kRadToDeg = 180.f / kPi;
}  // namespace

// Taken from the first matrix column, the bone's x axis, so the result lies between -180 and 180
// whatever the pose value was: a root posed at 270 reads as -90.
float Bone::getWorldRotationX() const {
    return std::atan2(c, a) * kRadToDeg;
}
// A column length, so it is not negative; a mirrored bone cannot be told apart by its scale here.
float Bone::getWorldScaleX() const {
    return std::sqrt(a * a + c * c);
}
float Bone::getWorldScaleY() const {
    return std::sqrt(b * b + d * d);
}

void Bone::setToSetupPose() {
    std::copy(data_.setup, data_.setup + kBonePropertyCount, pose);
}

// The parent's world values must already be up to date. The local matrix has the x axis in (la,
// lc) and the y axis in (lb, ld); shear turns each axis on its own. With rotation 90, scale 2 by 1
// and no shear, the x axis is (0, 2) and the y axis (-1, 0).
void Bone::updateWorldTransform(float rootX, float rootY) {
    const float r = pose[kRotate];
    const float rx = (r + pose[kShearX]) * kDegToRad;
    const float ry = (r + 90.f + pose[kShearY]) * kDegToRad;
    const float la = std::cos(rx) * pose[kScaleX], lb = std::cos(ry) * pose[kScaleY];
    const float lc = std::sin(rx) * pose[kScaleX], ld = std::sin(ry) * pose[kScaleY];
    if (!parent_) {
        a = la, b = lb, c = lc, d = ld;
        // Only a bone without a parent adds the skeleton's own position; children receive it
        // through the parent's worldX and worldY.
        worldX = pose[kX] + rootX;
        worldY = pose[kY] + rootY;
        return;
    }
    const Bone& p = *parent_;
    // The position goes through the full parent matrix in every inherit mode. The modes below
    // change only the axes.
    worldX = p.a * pose[kX] + p.b * pose[kY] + p.worldX;
    worldY = p.c * pose[kX] + p.d * pose[kY] + p.worldY;
    // The parent's 2x2 as this bone inherits it.
    float pa = p.a, pb = p.b, pc = p.c, pd = p.d;
    switch (data_.inherit) {
        case Inherit::Normal:
            break;
        case Inherit::OnlyTranslation:
            pa = 1.f, pb = 0.f, pc = 0.f, pd = 1.f;
            break;
        case Inherit::NoRotationOrReflection: {
            // Keeps the parent's scale but lays it along the unrotated axes. sy is the area of the
            // parent's 2x2 divided by sx: a parent turned by 90 with scale 2 by 3 has a
            // determinant of 6, giving sx = 2 and sy = 3. A parent x axis of almost no length
            // would make that division blow up, so the y column's length is used instead.
            float sx = std::sqrt(p.a * p.a + p.c * p.c);
            float sy = sx > 1e-5f ? std::fabs(p.a * p.d - p.b * p.c) / sx : std::sqrt(p.b * p.b + p.d * p.d);
            pa = sx, pb = 0.f, pc = 0.f, pd = sy;
            break;
        }
        case Inherit::NoScale:
        case Inherit::NoScaleOrReflection: {
            // Builds a pure rotation from the parent's x axis. A negative determinant means the
            // parent is mirrored, and NoScale then flips the y axis: a parent with scale 1 by -1
            // gives pd = -1 there, but 1 in NoScaleOrReflection.
            float angle = std::atan2(p.c, p.a);
            float cs = std::cos(angle), sn = std::sin(angle);
            pa = cs, pc = sn, pb = -sn, pd = cs;
            if (data_.inherit == Inherit::NoScale && p.a * p.d - p.b * p.c < 0.f) {
                pb = -pb, pd = -pd;  // keep the parent's mirror
            }
            break;
        }
    }
    a = pa * la + pb * lc;
    b = pa * lb + pb * ld;
    c = pc * la + pd * lc;
    d = pc * lb + pd * ld;
}

// Relies on setupAttachment_ being resolved for the current skin. The sequence index is reset
// directly, because Slot::setAttachment would keep it when the attachment is unchanged.
void Slot::setToSetupPose() {
    color = data_.color;
    attachment = setupAttachment_;
    sequenceIndex = -1;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    if (!data_) data_ = std::make_shared<SkeletonData>();
    // The reserve is required, not just faster: children store the address of their parent in this
    // vector, and growth would move the bones. Parents must come before their children in the
    // data. The slots below are reserved too, and drawOrder_ takes their addresses once the vector
    // is full.
    bones_.reserve(data_->bones.size());
    for (const BoneData& b : data_->bones) {
        bones_.emplace_back(b, b.parent >= 0 ? &bones_[size_t(b.parent)] : nullptr);
    }
    slots_.reserve(data_->slots.size());
    for (const SlotData& s : data_->slots) slots_.emplace_back(s, &bones_[size_t(s.bone)]);
    for (Slot& s : slots_) drawOrder_.push_back(&s);
    // Must come before the setup pose, which copies each slot's resolved setup attachment.
    updateActiveBonesAndSetupAttachments();
    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[size_t(i)];
}

Slot* Skeleton::findSlot(const std::string& name) {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[size_t(i)];
}

bool Skeleton::setSkin(const std::string& name) {
    const Skin* skin = data_->findSkin(name);
    if (!skin) {
        logLine("SKELETON :: Set skin failed for skin " + name + " of file " + data_->name + ".");
        return false;
    }
    // Setting the current skin again changes nothing, so attachments swapped by hand stay.
    if (skin == skin_) return true;
    const Skin* old = skin_;
    skin_ = skin;
    updateActiveBonesAndSetupAttachments();
    for (Slot& slot : slots_) {
        const int index = slot.getData().index;
        if (!old) {
            const std::string& name = slot.getData().attachment;
            if (name.empty()) continue;
            if (const RegionAttachment* a = skin->find(index, name)) slot.setAttachment(a);
        } else if (slot.attachment && old->find(index, slot.attachment->key) == slot.attachment) {
            if (const RegionAttachment* a = skin->find(index, slot.attachment->key)) slot.setAttachment(a);
        }
    }
    return true;
}

void Skeleton::updateActiveBonesAndSetupAttachments() {
    for (Bone& b : bones_) {
        // Without a skin, bones marked as needing one are inactive. Since parents come first,
        // parent_->active_ is already current, and one inactive bone switches off its whole
        // subtree.
        const bool listed = !b.data_.skinRequired || (skin_ && skin_->hasBone(b.data_.index));
        b.active_ = listed && (!b.parent_ || b.parent_->active_);
    }
    for (Slot& s : slots_) {
        const std::string& name = s.getData().attachment;
        s.setupAttachment_ = name.empty() ? nullptr : getAttachment(s.getData().index, name);
    }
}

const RegionAttachment* Skeleton::getAttachment(int slot, const std::string& name) const {
    if (skin_) {
        if (const RegionAttachment* a = skin_->find(slot, name)) return a;
    }
    const Skin* def = data_->defaultSkin();
    // The default skin is searched even when no skin is set; null means neither has the name.
    return def ? def->find(slot, name) : nullptr;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachment) {
    Slot* slot = findSlot(slotName);
    if (!slot) {
        logLine("SKELETON :: Set attachment failed for missing slot " + slotName + " of file " + data_->name +
                ".");
        return false;
    }
    if (attachment.empty()) {
        slot->setAttachment(nullptr);
        return true;
    }
    const RegionAttachment* a = getAttachment(slot->getData().index, attachment);
    if (!a) {
        logLine("SKELETON :: Set attachment failed for missing attachment " + attachment + " on slot " +
                slotName + " of file " + data_->name + ".");
        return false;
    }
    slot->setAttachment(a);
    return true;
}

// The world transforms keep their old values until updateWorldTransform runs.
void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& b : bones_) b.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (Slot& s : slots_) s.setToSetupPose();
}

void Skeleton::updateWorldTransform() {
    // Parents precede children in the file, so one pass in order is enough.
    for (Bone& b : bones_) b.updateWorldTransform(x, y);
}

// `out` must have room for 8 floats. With the bone at (10, 5) turned by 90, the offset (2, 3)
// lands at (7, 7). Whether the bone is active is not checked here; callers use isShown for that.
bool Skeleton::computeWorldVertices(const Slot& slot, float* out) const {
    if (!slot.attachment) return false;
    const float* offsets = slot.getFrame().offsets;
    const Bone& bone = *slot.getBone();
    for (int k = 0; k < 4; ++k) {
        float ox = offsets[2 * k], oy = offsets[2 * k + 1];
        out[2 * k] = bone.a * ox + bone.b * oy + bone.worldX;
        out[2 * k + 1] = bone.c * ox + bone.d * oy + bone.worldY;
    }
    return true;
}

Bounds Skeleton::getBounds() const {
    float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
    bool any = false;
    float v[8];
    for (const Slot* slot : drawOrder_) {
        if (!isShown(*slot) || slot->color.a * slot->attachment->color.a <= 0.f) continue;
        computeWorldVertices(*slot, v);
        for (int k = 0; k < 4; ++k) {
            float px = v[2 * k], py = v[2 * k + 1];
            // The first corner seeds the box. Starting from the zeros instead would stretch it to
            // the origin, so corners from 50 to 80 would give a width of 80 rather than 30.
            if (!any) {
                minX = maxX = px;
                minY = maxY = py;
                any = true;
            } else {
                minX = std::min(minX, px), maxX = std::max(maxX, px);
                minY = std::min(minY, py), maxY = std::max(maxY, py);
            }
        }
    }
    return Bounds{minX, minY, maxX - minX, maxY - minY};
}

}  // namespace skel
