#include "host/demo_player.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/replay.h"

namespace {

// Where the kick with this hold is after `seconds` of flight (the game's ball physics).
void pointOnFlight(long hold, float h, float seconds, float& x, float& y) {
    // The angle grows with the hold and stops at 80 degrees: 35 frames give 10 + 65 * 35 / 60,
    // about 47.9. The holds tested stay below that cap, so each has a flight of its own.
    const float angle = std::min(10.f + 65.f * hold / 60.f, 80.f);
    const float a = angle * 3.14159265f / 180.f;
    float vx = std::cos(a) * h * 0.45f, vy = std::sin(a) * h * 0.6f * (1.f + angle / 100.f);
    x = 100.f;
    y = 150.f;
    for (int i = 0; i < int(seconds * 60.f); ++i) {
        // The position moves before gravity lowers the speed. Swapping the two would shift the
        // point away from the path the search is expected to match.
        x += vx / 60.f;
        y += vy / 60.f;
        vy -= 0.6f * h / 60.f;
    }
}

}  // namespace

TEST(DemoPlayer, AimFindsTheHoldWhoseFlightPassesTheTarget) {
    for (long hold : {5L, 20L, 35L, 50L}) {
        float x, y;
        pointOnFlight(hold, 960.f, 0.8f, x, y);
        EXPECT_EQ(host::aimHold(100.f, 150.f, x, y, 960.f), hold) << hold;
    }
}

TEST(DemoPlayer, PressesHoldsReleasesAndWaits) {
    using Kind = host::InputEvent::Kind;
    host::DemoPlayer player(540.f, 960.f);
    std::optional<long> aimed = 25;
    // The lambda captures by reference, so the change made at frame 300 reaches the player the
    // next time it asks for an aim.
    player.setAim([&]() { return aimed; });
    std::vector<std::pair<long, Kind>> seen;
    for (long frame = 0; frame < 700; ++frame) {
        for (const auto& e : player.eventsForFrame(frame)) {
            seen.emplace_back(frame, e.kind);
            EXPECT_FLOAT_EQ(e.x, 270.f);
            EXPECT_FLOAT_EQ(e.y, 480.f);
            EXPECT_DOUBLE_EQ(e.time, host::timeForFrame(frame));
        }
        if (frame == 300) aimed = std::nullopt;  // no field-goal scene: the list takes over
    }
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(seen[0], std::make_pair(60L, Kind::Down));
    EXPECT_EQ(seen[1], std::make_pair(85L, Kind::Up));     // held as aimed
    // 85 + 150 = 235: the wait is counted from the release, not from the press.
    EXPECT_EQ(seen[2], std::make_pair(235L, Kind::Down));  // after the ball had time to land
    EXPECT_EQ(seen[3], std::make_pair(260L, Kind::Up));
    EXPECT_EQ(seen[4].second, Kind::Down);
    EXPECT_EQ(seen[5].first - seen[4].first, player.currentHold());
}

TEST(DemoPlayer, AMoveTapsWaitsOrPassesInsteadOfTheKick) {
    using Kind = host::InputEvent::Kind;
    host::DemoPlayer player(540.f, 960.f);
    std::vector<host::DemoMove> moves(4);
    moves[1].kind = host::DemoMove::Kind::Tap;
    moves[1].x = 100.f;
    moves[1].y = 200.f;
    moves[2].kind = host::DemoMove::Kind::Pass;  // a tap at the centre: hold 0
    moves[3].kind = host::DemoMove::Kind::Pass;
    moves[3].hold = 12;
    size_t next = 0;
    // Each move is asked for until it is made; the first waits one frame.
    player.setMove([&]() -> std::optional<host::DemoMove> {
        if (next >= moves.size()) return host::DemoMove{};
        return moves[next++];
    });
    struct Seen {
        long frame;
        Kind kind;
        float x, y;
    };
    std::vector<Seen> seen;
    for (long frame = 0; frame < 400; ++frame) {
        for (const auto& e : player.eventsForFrame(frame)) seen.push_back({frame, e.kind, e.x, e.y});
    }
    ASSERT_EQ(seen.size(), 6u);
    // Nothing before the first press's time, then the wait, the tap where asked, the passes.
    EXPECT_EQ(seen[0].frame, 61);
    EXPECT_EQ(seen[0].kind, Kind::Down);
    EXPECT_FLOAT_EQ(seen[0].x, 100.f);
    EXPECT_FLOAT_EQ(seen[0].y, 200.f);
    EXPECT_EQ(seen[1].frame, 61);
    EXPECT_EQ(seen[1].kind, Kind::Up);
    EXPECT_EQ(seen[2].frame, 121);  // a second after the tap
    EXPECT_EQ(seen[3].frame, 121);  // the flat pass: down and up in one frame
    EXPECT_FLOAT_EQ(seen[2].x, 270.f);
    EXPECT_FLOAT_EQ(seen[2].y, 480.f);
    EXPECT_EQ(seen[4].frame, 151);  // half a second after the pass
    EXPECT_EQ(seen[5].frame, 163);  // held as the move said
    EXPECT_EQ(seen[5].kind, Kind::Up);
}
