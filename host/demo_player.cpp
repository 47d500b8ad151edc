#include "host/demo_player.h"

#include <algorithm>
#include <cmath>

#include "host/replay.h"

namespace host {

namespace {
// A second to look at the waiting screen, then a kick cycle long enough for a ball to land.
constexpr long kFirstPress = 60;
constexpr long kAfterKick = 150;
constexpr long kAimDelay = 2;
// After a tap the screen it left changes or fades; after a pass the move says when the next may go.
constexpr long kAfterTap = 60;
constexpr long kAfterPass = 30;
}  // namespace

DemoPlayer::DemoPlayer(float frameWidth, float frameHeight)
    : centreX_(frameWidth / 2.f),
      centreY_(frameHeight / 2.f),
      // From a flat kick to a steep one; the angle rises about a degree a frame.
      holds_{30, 24, 36, 18, 42, 12, 48, 54, 6, 60},
      nextAt_(kFirstPress) {}

std::vector<InputEvent> DemoPlayer::eventsForFrame(long frame) {
    std::vector<InputEvent> out;
    // Aim once the press has had a couple of frames to put the ball at the kicker's foot.
    if (phase_ == Phase::Holding && !passing_ && frame == pressedAt_ + kAimDelay && aim_) {
        if (std::optional<long> aimed = aim_()) nextAt_ = pressedAt_ + std::max(kAimDelay + 1, *aimed);
    }
    if (frame < nextAt_) return out;
    InputEvent e;
    e.time = timeForFrame(frame);
    e.id = 0;
    e.x = centreX_;
    e.y = centreY_;
    if (phase_ == Phase::Waiting && move_) {
        if (std::optional<DemoMove> move = move_()) {
            if (move->kind == DemoMove::Kind::Wait) return out;
            if (move->kind == DemoMove::Kind::Tap) {
                e.x = move->x;
                e.y = move->y;
            }
            e.kind = InputEvent::Kind::Down;
            out.push_back(e);
            if (move->kind == DemoMove::Kind::Pass && move->hold > 0) {
                phase_ = Phase::Holding;
                passing_ = true;
                pressedAt_ = frame;
                nextAt_ = frame + move->hold;
                return out;
            }
            e.kind = InputEvent::Kind::Up;
            out.push_back(e);
            nextAt_ = frame + (move->kind == DemoMove::Kind::Tap ? kAfterTap : kAfterPass);
            return out;
        }
    }
    if (phase_ == Phase::Waiting) {
        e.kind = InputEvent::Kind::Down;
        phase_ = Phase::Holding;
        pressedAt_ = frame;
        nextAt_ = frame + currentHold();
    } else {
        e.kind = InputEvent::Kind::Up;
        phase_ = Phase::Waiting;
        nextAt_ = frame + (passing_ ? kAfterPass : kAfterKick);
        passing_ = false;
    }
    out.push_back(e);
    return out;
}

void DemoPlayer::onMiss() {
    holdIndex_ = (holdIndex_ + 1) % holds_.size();
}

long aimHold(float fromX, float fromY, float targetX, float targetY, float h) {
    constexpr float kDt = 1.f / 60.f;
    constexpr float kPi = 3.14159265f;
    long best = 1;
    float bestDistance = INFINITY;
    for (long hold = 1; hold <= 66; ++hold) {
        const float angle = std::min(10.f + 65.f * kDt * hold, 80.f);
        const float radians = angle * kPi / 180.f;
        float vx = std::cos(radians) * h * 0.45f;
        float vy = std::sin(radians) * h * 0.6f * (1.f + angle / 100.f);
        float x = fromX, y = fromY;
        float closest = INFINITY;
        for (int step = 0; step < 600 && y > -h; ++step) {
            x += vx * kDt;
            y += vy * kDt;
            vy -= 0.6f * h * kDt;
            closest = std::min(closest, std::hypot(x - targetX, y - targetY));
        }
        if (closest < bestDistance) {
            bestDistance = closest;
            best = hold;
        }
    }
    return best;
}

}  // namespace host
