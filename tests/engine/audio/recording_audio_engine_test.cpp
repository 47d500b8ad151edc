// The headless audio engine: what tests and the harness hear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/recording_audio_engine.h"
#include "engine/engine.h"
#include "support/stage.h"

using namespace eng;

// Plays, pauses and stops sounds through the shared audio interface, then reads back what the
// stage's recorder noted. Both are the same object, so calls made by game code can be checked from
// the stage.
TEST(Audio, RecordingEngineRemembersWhatWasPlayedAndItsState) {
    Stage stage;
    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_EQ(audio, &stage.audio());
    audio->preloadEffect("sounds/click.mp3");
    audio->playBackgroundMusic("sounds/crowd.mp3", true);
    unsigned int id = audio->playEffect("sounds/kick.mp3", false, 1.2f, -0.5f, 0.8f);
    audio->playEffect("sounds/click.mp3");
    audio->pauseAllEffects();
    audio->pauseBackgroundMusic();
    EXPECT_EQ(stage.audio().played(),
              (std::vector<std::string>{"sounds/crowd.mp3", "sounds/kick.mp3", "sounds/click.mp3"}));
    EXPECT_EQ(stage.audio().effectsPlayed().size(), 2u);
    EXPECT_TRUE(stage.audio().areEffectsPaused());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // A paused effect still counts as playing until it is stopped, whereas paused music does not.
    EXPECT_TRUE(stage.audio().isEffectPlaying(id));
    audio->stopEffect(id);
    EXPECT_FALSE(stage.audio().isEffectPlaying(id));
    // Index 2 because calls() also holds the preload: preload, music, kick. played() leaves the
    // preload out.
    const auto& kick = stage.audio().calls()[2];
    EXPECT_EQ(kick.op, "playEffect");
    EXPECT_FLOAT_EQ(kick.pitch, 1.2f);
    EXPECT_FLOAT_EQ(kick.pan, -0.5f);
    EXPECT_FLOAT_EQ(kick.gain, 0.8f);
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(stage.audio().preloaded().count("sounds/click.mp3"));
}
