// Mutated skeleton files against a fixed atlas: loading, posing, playing every animation, switching
// skins and measuring must never crash, whatever the file says.
#include <cstddef>
#include <cstdint>
#include <string>

#include "skeleton/animation_state.h"
#include "skeleton/atlas.h"
#include "skeleton/skeleton.h"
#include "skeleton/skeleton_data.h"
#include "skeleton/skeleton_json.h"
#include "skeleton/skeleton_log.h"

namespace {
// Feeds the input to the skeleton parser as JSON, with this small atlas giving attachments
// something to resolve to. A skeleton that parses is played through its animations, given a known
// attachment, then switched between skins, with pose and bounds computed after each update. The
// atlas mixes plain, rotated and trimmed regions: bar is stored as 10 by 30 out of an original 12
// by 32.
const char* kAtlas =
    "page.png\nsize: 64,64\nbox\n  rotate: false\n  xy: 0, 0\n  size: 40, 20\n  orig: 40, 20\n  offset: 0, "
    "0\n"
    "bar\n  rotate: true\n  xy: 40, 0\n  size: 10, 30\n  orig: 12, 32\n  offset: 1, 1\n"
    "ball_0\n  xy: 0, 30\n  size: 10, 10\n"
    "fx1\n  xy: 10, 30\n  size: 8, 8\nfx2\n  xy: 18, 30\n  size: 8, 8\nfx3\n  xy: 26, 30\n  size: 8, 8\n";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto atlas = skel::Atlas::parse(kAtlas, "fuzz.atlas");
    // Static, so the silent log handler is set once per process, before the first parse.
    static const bool quiet = (skel::setLogHandler([](const std::string&) {}), true);
    (void)quiet;
    std::string json(reinterpret_cast<const char*>(data), size);
    auto skeleton = skel::SkeletonJson::parse(json, atlas, 1.f, "fuzz.json");
    if (!skeleton) return 0;
    skel::Skeleton sk(skeleton);
    skel::AnimationState state(std::make_shared<skel::AnimationStateData>(skeleton));
    // animations[0] exists whenever this runs, since a track can only complete an animation taken
    // from that list.
    state.setCompleteListener(
        [&](int track, int) { state.addAnimation(track, skeleton->animations[0].name, false, 0.f); });
    // The cap bounds the time one input can take.
    for (size_t i = 0; i < skeleton->animations.size() && i < 8; ++i) {
        const std::string& name = skeleton->animations[i].name;
        if (i > 0) state.getData().setMix(skeleton->animations[i - 1].name, name, 0.1f);
        // Even animations loop and odd ones play once, so both endings are reached.
        state.setAnimation(0, name, i % 2 == 0);
        // Covers no time at all, about one frame, and jumps long enough to pass the end of short
        // animations.
        for (float dt : {0.f, 0.016f, 0.5f, 3.f}) {
            state.update(dt);
            state.apply(sk);
            sk.updateWorldTransform();
            sk.getBounds();
        }
    }
    for (size_t s = 0; s < sk.getSlots().size() && s < 4; ++s)
        sk.setAttachment(sk.getSlots()[s].getData().name, "bar");
    // Skins swap attachments and switch skin bones on and off under a playing animation.
    for (size_t i = 0; i < skeleton->skins.size() && i < 4; ++i) {
        sk.setSkin(skeleton->skins[i].name);
        state.update(0.1f);
        state.apply(sk);
        sk.updateWorldTransform();
        sk.getBounds();
    }
    return 0;
}
