#include "host/demo_player.h"

namespace host {

namespace {
// A second to look at the waiting screen, then a kick cycle long enough for a ball to land.
constexpr long kFirstPress = 60;
constexpr long kAfterKick = 150;
}  // namespace

DemoPlayer::DemoPlayer(float frameWidth, float frameHeight)
    : centreX_(frameWidth / 2.f),
      centreY_(frameHeight / 2.f),
      // From a flat kick to a steep one; the angle rises about a degree a frame.
      holds_{30, 24, 36, 18, 42, 12, 48, 54, 6, 60},
      nextAt_(kFirstPress) {}

std::vector<InputEvent> DemoPlayer::eventsForFrame(long frame) {
    std::vector<InputEvent> out;
    if (frame < nextAt_) return out;
    InputEvent e;
    e.time = timeForFrame(frame);
    e.id = 0;
    e.x = centreX_;
    e.y = centreY_;
    if (phase_ == Phase::Waiting) {
        e.kind = InputEvent::Kind::Down;
        phase_ = Phase::Holding;
        nextAt_ = frame + currentHold();
    } else {
        e.kind = InputEvent::Kind::Up;
        phase_ = Phase::Waiting;
        nextAt_ = frame + kAfterKick;
    }
    out.push_back(e);
    return out;
}

void DemoPlayer::onMiss() {
    holdIndex_ = (holdIndex_ + 1) % holds_.size();
}

}  // namespace host
