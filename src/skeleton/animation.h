// Keyframed animations: curve timelines for bone and slot properties, attachment switches and
// events. Times in seconds. Values of bone timelines are relative to the setup pose (added, or
// multiplied for scale); slot colours are absolute 0..1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skel {

struct EventData;
struct RegionAttachment;

// Shape of one segment between two keys, normalised: x is the fraction of the segment's time,
// y the fraction of its change.
struct Curve {
    enum class Type : uint8_t { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float cx1 = 0.f, cy1 = 0.f, cx2 = 1.f, cy2 = 1.f;
    // cy1, cy2 are offsets from the segment's first value in the value's own units instead: a
    // segment between equal keys has no change to be a fraction of, yet may still bulge.
    bool absoluteY = false;

    // Fraction of the change reached at fraction t (0..1) of the segment.
    float apply(float t) const;
    // The value at fraction t of a segment from a to b.
    float value(float t, float a, float b) const;
};

// Keys of one or more values (channels) of one target. Channels of a bone timeline are
// BoneProperty values; of a colour timeline 0..3 for r, g, b, a.
struct CurveTimeline {
    int target = 0;  // bone or slot index
    std::vector<uint8_t> channels;
    std::vector<float> times;
    std::vector<float> values;  // times.size() x channels.size()
    std::vector<Curve> curves;  // per segment (key i to i + 1) per channel

    // Writes one value per channel at `time`. False (out untouched) before the first key, where
    // the property is at its setup value.
    bool sample(float time, float* out) const;
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<std::string> names;  // empty name hides the attachment

    // Index of the key in effect at `time`, or -1 before the first.
    int keyAt(float time) const;
};

enum class SequenceMode : uint8_t { Hold, Once, Loop, PingPong, OnceReverse, LoopReverse, PingPongReverse };

struct SequenceKey {
    float time = 0.f;
    SequenceMode mode = SequenceMode::Hold;
    int index = 0;      // where the playback starts (a reverse mode counts from the last frame)
    float delay = 0.f;  // seconds per frame; 0 holds the frame
};

// Drives the frame of one sequence attachment, and only while that attachment is shown.
struct SequenceTimeline {
    int slot = 0;
    const RegionAttachment* attachment = nullptr;
    std::vector<SequenceKey> keys;

    // The frame shown at `time`, or -1 (the setup frame) before the first key.
    int frameAt(float time) const;
};

struct EventKey {
    float time = 0.f;
    const EventData* data = nullptr;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

// Bits of Animation::boneMask (1 << BoneProperty) and slotMask.
enum : uint8_t {
    kSlotColorR = 1,
    kSlotColorG = 2,
    kSlotColorB = 4,
    kSlotColorA = 8,
    kSlotAttachment = 16,
    kSlotSequence = 32
};

class Animation {
  public:
    std::string name;
    // The largest key time of every timeline in the file, the skipped kinds included.
    float duration = 0.f;
    std::vector<CurveTimeline> boneTimelines;
    std::vector<CurveTimeline> colorTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
    std::vector<SequenceTimeline> sequenceTimelines;
    std::vector<EventKey> events;  // sorted by time
    // Which properties the animation keys, so mixing knows what to hand back to the setup pose.
    std::vector<uint8_t> boneMask;
    std::vector<uint8_t> slotMask;
};

}  // namespace skel
