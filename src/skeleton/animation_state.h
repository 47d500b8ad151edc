// Plays animations on tracks of a skeleton: set (replace at once), queue (start when the previous
// entry ends), crossfades by per-pair mix durations, looping, and completion and event listeners.
//
// Timing: an entry's clock starts at 0 when it becomes current. Events fire for keys in
// (last time, current time], so a key at 0 fires on the first update. Notifications are queued
// while the state advances and delivered before update() returns, so a listener may set or queue
// animations (or replace the listeners) safely. An entry that has handed over to its successor no
// longer reports completion; its events still fire while it fades out.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace skel {

class Animation;
class Skeleton;
class SkeletonData;
struct EventData;

// An event as it fires: the key's values (falling back to the event's defaults).
struct Event {
    const EventData* data = nullptr;
    float time = 0.f;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
    const std::string& getName() const;
};

struct TrackEntry {
    const Animation* animation = nullptr;
    int track = 0;
    bool loop = false;
    // For a queued entry: the previous entry's clock time at which this one starts.
    float delay = 0.f;
    float trackTime = 0.f;
    float lastTime = -1.f;  // clock at the previous update; -1 before the first
    float mixDuration = 0.f;
    float mixTime = 0.f;
    int completions = 0;
    std::shared_ptr<TrackEntry> next;        // queued successor
    std::shared_ptr<TrackEntry> mixingFrom;  // entry fading out under this one
    // What entries dropped while still fading out under this one keyed (Animation::boneMask and
    // slotMask bits): it goes back to the setup pose as this entry fades out in turn.
    std::vector<uint8_t> droppedBoneMask, droppedSlotMask;

    // The animation time the clock maps to (wrapped when looping, held at the end otherwise).
    float animationTime() const;
    const std::string& getAnimationName() const;
};

class AnimationStateData {
  public:
    explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
    const SkeletonData* getSkeletonData() const { return data_.get(); }

    // False (with one log line) when either animation is unknown.
    bool setMix(const std::string& from, const std::string& to, float duration);
    float getMix(const Animation* from, const Animation* to) const;
    float defaultMix = 0.f;

  private:
    std::shared_ptr<const SkeletonData> data_;
    std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
};

class AnimationState {
  public:
    using CompleteListener = std::function<void(int track, int loopCount)>;
    using EventListener = std::function<void(int track, const Event& event)>;

    explicit AnimationState(std::shared_ptr<AnimationStateData> data) : data_(std::move(data)) {}

    AnimationStateData& getData() { return *data_; }

    // Replace what plays on the track at once (crossfading over the pair's mix) and drop what was
    // queued. Unknown names log one line and return null with the track unchanged.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // Start after the last entry of the track: delay > 0 is that long after it starts; delay <= 0
    // is at its end (a looping one: its next loop completion) plus delay, minus the mix; a start
    // already past begins now (from a listener: at the moment it passed). On an empty track this
    // is setAnimation.
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();
    TrackEntry* getCurrent(int track) const;

    // Setting a listener replaces the previous one.
    void setCompleteListener(CompleteListener listener) { onComplete_ = std::move(listener); }
    void setEventListener(EventListener listener) { onEvent_ = std::move(listener); }

    // Advances every track's clock by dt and delivers the notifications this caused.
    void update(float dt);
    // Poses the skeleton for the current clocks. Properties no playing animation keys are left as
    // they are (so a bone rotation set from outside shows).
    void apply(Skeleton& skeleton);

  private:
    struct Notice {
        int track;
        bool isEvent;
        int loopCount;
        Event event;
    };

    std::shared_ptr<TrackEntry> makeEntry(int track, const Animation* anim, bool loop);
    void advance(TrackEntry& entry, float dt, bool reportCompletion);
    void queueNotices(TrackEntry& entry, float from, float to, bool reportCompletion);
    void deliver();

    std::shared_ptr<AnimationStateData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::vector<Notice> notices_;
    bool delivering_ = false;
    float lastStep_ = 0.f;  // dt of the update whose notices are being delivered
    CompleteListener onComplete_;
    EventListener onEvent_;
};

}  // namespace skel
