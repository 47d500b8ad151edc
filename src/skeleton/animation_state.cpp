/*
 * Plays animations on numbered tracks, with queues, crossfades and listener callbacks. An update
 * advances the clocks, hands tracks over to queued entries and collects notices, and calls the
 * listeners once all tracks have moved. Applying is a separate step that writes the current poses
 * into a skeleton in track order, so a higher track overrides what a lower one wrote. An entry
 * owns both the entry queued after it and the one it is fading from. Masks of keyed properties
 * tell a crossfade what to return to the setup pose.
 */
#include "skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "skeleton/skeleton.h"
#include "skeleton/skeleton_data.h"
#include "skeleton/skeleton_log.h"

namespace skel {

namespace {

// A huge step over a very short loop would otherwise walk millions of cycles.
constexpr double kMaxCyclesPerUpdate = 1000.0;
// One update never covers more than this many seconds, so clocks stay finite.
constexpr float kMaxStep = 1e4f;
// Bounds the track index, because tracks_ grows to whatever index is requested.
constexpr int kMaxTracks = 64;

// Maps an angle difference into -180 up to but not including 180: 350 becomes -10, and 180 becomes
// -180.
float wrap180(float d) {
    return d - 360.f * std::floor((d + 180.f) / 360.f);
}

void setColorChannel(Color& c, int ch, float v) {
    float* p[4] = {&c.r, &c.g, &c.b, &c.a};
    *p[ch] = v;
}

float colorChannel(const Color& c, int ch) {
    const float p[4] = {c.r, c.g, c.b, c.a};
    return p[ch];
}

// Moves the bone's property toward the animation's value by alpha (1: sets it).
void blendBone(Bone& bone, int ch, float sampled, float alpha) {
    float setup = bone.getData().setup[ch];
    // Scale multiplies and the rest adds: a setup scale of 2 sampled at 1.5 aims for 3, a setup
    // rotation of 30 sampled at 20 aims for 50.
    float target = (ch == kScaleX || ch == kScaleY) ? setup * sampled : setup + sampled;
    float& v = bone.pose[ch];
    if (alpha >= 1.f) {
        v = target;
    } else if (ch == kRotate) {
        v += wrap180(target - v) * alpha;  // crossfades turn the short way
    } else {
        v += (target - v) * alpha;
    }
}

// Bone timeline values are relative to the setup pose: these leave it as it is.
float identity(int ch) {
    return ch == kScaleX || ch == kScaleY ? 1.f : 0.f;
}

// Before a timeline's first key its property is at the setup value, so a loop restarts from the
// setup pose and an entry mixing in starts from it.
void applyAnimation(const Animation& anim, float time, Skeleton& skeleton, float alpha) {
    std::vector<Bone>& bones = skeleton.getBones();
    std::vector<Slot>& slots = skeleton.getSlots();
    // Holds one value per channel, so a timeline may carry at most four channels.
    float v[4];
    for (const CurveTimeline& tl : anim.boneTimelines) {
        // The cast turns a negative index into a huge one, so this single test covers both ends.
        if (size_t(tl.target) >= bones.size()) continue;
        const bool keyed = tl.sample(time, v);
        for (size_t c = 0; c < tl.channels.size(); ++c) {
            const int ch = tl.channels[c];
            blendBone(bones[size_t(tl.target)], ch, keyed ? v[c] : identity(ch), alpha);
        }
    }
    for (const CurveTimeline& tl : anim.colorTimelines) {
        if (size_t(tl.target) >= slots.size()) continue;
        Slot& slot = slots[size_t(tl.target)];
        const bool keyed = tl.sample(time, v);
        for (size_t c = 0; c < tl.channels.size(); ++c) {
            const int ch = tl.channels[c];
            // Slot colours are absolute, so the fallback before the first key is the setup colour
            // itself, not a neutral factor.
            const float target = keyed ? v[c] : colorChannel(slot.getData().color, ch);
            const float cur = colorChannel(slot.color, ch);
            setColorChannel(slot.color, ch, alpha >= 1.f ? target : cur + (target - cur) * alpha);
        }
    }
    for (const AttachmentTimeline& tl : anim.attachmentTimelines) {
        if (size_t(tl.slot) >= slots.size()) continue;
        Slot& slot = slots[size_t(tl.slot)];
        const int k = tl.keyAt(time);
        if (k < 0) {
            // Attachments cannot be blended: they switch at once, whatever alpha is.
            slot.setAttachment(slot.getSetupAttachment());
            continue;
        }
        const std::string& name = tl.names[size_t(k)];
        slot.setAttachment(name.empty() ? nullptr : skeleton.getAttachment(tl.slot, name));
    }
    // After the attachment keys, so a frame applies to the attachment they chose.
    for (const SequenceTimeline& tl : anim.sequenceTimelines) {
        if (size_t(tl.slot) >= slots.size()) continue;
        Slot& slot = slots[size_t(tl.slot)];
        if (slot.attachment == tl.attachment) slot.sequenceIndex = tl.frameAt(time);
    }
}

// `entry` stops fading out `dropped`; what `dropped` (and whatever it had dropped) keyed must
// still find its way back to the setup pose.
void absorbDropped(TrackEntry& entry, const TrackEntry& dropped) {
    auto merge = [](std::vector<uint8_t>& into, const std::vector<uint8_t>& a,
                    const std::vector<uint8_t>& b) {
        // Grows to the longest of the three masks first, so the loops below can index freely and
        // no bits already gathered are lost.
        into.resize(std::max({into.size(), a.size(), b.size()}), 0);
        for (size_t i = 0; i < a.size(); ++i) into[i] |= a[i];
        for (size_t i = 0; i < b.size(); ++i) into[i] |= b[i];
    };
    merge(entry.droppedBoneMask, dropped.animation->boneMask, dropped.droppedBoneMask);
    merge(entry.droppedSlotMask, dropped.animation->slotMask, dropped.droppedSlotMask);
}

// Past the end counts as nothing keyed; the dropped masks can be shorter than the skeleton's
// lists.
uint8_t maskAt(const std::vector<uint8_t>& mask, size_t i) {
    return i < mask.size() ? mask[i] : uint8_t(0);
}

}  // namespace

const std::string& Event::getName() const {
    // A static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    return data ? data->name : kNone;
}

float TrackEntry::animationTime() const {
    float dur = animation ? animation->duration : 0.f;
    // Also keeps fmod from dividing by zero.
    if (dur <= 0.f) return 0.f;
    // With a duration of 2, a track time of 5 reads 1 when looping and stays at 2 otherwise.
    return loop ? std::fmod(trackTime, dur) : std::min(trackTime, dur);
}

const std::string& TrackEntry::getAnimationName() const {
    static const std::string kNone;
    return animation ? animation->name : kNone;
}

bool AnimationStateData::setMix(const std::string& from, const std::string& to, float duration) {
    const Animation* a = data_ ? data_->findAnimation(from) : nullptr;
    const Animation* b = data_ ? data_->findAnimation(to) : nullptr;
    if (!a || !b) {
        // Names one animation: the target if the source was found, otherwise the source, even when
        // both are missing.
        logLine("SKELETON :: Set mix failed for missing animation " + (a ? to : from) + " of file " +
                (data_ ? data_->name : std::string("(none)")) + ".");
        return false;
    }
    // The pair is ordered, so a mix from walk to run says nothing about run to walk. Setting a
    // pair again replaces its duration, and a negative one becomes 0, an instant switch.
    mixes_[{a, b}] = std::max(0.f, duration);
    return true;
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const {
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? defaultMix : it->second;
}

std::shared_ptr<TrackEntry> AnimationState::makeEntry(int track, const Animation* anim, bool loop) {
    auto e = std::make_shared<TrackEntry>();
    e->animation = anim;
    e->track = track;
    e->loop = loop;
    return e;
}

// Starts an animation at once and turns the current entry into the one fading out. On failure it
// logs, returns null and leaves the track playing what it had.
TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    const SkeletonData* sd = data_->getSkeletonData();
    const Animation* anim = sd ? sd->findAnimation(name) : nullptr;
    if (!anim || track < 0 || track >= kMaxTracks) {
        logLine("SKELETON :: Set animation failed for " +
                (anim ? "track " + std::to_string(track) : "missing animation " + name) + " of file " +
                (sd ? sd->name : std::string("(none)")) + ".");
        return nullptr;
    }
    if (size_t(track) >= tracks_.size()) tracks_.resize(size_t(track) + 1);
    std::shared_ptr<TrackEntry> entry = makeEntry(track, anim, loop);
    if (std::shared_ptr<TrackEntry> current = tracks_[size_t(track)]) {
        // Whatever was queued behind the old entry is discarded with it.
        current->next.reset();
        // Only one fade at a time: an entry still fading out under the current one is dropped.
        if (current->mixingFrom) absorbDropped(*current, *current->mixingFrom);
        // Comes after the masks were absorbed, since it may free the dropped entry. It also keeps
        // the fade chain one entry deep.
        current->mixingFrom.reset();
        entry->mixingFrom = current;
        entry->mixDuration = data_->getMix(current->animation, anim);
    }
    tracks_[size_t(track)] = entry;
    // The track keeps ownership: the pointer is good only while the entry is playing, queued or
    // fading out.
    return entry.get();
}

// Queues an animation behind the last entry of the track. A positive delay is a time on that
// entry's clock; zero or less is an offset from its end, moved earlier by the mix duration so the
// fade finishes as the old animation does. On an empty track it starts at once and the delay is
// ignored.
TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    const SkeletonData* sd = data_->getSkeletonData();
    const Animation* anim = sd ? sd->findAnimation(name) : nullptr;
    if (!anim || track < 0 || track >= kMaxTracks) {
        logLine("SKELETON :: Queue animation failed for " +
                (anim ? "track " + std::to_string(track) : "missing animation " + name) + " of file " +
                (sd ? sd->name : std::string("(none)")) + ".");
        return nullptr;
    }
    TrackEntry* last = getCurrent(track);
    if (!last) return setAnimation(track, name, loop);
    while (last->next) last = last->next.get();
    std::shared_ptr<TrackEntry> entry = makeEntry(track, anim, loop);
    const float t = last->trackTime;
    // Never start before now, or it would open part-way through itself. Queued from our own
    // listener, "now" is anywhere in the update just run: a completion keeps its exact time.
    const float earliest = delivering_ ? t - lastStep_ : t;
    if (delay > 0.f) {
        entry->delay = std::max(delay, earliest);
    } else {
        float dur = last->animation->duration;
        // A loop ends at its next cycle boundary: duration 2 at time 5 gives 2 * (1 + 2) = 6, and
        // a mix of 0.5 with no delay then starts at 5.5.
        float end = (last->loop && dur > 0.f) ? dur * (1.f + std::floor(t / dur)) : dur;
        float start = end + delay - data_->getMix(last->animation, anim);
        // An entry queued after its predecessor already ended starts from that end (or now), so
        // the crossfade still plays in full.
        if (start < t) start = std::max(earliest, std::min(end + delay, t));
        // A mix longer than the old animation would give a negative start, so it begins at 0
        // instead.
        entry->delay = std::max(0.f, start);
    }
    last->next = entry;
    return entry.get();
}

void AnimationState::clearTrack(int track) {
    // Drops the queue and any running fade too. The skeleton is not touched, so its last pose
    // stays until something else writes it.
    if (track >= 0 && size_t(track) < tracks_.size()) tracks_[size_t(track)].reset();
}

void AnimationState::clearTracks() {
    tracks_.clear();
}

TrackEntry* AnimationState::getCurrent(int track) const {
    if (track < 0 || size_t(track) >= tracks_.size()) return nullptr;
    return tracks_[size_t(track)].get();
}

// Collects the events and completions in the window after from, up to and including to.
// Consecutive windows share an edge but not its contents, so a key landing exactly on an update is
// reported once. Nothing is called from here; the notices wait for deliver().
void AnimationState::queueNotices(TrackEntry& entry, float from, float to, bool reportCompletion) {
    const Animation& anim = *entry.animation;
    const float dur = anim.duration;
    auto event = [&](const EventKey& key) {
        Notice n{entry.track, true, 0,
                 Event{key.data, key.time, key.intValue, key.floatValue, key.stringValue}};
        notices_.push_back(std::move(n));
    };
    auto complete = [&](int count) {
        // The count is kept even when the completion is not reported, as for an entry fading out.
        entry.completions = count;
        if (reportCompletion) notices_.push_back(Notice{entry.track, false, count, Event{}});
    };
    if (dur <= 0.f) {
        // With no length there is no window to cross, so everything fires while from is still
        // negative. Once the entry has advanced, lastTime is no longer below zero and it stays
        // silent.
        if (from < 0.f) {
            for (const EventKey& key : anim.events) event(key);
            complete(1);
        }
        return;
    }
    if (!entry.loop) {
        float hi = std::min(to, dur);
        for (const EventKey& key : anim.events) {
            if (key.time > from && key.time <= hi) event(key);
        }
        // True just in the update that crosses the end, so a one-shot completes once however long
        // it is held.
        if (from < dur && to >= dur) complete(1);
        return;
    }
    // Doubles and a counted loop: with a long-running clock, float cycle numbers stop changing by 1.
    const double d = dur;
    const double kEnd = std::floor(double(to) / d);
    // With duration 2, moving from 3 to 6.5 gives kStart 1 and kEnd 3: the loop visits cycles 1 to
    // 3 and reports completions 2 and 3, at times 4 and 6. When the cap applies, the oldest cycles
    // are skipped and the latest are kept.
    const double kStart =
        std::max(from < 0.f ? 0.0 : std::floor(double(from) / d), kEnd - kMaxCyclesPerUpdate);
    const int cycles = int(kEnd - kStart);
    for (int i = 0; i <= cycles; ++i) {
        const double base = (kStart + i) * d;
        // Events of a cycle go out before its completion, and the next cycle's events follow, so
        // listeners see them in playing order.
        for (const EventKey& key : anim.events) {
            double at = base + key.time;
            if (at > from && at <= to) event(key);
        }
        double end = base + d;
        // The count is clamped to the largest int before the cast.
        if (end > from && end <= to) complete(int(std::min(kStart + i + 1.0, 2147483647.0)));
    }
}

void AnimationState::advance(TrackEntry& entry, float dt, bool reportCompletion) {
    entry.trackTime += dt;
    // Must run before lastTime moves up, because lastTime is where this window begins.
    queueNotices(entry, entry.lastTime, entry.trackTime, reportCompletion);
    entry.lastTime = entry.trackTime;
}

// Listeners run only at the very end, so tracks_ cannot change under the loop. Call it before
// apply(), which reads the clocks set here.
void AnimationState::update(float dt) {
    if (!(dt >= 0.f)) dt = 0.f;  // time never runs backwards, and NaN is no time
    dt = std::min(dt, kMaxStep);
    // addAnimation() uses this to work out how far back "now" reaches when a listener calls it.
    lastStep_ = dt;
    for (size_t t = 0; t < tracks_.size(); ++t) {
        // A shared copy, so the entry survives its slot in tracks_ being overwritten below.
        std::shared_ptr<TrackEntry> current = tracks_[t];
        if (!current) continue;
        if (TrackEntry* from = current->mixingFrom.get()) {
            // The outgoing entry keeps moving and still fires events, but its completions are not
            // reported.
            advance(*from, dt, false);
            current->mixTime += dt;
        }
        advance(*current, dt, true);
        // A loop, because a long step may run through several short queued entries.
        while (current->next && current->trackTime >= current->next->delay) {
            std::shared_ptr<TrackEntry> next = current->next;
            // The new entry is given the time past its start: with a delay of 2 and a clock at
            // 2.3, it opens at 0.3 instead of losing those 0.3 seconds.
            float overshoot = current->trackTime - next->delay;
            // The link must be cut before next takes ownership of current, or the two would own
            // each other and not be freed.
            current->next.reset();
            if (current->mixingFrom) absorbDropped(*current, *current->mixingFrom);
            current->mixingFrom.reset();
            next->mixingFrom = current;
            next->mixDuration = data_->getMix(current->animation, next->animation);
            tracks_[t] = next;
            current = next;
            advance(*current, overshoot, true);
        }
    }
    deliver();
}

void AnimationState::deliver() {
    if (delivering_) return;  // a nested update from a listener: the outer loop delivers its notices too
    delivering_ = true;
    // By index and with the size read anew, because a listener that calls update() appends notices
    // and may move the storage. The copy below is needed for the same reason.
    for (size_t i = 0; i < notices_.size(); ++i) {
        Notice n = notices_[i];
        if (n.isEvent) {
            EventListener listener = onEvent_;  // a copy survives the listener replacing itself
            if (listener) listener(n.track, n.event);
        } else {
            CompleteListener listener = onComplete_;
            if (listener) listener(n.track, n.loopCount);
        }
    }
    notices_.clear();
    delivering_ = false;
}

// Writes the tracks into the skeleton. No clock moves here; the one change to the state is
// releasing an entry whose fade has finished.
void AnimationState::apply(Skeleton& skeleton) {
    std::vector<Bone>& bones = skeleton.getBones();
    std::vector<Slot>& slots = skeleton.getSlots();
    for (const std::shared_ptr<TrackEntry>& current : tracks_) {
        if (!current) continue;
        const Animation& anim = *current->animation;
        TrackEntry* from = current->mixingFrom.get();
        if (!from) {
            applyAnimation(anim, current->animationTime(), skeleton, 1.f);
            continue;
        }
        const Animation& old = *from->animation;
        // A mix duration of 0 counts as already finished, so the new animation takes over in this
        // very call.
        float alpha =
            current->mixDuration > 0.f ? std::min(1.f, current->mixTime / current->mixDuration) : 1.f;
        // Properties only the new animation keys fade in from the setup pose ...
        for (size_t b = 0; b < bones.size() && b < anim.boneMask.size(); ++b) {
            // Bits the new animation keys and the old one does not: 0011 against 0001 leaves 0010.
            // Both masks are indexed by the same bone, so they must be equally long. Without this
            // reset the blend would start from whatever the pose still held, such as last frame's
            // half-faded value.
            uint8_t only = uint8_t(anim.boneMask[b] & ~old.boneMask[b]);
            for (int ch = 0; ch < kBonePropertyCount; ++ch) {
                if (only & (1u << ch)) bones[b].pose[ch] = bones[b].getData().setup[ch];
            }
        }
        for (size_t s = 0; s < slots.size() && s < anim.slotMask.size(); ++s) {
            uint8_t only = uint8_t(anim.slotMask[s] & ~old.slotMask[s]);
            // The four colour bits match channel numbers 0 to 3; the attachment and sequence bits
            // lie above them and are skipped.
            for (int ch = 0; ch < 4; ++ch) {
                if (only & (1u << ch))
                    setColorChannel(slots[s].color, ch, colorChannel(slots[s].getData().color, ch));
            }
        }
        // The old animation is laid down in full and the new one blended over it: rotations of 10
        // and 50 at alpha 0.25 give 20. Swapping the two calls would wipe out the fade.
        applyAnimation(old, from->animationTime(), skeleton, 1.f);
        applyAnimation(anim, current->animationTime(), skeleton, alpha);
        // ... and those only the old one (or an entry dropped under it) keyed fade back to it.
        for (size_t b = 0; b < bones.size() && b < anim.boneMask.size(); ++b) {
            // The masks of the dropped entry are included, or a property that only it keyed would
            // stay stuck where it was.
            uint8_t only = uint8_t((old.boneMask[b] | maskAt(from->droppedBoneMask, b)) & ~anim.boneMask[b]);
            for (int ch = 0; ch < kBonePropertyCount; ++ch) {
                if (only & (1u << ch)) blendBone(bones[b], ch, identity(ch), alpha);
            }
        }
        for (size_t s = 0; s < slots.size() && s < anim.slotMask.size(); ++s) {
            uint8_t only = uint8_t((old.slotMask[s] | maskAt(from->droppedSlotMask, s)) & ~anim.slotMask[s]);
            for (int ch = 0; ch < 4; ++ch) {
                if (!(only & (1u << ch))) continue;
                float cur = colorChannel(slots[s].color, ch),
                      setup = colorChannel(slots[s].getData().color, ch);
                setColorChannel(slots[s].color, ch, cur + (setup - cur) * alpha);
            }
            // An attachment has no halfway state, so it returns to the setup one when the fade
            // ends.
            if ((only & kSlotAttachment) && alpha >= 1.f)
                slots[s].setAttachment(slots[s].getSetupAttachment());
            if ((only & kSlotSequence) && alpha >= 1.f) slots[s].sequenceIndex = -1;
        }
        // Comes last, because the masks read above belong to the old entry. By now alpha 1 has
        // brought its leftover properties back to the setup pose, so later calls can apply the new
        // animation alone.
        if (alpha >= 1.f) current->mixingFrom.reset();
    }
}

}  // namespace skel
