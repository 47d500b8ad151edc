#include "mainmode/pass_planner.h"

#include <cmath>
#include <vector>

#include "engine/scene/layer.h"
#include "fieldgoal/ball_flight.h"
#include "gameplay/object_football.h"
#include "gameplay/object_player.h"
#include "mainmode/layer_gameplay.h"
#include "mainmode/pass_flight.h"

namespace pass_planner {

namespace {

constexpr int kMaxHold = 60;
constexpr int kMaxFlightFrames = 600;
constexpr float kOpponentMargin = 0.01f;  // of the screen height
constexpr int kAimShownAfter = 6;         // frames of holding
constexpr float kReleaseError = 0.004f;   // of the screen height

struct Receiver {
    eng::Rect box;
    bool mate = false;
};

// The axis-aligned box of a w x h ball rotated by degrees around its centre.
eng::Rect rotatedBox(eng::Vec2 centre, float w, float h, float degrees) {
    const float a = degrees * 0.0174533f;
    const float bw = std::fabs(w * std::cos(a)) + std::fabs(h * std::sin(a));
    const float bh = std::fabs(w * std::sin(a)) + std::fabs(h * std::cos(a));
    return eng::Rect(centre.x - bw * 0.5f, centre.y - bh * 0.5f, bw, bh);
}

// How far from the middle of the mate's catch zone the pass at angle goes in; < 0 when it does
// not reach the mate first.
float score(const std::vector<Receiver>& receivers, const Receiver& mate, eng::Vec2 start, float angle,
            float w, float h, float screenH) {
    ball_flight::State s{start, pass_flight::launchVelocity(angle, screenH)};
    eng::Vec2 previous = start;
    for (int i = 0; i < kMaxFlightFrames; ++i) {
        s = ball_flight::step(s, kFrame, screenH);
        const eng::Rect box = rotatedBox(s.position, w, h, pass_flight::ballRotation(previous, s.position));
        previous = s.position;
        if (box.getMaxY() < 0.f) return -1.f;
        // Opponents are given a wider berth: the hand lets go a little off the planned point.
        const float m = screenH * kOpponentMargin;
        const eng::Rect wide(box.getMinX() - m, box.getMinY() - m, box.size.width + 2.f * m,
                             box.size.height + 2.f * m);
        for (const Receiver& r : receivers) {
            if (&r != &mate) {
                if (pass_flight::catchOf(wide, r.box) != pass_flight::Catch::None) return -1.f;
                continue;
            }
            if (pass_flight::catchOf(box, r.box) == pass_flight::Catch::None) continue;
            const pass_flight::CatchZones zones = pass_flight::catchZones(r.box);
            // Prefer the middle of the zone, for the same reason.
            return 1.f / (1.f + std::fabs(box.getMidY() - zones.body.getMidY()));
        }
        if (box.getMinX() > mate.box.getMaxX()) return -1.f;
    }
    return -1.f;
}

}  // namespace

eng::Vec2 releaseOffset(float angle, int holdFrames) {
    // The wind-up's hand and the shoulder it turns about, measured from the skeleton.
    const eng::Vec2 shoulder(-0.0922f, 0.7385f);
    const eng::Vec2 hand(-0.2374f, 0.1859f);  // from the shoulder, aim bone at 0
    // The aim bone turns the arm only once the wind-up has taken over from the idle (a 0.1 s mix
    // that keys the bone): a shorter hold lets go with the arm unturned.
    const float degrees = holdFrames < kAimShownAfter ? 0.f : pass_flight::aimBoneRotation(angle);
    const float a = degrees * 0.0174533f;
    return shoulder + eng::Vec2(hand.x * std::cos(a) - hand.y * std::sin(a),
                                hand.x * std::sin(a) + hand.y * std::cos(a));
}

Plan plan(LayerGameplay* layer) {
    Plan best;
    best.angle = pass_flight::kStartAngle;
    ObjectPlayer* thrower = layer->getThrower();
    if (!thrower) return best;

    std::vector<Receiver> receivers;
    const Receiver* mate = nullptr;
    bool ahead = false;
    for (const LayerGameplay::PLATFORM_CONFIG& entry : layer->getPlatforms()) {
        if (entry.player == thrower) {
            ahead = true;
            continue;
        }
        if (!ahead) continue;
        receivers.push_back({entry.player->getBoundingBox(), entry.player->getPlayerFriendly()});
        if (receivers.back().mate) break;
    }
    if (receivers.empty() || !receivers.back().mate) return best;
    mate = &receivers.back();

    ObjectFootball* ball = layer->getFootball();
    const eng::Vec2 feet = thrower->getPosition();
    const float tall = thrower->getBoundingBox().size.height;
    const float w = ball->getContentSize().width * ball->getScaleX();
    const float h = ball->getContentSize().height * ball->getScaleY();
    const float screenH = layer->getContentSize().height;
    float bestScore = -1.f;
    float angle = pass_flight::kStartAngle;
    for (int hold = 0; hold <= kMaxHold; ++hold) {
        const eng::Vec2 start = feet + releaseOffset(angle, hold) * tall;
        const float s = score(receivers, *mate, start, angle, w, h, screenH);
        // A pass that grazes the zone's edge is not a plan: it must still be caught when the hand
        // lets go a few points higher or lower than measured.
        const eng::Vec2 off(0.f, screenH * kReleaseError);
        if (s > bestScore && score(receivers, *mate, start + off, angle, w, h, screenH) >= 0.f &&
            score(receivers, *mate, start - off, angle, w, h, screenH) >= 0.f) {
            bestScore = s;
            best = {hold, angle, true};
        }
        if (angle >= pass_flight::kMaxAngle) break;
        angle = pass_flight::aim(angle, kFrame);
    }
    return best;
}

}  // namespace pass_planner
