/*
 * Checks how the frame's size picks the asset quality and the normalized size, and how the sound
 * helpers reach the audio engine. The quality tests build a Stage with a given frame, ask for the
 * search paths and look for the matching line in the Stage's log. The sound test reads back the
 * calls and preloads that the Stage's audio recorded.
 */
#include <gtest/gtest.h>

#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "kit/util/device.h"
#include "kit/util/sound.h"
#include "support/stage.h"

namespace {

TEST(Device, QualityFollowsTheShortSide) {
    struct Case {
        eng::Size frame;
        const char* quality;
    };
    // The limits lie on the shorter side, whichever way the frame is turned: 320 is still L and
    // 321 is M, 768 is still M and 769 is H.
    const Case cases[] = {
        {{720, 1280}, "M"}, {{1080, 1920}, "H"}, {{320, 480}, "L"}, {{1280, 720}, "M"},
        {{768, 1024}, "M"}, {{769, 1024}, "H"},  {{321, 480}, "M"},
    };
    for (const auto& c : cases) {
        Stage stage(c.frame);
        EXPECT_EQ(vrk::getSearchPaths(), std::vector<std::string>{c.quality}) << c.frame.width;
        EXPECT_TRUE(stage.logContains(std::string("VRK PLATFORM :: Asset quality: ") + c.quality));
        EXPECT_EQ(vrk::getDeviceSize(), c.frame);
    }
}

TEST(Device, AFrameScaledDownToAWindowGetsTheArtOfTheWindowsPixels) {
    struct Case {
        eng::Size frame, shown;
        const char* line;
    };
    // The window's short side replaces the frame's: 641 gives M where 1080 gives H, and 300 gives
    // L where 540 would give M.
    const Case cases[] = {
        {{1080, 1920}, {641, 1140}, "Asset quality: M (for the 641x1140 window showing the 1080x1920 frame)"},
        {{1080, 1920}, {1080, 1920}, "Asset quality: H"},  // shown whole
        {{1080, 1920}, {0, 0}, "Asset quality: H"},        // no window said anything
        {{540, 960}, {300, 533}, "Asset quality: L (for the 300x533 window"},
    };
    for (const auto& c : cases) {
        Stage stage(c.frame);
        eng::Director::getInstance()->getOpenGLView()->setShownSize(c.shown);
        // Called for the log line it writes; the returned paths are not needed here.
        vrk::getSearchPaths();
        EXPECT_TRUE(stage.logContains(std::string("VRK PLATFORM :: ") + c.line)) << c.shown.width;
        EXPECT_EQ(vrk::getDeviceSize(), c.frame);  // the layout keeps the frame's points
    }
}

// The long side is kept and the other becomes 9/16 of it: 2400 * 9 / 16 = 1350. A square keeps its
// width, so its height shrinks to 562.5.
TEST(Device, NormalizedSizeFitsNineBySixteenOnTheLongSide) {
    EXPECT_EQ(vrk::normalizeSize({1080, 2400}), eng::Size(1350, 2400));
    EXPECT_EQ(vrk::normalizeSize({1920, 1080}), eng::Size(1920, 1080));
    EXPECT_EQ(vrk::normalizeSize({1000, 1000}), eng::Size(1000, 562.5f));
    Stage stage({720, 1280});
    EXPECT_EQ(vrk::getDeviceNormalizedSize(), eng::Size(720, 1280));
    EXPECT_FLOAT_EQ(vrk::getDeviceAspectRatio(), 0.5625f);
    EXPECT_EQ(vrk::getWritablePath(), stage.writablePath());
}

TEST(Sound, TheSwitchDecidesWhetherTheAudioEngineIsTouched) {
    Stage stage;
    vrk::playSoundEffect("sounds/kick_1", false);
    vrk::playSoundBackground("sounds/crowd_idle", false);
    EXPECT_TRUE(stage.audio().calls().empty());

    // The calls above left no record, so these two are entries 0 and 1.
    vrk::playSoundEffect("sounds/kick_1", true);
    vrk::playSoundBackground("sounds/crowd_idle", true);
    ASSERT_EQ(stage.audio().calls().size(), 2u);
    const auto& effect = stage.audio().calls()[0];
    EXPECT_EQ(effect.op, "playEffect");
    EXPECT_EQ(effect.path, "sounds/kick_1.mp3");
    EXPECT_FALSE(effect.loop);
    EXPECT_EQ(effect.pitch, 1.f);
    EXPECT_EQ(effect.pan, 0.f);
    EXPECT_EQ(effect.gain, 1.f);
    EXPECT_EQ(stage.audio().calls()[1].path, "sounds/crowd_idle.mp3");
    EXPECT_TRUE(stage.audio().calls()[1].loop);

    // Preloading takes no switch, and it adds ".mp3" as playing does, so both name the same file.
    vrk::preloadSoundEffect("sounds/beep");
    vrk::preloadSoundBackground("sounds/crowd_idle");
    EXPECT_EQ(stage.audio().preloaded().count("sounds/beep.mp3"), 1u);
    EXPECT_EQ(stage.audio().preloaded().count("sounds/crowd_idle.mp3"), 1u);
}

}  // namespace
