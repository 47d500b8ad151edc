/*
 * Drives the skeleton figure inside the player's box: clothing it, blending its animations and
 * keeping it idling. getSpine creates the figure on first use, and the other methods reach it
 * through that call. Idling is a chain: assembleIdle starts one animation and installs a complete
 * listener, and idleStep queues the next at each completion. That listener is also what ends an
 * outfit animation, so outfits depend on the idle listener being in place. assemble needs a
 * parent, because it scales to the parent's height.
 */
#include "gameplay/object_player.h"

#include <cstdio>
#include <string>
#include <vector>

#include "data/data_external_user.h"
#include "engine/platform/random.h"
#include "kit/util/random.h"
#include "screenkit/layout.h"
#include "skeleton/skeleton_animation.h"

namespace {

const float kMix = 0.1f;

using Names = std::vector<std::string>;

// The pattern must hold exactly one %d. The result is cut at 63 characters, well above the names
// built here.
std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// Every animation of the first list crossfades into every one of the second.
struct MixRow {
    Names from;
    Names to;
};

// Built once and shared by all players. Each row stands for every pairing of its two lists, so the
// first gives 3 x 4 = 12 crossfades. Order matters: "kick" into "kick_IDLE" says nothing about the
// way back. A new animation needs a row here to get a crossfade from assemble.
const std::vector<MixRow>& mixRows() {
    static const Names outfits = {"outfit_0", "outfit_1", "outfit_2"};
    static const Names idleWithBall = {"idle_with_ball_0", "idle_with_ball_1", "idle_with_ball_2",
                                       "idle_with_ball_3"};
    static const Names idleWithoutBall = {"idle_without_ball_0", "idle_without_ball_1",
                                          "idle_without_ball_2"};
    static const Names catches = {"catch_0",  "catch_1",  "catch_2",  "catch_3",
                                  "catch_0a", "catch_1a", "catch_2a", "catch_3a"};
    static const std::vector<MixRow> rows = {
        {outfits, idleWithBall},
        {outfits, outfits},
        {idleWithoutBall, {"catching_idle"}},
        {{"kick_IDLE"}, {"kick_charging"}},
        {{"kick_charging"}, {"kick"}},
        {{"kick"}, {"kick_IDLE"}},
        {idleWithBall, {"pass_ready"}},
        {{"pass_ready"}, {"pass_high", "pass_low"}},
        {catches, {"turn2"}},
        {{"catching_idle"}, catches},
        {{"catching_idle"}, {"enemy_catch", "enemy_catch2", "enemy_catch3", "enemy_catch4"}},
        {{"turn2"}, idleWithBall},
    };
    return rows;
}

}  // namespace

skel::SkeletonAnimation* ObjectPlayer::getSpine() {
    if (!spine) {
        spine =
            skel::SkeletonAnimation::createWithJsonFile("files/animations/player.json", "player.atlas", 1.f);
        addChild(spine);
        // A zero-time update poses the figure without advancing it, so that the box is measured on
        // a computed pose.
        spine->update(0.f);
        const eng::Rect box = spine->getBoundingBox();
        setTextureRect(eng::Rect(0.f, 0.f, box.size.width, box.size.height));
        // The box is only for placing and measuring; the figure draws itself.
        setOpacity(0);
        // Uses the content size that setTextureRect has just set, so it can't move above that
        // call.
        spine->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    }
    return spine;
}

void ObjectPlayer::assemble() {
    skel::SkeletonAnimation* figure = getSpine();
    for (const MixRow& row : mixRows()) {
        for (const std::string& from : row.from) {
            for (const std::string& to : row.to) figure->setMix(from, to, kMix);
        }
    }
    // As wide as two platforms.
    screenkit::scaleToParentHeight(this, 0.045f + 0.045f, screenkit::Side::Width);
}

void ObjectPlayer::assembleSkin() {
    auto data = DataExternalUser::getInstance();
    int clothing = data->getItemsInt("index_clothing");
    // A negative index is corrected in the stored data too, whereas one past the end is replaced
    // only for this call and stays stored.
    if (clothing < 0) {
        data->setItemsInt("index_clothing", 0);
        clothing = 0;
    }
    // An index past the list names no outfit: wear the first one, as for a negative index.
    if (clothing >= data->getItemCount("clothes")) clothing = 0;
    // An opponent ignores the selected clothes and uses the "enemy" images, but carries the same
    // selected ball as the player's side.
    const std::string prefix = playerFriendly ? data->getItemName("clothes", clothing) : std::string("enemy");
    const std::string ball = numbered("ball_%d", data->getItemsInt("index_ball"));

    const struct {
        const char* slot;
        const char* attachment;  // "%s" is the outfit prefix
    } outfit[] = {
        {"images/helmet", "%s_helmet"},       {"images/head", "player_head"},
        {"images/torso", "%s_torso"},         {"images/sholder_l", "%s_l_sholder"},
        {"images/sholder_r", "%s_r_sholder"}, {"images/l-hand", "player_l_hand"},
        {"images/r-hand", "player_r_hand"},   {"images/bottom", "%s_bottom"},
        {"images/leg-2", "%s_leg"},           {"images/leg-3", "%s_leg"},
        {"images/foot", "%s_foot"},           {"images/foot2", "%s_foot"},
    };
    skel::SkeletonAnimation* figure = getSpine();
    for (const auto& part : outfit) {
        std::string name = part.attachment;
        const size_t at = name.find("%s");
        // Swaps the two characters of the placeholder for the prefix: "%s_helmet" becomes
        // "enemy_helmet". Names without it, the head and hands, are the same for every outfit.
        if (at != std::string::npos) name.replace(at, 2, prefix);
        figure->setAttachment(part.slot, name);
    }
    // The skeleton has two ball slots; both get the same image so the ball doesn't change its look
    // between them.
    figure->setAttachment("football", ball);
    figure->setAttachment("football2", ball);
}

// The animation is started without looping, since each completion has to reach idleStep to choose
// the next one. Installing the listener replaces any set through setCompleteListener.
void ObjectPlayer::assembleIdle(bool withBall, bool immediately) {
    playerIdling = true;
    const char* first = withBall ? "idle_with_ball_0" : "idle_without_ball_0";
    if (immediately) {
        getSpine()->setAnimation(0, first, false);
    } else {
        getSpine()->addAnimation(0, first, false, 0.f);
    }
    getSpine()->setCompleteListener([this, withBall](int, int) { idleStep(withBall); });
}

void ObjectPlayer::idleStep(bool withBall) {
    // Cleared before the idling check, so an outfit that ends after idling was switched off still
    // frees the flag.
    playerOutfitting = false;
    // Setting playerIdling to false stops the chain here: what is already queued plays out, but
    // nothing more is added.
    if (!playerIdling) return;
    std::string next;
    // About one step in five plays a variation, the rest the basic idle. With the ball there are
    // three variations to draw from, without it two.
    if (vrk::chance(0.2)) {
        next = withBall ? numbered("idle_with_ball_%d", eng::random(1, 3))
                        : numbered("idle_without_ball_%d", eng::random(1, 2));
    } else {
        next = withBall ? "idle_with_ball_0" : "idle_without_ball_0";
    }
    getSpine()->addAnimation(0, next, false, 0.f);
}

void ObjectPlayer::assembleOutfit(bool special) {
    // The flag is cleared by idleStep. If another complete listener has replaced the idle one,
    // further calls are ignored until setPlayerOutfitting(false) or a new idle resets it.
    if (playerOutfitting) return;
    playerOutfitting = true;
    getSpine()->setAnimation(0, special ? std::string("outfit_2") : numbered("outfit_%d", eng::random(0, 1)),
                             false);
}

void ObjectPlayer::setAnimation(const std::string& name, bool loop) {
    getSpine()->setAnimation(0, name, loop);
}

void ObjectPlayer::addAnimation(const std::string& name, bool loop, float delay) {
    getSpine()->addAnimation(0, name, loop, delay);
}

std::string ObjectPlayer::getAnimation() {
    skel::TrackEntry* entry = getSpine()->getCurrent(0);
    return entry && entry->animation ? entry->getAnimationName() : std::string();
}

// Passes on only the event's name. The listener is copied into the wrapper, so the caller's object
// may go away, but it must be callable: an empty function would throw at the first event.
void ObjectPlayer::setEventListener(const EventCallback& listener) {
    getSpine()->setEventListener([listener](int, const skel::Event& event) { listener(event.getName()); });
}

// Takes the place of the idle step, so an idle loop ends once its queue has run out; call
// assembleIdle to start it again.
void ObjectPlayer::setCompleteListener(const std::function<void()>& listener) {
    getSpine()->setCompleteListener([listener](int, int) { listener(); });
}

// Bone coordinates are in the figure's space, so the figure converts them, not the player. When
// the bone is missing, the output is left untouched.
bool ObjectPlayer::getBoneWorldPosition(const std::string& name, eng::Vec2* world) {
    skel::Bone* bone = getSpine()->findBone(name);
    if (!bone) return false;
    *world = getSpine()->convertToWorldSpace(eng::Vec2(bone->getWorldX(), bone->getWorldY()));
    return true;
}

// An unknown bone name is ignored without any sign to the caller.
void ObjectPlayer::setBoneRotation(const std::string& name, float degrees) {
    if (skel::Bone* bone = getSpine()->findBone(name)) bone->setRotation(degrees);
}
