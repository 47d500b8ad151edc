#include "host/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "analytics/analytics.h"
#include "app/game_application.h"
#include "data/data_external_user.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/render/sdl_renderer.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/scene.h"
#include "fieldgoal/scene_bonus.h"
#include "fieldgoal/scene_bonus_no_timer.h"
#include "kit/store/user_data.h"
#include "screenkit/scene_flow.h"
#include "support/files.h"
#include "support/pictures.h"
#include "support/stage.h"

namespace {

using support::readFile;
using support::writeFile;

// What a run leaves behind.
struct Outcome {
    std::string save;
    std::string best;
    std::string recorded;
    std::string screenshot;  // PNG bytes of the last frame
    long frames = 0;
    std::vector<std::string> sounds;  // every sound started, in order
};

// A whole headless session on a fresh stage: launch, frames until it ends, exit.
// live, when given, is fed as the live input of the frames it names.
Outcome runSession(host::Options o, const std::string& replay,
                   const std::vector<std::pair<long, host::InputEvent>>& live = {}) {
    // Small enough that drawing every frame in software stays quick (asset quality L).
    Stage stage{{320.f, 480.f}, "L"};
    analytics::reset();
    // The stores are process-wide: start from the files of this stage, not an earlier test's.
    DataExternalUser::destroyInstance();
    vrk::VRKUserData::destroyInstance();
    o.headless = true;
    o.width = 320;
    o.height = 480;
    if (!replay.empty()) {
        o.replay = stage.writablePath() + "in.replay";
        writeFile(o.replay, replay);
    }
    o.record = stage.writablePath() + "out.replay";
    o.screenshot = stage.writablePath() + "last.png";
    // Frames run on the harness's null renderer (drawing never changes the game); the last frame is
    // drawn for real, off screen, for the screenshot.
    auto shoot = [](const std::string& path) {
        auto* director = eng::Director::getInstance();
        const eng::Size size = director->getOpenGLView()->getFrameSize();
        director->setRenderer(eng::SdlRenderer::createOffscreen(int(size.width), int(size.height)));
        auto* texture = eng::RenderTexture::create(int(size.width), int(size.height));
        texture->beginWithClear(0.f, 0.f, 0.f, 1.f);
        director->getRunningScene()->visit();
        texture->end();
        return texture->saveToFile(path, eng::ImageFormat::PNG, false);
    };
    Outcome out;
    {
        host::Session session(o);
        session.setScreenshot(shoot);
        EXPECT_TRUE(session.prepare()) << session.error();
        session.launch();
        while (!session.finished()) {
            std::vector<host::InputEvent> now;
            for (const auto& [frame, e] : live) {
                if (frame == session.frameCount()) now.push_back(e);
            }
            session.frame(now);
        }
        out.frames = session.frameCount();
        session.shutdown();
    }
    out.save = readFile(stage.writablePath() + "gridiron_playbook_store1.crg");
    out.best = readFile(stage.writablePath() + "kv_bucket.crg");
    out.recorded = readFile(o.record);
    out.screenshot = readFile(o.screenshot);
    out.sounds = stage.audio().played();
    EXPECT_GT(support::coloursIn(o.screenshot), 20u) << "the last frame was not drawn";
    GameApplication::destroyInstance();
    analytics::reset();
    return out;
}

host::InputEvent finger(host::InputEvent::Kind kind, float x, float y) {
    host::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}

// Three kicks of different lengths, a trip to the background and back.
const char* kKicks =
    "# three kicks\n"
    "0.5 down 0 160 240\n"
    "1.0 up 0 160 240\n"
    "4.0 down 0 160 240\n"
    "4.6 move 0 170 230\n"
    "4.7 up 0 170 230\n"
    "6.0 background\n"
    "6.5 foreground\n"
    "8.0 down 0 100 100\n"
    "8.3 up 0 100 100\n";

}  // namespace

TEST(HostSession, TheSameSeedAndReplayGiveTheSameSavesByteForByte) {
    host::Options o;
    o.seed = 42;
    Outcome a = runSession(o, kKicks);
    Outcome b = runSession(o, kKicks);
    ASSERT_FALSE(a.save.empty());
    EXPECT_EQ(a.save, b.save);
    EXPECT_EQ(a.best, b.best);
    EXPECT_EQ(a.recorded, b.recorded);
    ASSERT_FALSE(a.screenshot.empty());
    EXPECT_EQ(a.screenshot, b.screenshot);
    // A headless replay runs two seconds past its last event, then exits.
    EXPECT_EQ(a.frames, 498 + 120);
}

TEST(HostSession, ARecordedLiveSessionReplaysToTheSameResult) {
    using Kind = host::InputEvent::Kind;
    // No --seed: the live run picks one and writes it down; the replay takes it from the file.
    host::Options o;
    o.frames = 300;
    std::vector<std::pair<long, host::InputEvent>> live = {
        {30, finger(Kind::Down, 160, 240)},  {50, finger(Kind::Move, 161.5f, 230)},
        {75, finger(Kind::Up, 161.5f, 230)}, {250, finger(Kind::Down, 10, 10)},
        {262, finger(Kind::Up, 10, 10)},
    };
    Outcome liveRun = runSession(o, "", live);
    ASSERT_FALSE(liveRun.recorded.empty());
    auto parsed = host::parseReplay(liveRun.recorded);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.events.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(host::frameForTime(parsed.events[i].time), live[i].first) << i;
        EXPECT_EQ(parsed.events[i].kind, live[i].second.kind) << i;
    }
    EXPECT_NE(liveRun.recorded.find("# size 320x480, seed "), std::string::npos);
    ASSERT_TRUE(host::replaySeed(liveRun.recorded).has_value());

    Outcome replayed = runSession(o, liveRun.recorded);
    EXPECT_EQ(replayed.save, liveRun.save);
    EXPECT_EQ(replayed.best, liveRun.best);
    EXPECT_EQ(replayed.screenshot, liveRun.screenshot);
    // Re-recording a replay writes the same file again.
    EXPECT_EQ(replayed.recorded, liveRun.recorded);
}

// Live input can hold anything (a window of no size maps the mouse to infinity): the recording of
// a long session of odd input still reads back, event for event, and replays the same game.
TEST(HostSession, AnOddLiveSessionRecordsAFileThatReplaysIt) {
    using Kind = host::InputEvent::Kind;
    const float inf = std::numeric_limits<float>::infinity();
    const float odd[][2] = {
        {-inf, inf}, {std::nanf(""), 3e38f}, {-1e7f, 160.f}, {123456.7f, -0.04f}, {160, 240}};
    host::Options o;
    o.frames = 400;
    std::vector<std::pair<long, host::InputEvent>> live;
    for (long f = 5; f < 390; f += 5) {
        const auto& p = odd[(f / 5) % 5];
        const Kind kind = f % 15 == 5 ? Kind::Down : f % 15 == 10 ? Kind::Move : Kind::Up;
        host::InputEvent e = finger(kind, p[0], p[1]);
        e.id = int(f / 15) % 10;
        live.push_back({f, e});
        if (f % 50 == 0) {
            host::InputEvent key;
            key.kind = Kind::Key;
            key.code = 999999999;
            live.push_back({f, key});
        }
    }
    host::InputEvent eleventh = finger(Kind::Down, 10, 10);  // neither played nor recorded
    eleventh.id = 10;
    live.push_back({300, eleventh});
    host::InputEvent away;
    away.kind = Kind::Background;
    live.push_back({200, away});
    away.kind = Kind::Foreground;
    live.push_back({201, away});

    Outcome liveRun = runSession(o, "", live);
    auto parsed = host::parseReplay(liveRun.recorded);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.events.size(), live.size() - 1);
    Outcome replayed = runSession(o, liveRun.recorded);
    EXPECT_EQ(replayed.save, liveRun.save);
    EXPECT_EQ(replayed.best, liveRun.best);
    EXPECT_EQ(replayed.recorded, liveRun.recorded);
}

TEST(HostSession, ARecordingReplaysInTheGameItWasMadeIn) {
    // Recorded in the timed game; replayed with no --start, as a player would type it.
    host::Options o;
    o.seed = 9;
    o.start = "bonus";
    o.startGiven = true;
    Outcome timed = runSession(o, kKicks);
    ASSERT_NE(timed.recorded.find("start bonus\n"), std::string::npos) << timed.recorded;
    Outcome replayed = runSession(host::Options{}, timed.recorded);
    EXPECT_EQ(replayed.save, timed.save);
    EXPECT_EQ(replayed.best, timed.best);
    EXPECT_EQ(replayed.screenshot, timed.screenshot);
}

TEST(HostSession, TheDemoScoresAndItsRecordingReplaysToTheSameResult) {
    host::Options o;
    o.seed = 3;
    o.frames = 720;
    o.demo = true;
    Outcome demo = runSession(o, "");
    // The aiming player scores: the best score reached the key-value save.
    EXPECT_FALSE(demo.best.empty());
    EXPECT_NE(demo.recorded.find(" up 0 "), std::string::npos);

    o.demo = false;
    Outcome replayed = runSession(o, demo.recorded);
    EXPECT_EQ(replayed.save, demo.save);
    EXPECT_EQ(replayed.best, demo.best);
    EXPECT_EQ(replayed.screenshot, demo.screenshot);
}

TEST(HostSession, StartBonusReplacesTheFirstSceneWithTheTimedGame) {
    Stage stage{{540.f, 960.f}, "M"};
    analytics::reset();
    DataExternalUser::destroyInstance();
    vrk::VRKUserData::destroyInstance();
    host::Options o;
    o.start = "bonus";
    o.frames = 60;
    host::Session session(o);
    ASSERT_TRUE(session.prepare());
    session.launch();
    // The launch itself ran unchanged: the untimed game first.
    auto* director = eng::Director::getInstance();
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_NE(
        dynamic_cast<SceneBonusNoTimer*>(director->getRunningScene()->getChildByTag(screenkit::kContentTag)),
        nullptr);
    while (!session.finished()) session.frame();
    eng::Node* content = director->getRunningScene()->getChildByTag(screenkit::kContentTag);
    EXPECT_NE(dynamic_cast<SceneBonus*>(content), nullptr);
    EXPECT_EQ(dynamic_cast<SceneBonusNoTimer*>(content), nullptr);
    session.shutdown();
    GameApplication::destroyInstance();
    analytics::reset();
}

TEST(HostSession, UnreadableReplayOrRecordFilesStopTheSessionWithAReason) {
    Stage stage;
    host::Options bad;
    bad.replay = stage.writablePath() + "missing.replay";
    host::Session a(bad);
    EXPECT_FALSE(a.prepare());
    EXPECT_NE(a.error().find("cannot read the replay file"), std::string::npos);

    writeFile(stage.writablePath() + "bad.replay", "0.5 down 0 1 1\n0.7 wave\n");
    bad.replay = stage.writablePath() + "bad.replay";
    host::Session b(bad);
    EXPECT_FALSE(b.prepare());
    EXPECT_NE(b.error().find("line 2: unknown event 'wave'"), std::string::npos) << b.error();

    host::Options rec;
    rec.record = stage.writablePath() + "no/such/folder/out.replay";
    host::Session c(rec);
    EXPECT_FALSE(c.prepare());
    EXPECT_NE(c.error().find("cannot write the record file"), std::string::npos);
}

TEST(HostSession, AReplayKeyTheEngineLacksIsSkippedAndTheRestPlays) {
    Stage stage{{320.f, 480.f}, "L"};
    analytics::reset();
    DataExternalUser::destroyInstance();
    vrk::VRKUserData::destroyInstance();
    host::Options o;
    o.headless = true;
    o.replay = stage.writablePath() + "keys.replay";
    writeFile(o.replay, "0.1 key 999999\n0.2 key 6\n0.3 down 0 10 10\n0.4 up 0 10 10\n");
    host::Session session(o);
    ASSERT_TRUE(session.prepare()) << session.error();
    session.launch();
    while (!session.finished()) session.frame();
    EXPECT_TRUE(stage.logContains("HOST :: Replay key ignored for code 999999"));
    EXPECT_EQ(session.frameCount(), host::frameForTime(0.4) + 120);
    session.shutdown();
    GameApplication::destroyInstance();
    analytics::reset();
}

TEST(HostSession, AKickHeldAsTheGameGoesToTheBackgroundIsMadeAndTheNextPressKicksAgain) {
    // The finger let go in the very frame the game leaves the screen (as the window lifts a held
    // finger on minimising), and a finger never let go at all.
    const std::string thenAnotherKick = "1.5 foreground\n5.0 down 0 160 240\n5.3 up 0 160 240\n";
    const std::string replays[] = {
        "0.5 down 0 160 240\n1.0 up 0 160 240\n1.0 background\n" + thenAnotherKick,
        "0.5 down 0 160 240\n1.0 background\n" + thenAnotherKick,
    };
    for (const auto& replay : replays) {
        host::Options o;
        o.seed = 5;
        const Outcome run = runSession(o, replay);
        auto count = [&](const std::string& prefix) {
            return std::count_if(run.sounds.begin(), run.sounds.end(),
                                 [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
        };
        // Two presses aim, two kicks fly.
        EXPECT_EQ(count("sounds/pre_kick"), 2) << replay;
        EXPECT_EQ(count("sounds/kick_"), 2) << replay;
    }
}
