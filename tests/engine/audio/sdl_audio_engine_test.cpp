// The SDL_mixer backend on SDL's dummy audio driver (plays in real time, no sound card needed),
// and on a driver that does not exist (no device at all).
#include "engine/audio/sdl_audio_engine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/stage.h"

using namespace eng;

namespace {

// GP_SOURCE_DIR has to be defined by the build as a string literal, since it is joined to the
// path. The sound is thus found whatever the working directory.
const std::string kBeepMp3 = std::string(GP_SOURCE_DIR) + "/tests/engine/audio/fixtures/beep.mp3";

// A mono 16-bit WAV of a sine, written by the test.
std::string writeWav(const std::string& dir, const std::string& name, float seconds) {
    const int rate = 22050;
    // Cut to whole samples: 0.1 s gives 2205 samples, which are 4410 bytes of data.
    int n = int(seconds * rate);
    std::string path = dir + name;
    std::ofstream f(path, std::ios::binary);
    // Writes the bytes in the machine's own order, which matches the little-endian WAV format on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // The comma operator evaluates from left to right, so the fields land in header order. The
    // RIFF size is the 36 header bytes that follow it plus the data: 4446 for 0.1 s.
    f.write("RIFF", 4), u32(36 + n * 2), f.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate),
        u32(rate * 2), u16(2), u16(16), f.write("data", 4), u32(n * 2);
    // The value goes through int16_t first so that negative samples keep their sign bits in the
    // unsigned write.
    for (int i = 0; i < n; ++i) u16(uint16_t(int16_t(8000 * std::sin(i * 0.1))));
    return path;
}

// A real sleep, cut to whole milliseconds, since stepping the stage would not move the audio
// thread on.
void waitFor(float seconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(int(seconds * 1000)));
}

// The dummy driver plays in real time on its own thread, which a loaded machine may hold up.
template <typename F>
bool eventually(F condition) {
    // Polls every 10 ms for about 5 s at most and returns as soon as the condition holds, so a
    // slow machine costs time rather than a failure.
    for (int i = 0; i < 500; ++i) {
        if (condition()) return true;
        waitFor(0.01f);
    }
    // One last look after the final wait.
    return condition();
}

// The stage is declared before the engine, so the engine is destroyed first, while the stage still
// exists.
struct Audio {
    explicit Audio(const char* driver = "dummy") {
        // Has to be set before the engine is made, because SDL reads the variable when it opens
        // audio.
        setenv("SDL_AUDIODRIVER", driver, 1);
        // Drops what creating the stage logged, so that tests can count the lines that come from
        // the engine.
        stage.clearLog();
        engine = std::make_unique<SdlAudioEngine>();
    }
    Stage stage{{100, 100}};
    std::unique_ptr<SdlAudioEngine> engine;
};

}  // namespace

TEST(SdlAudioEngine, WithoutADeviceEverythingIsSilentAndSaidOnce) {
    Audio a("no_such_driver");
    EXPECT_FALSE(a.engine->hasDevice());
    // The file is real, so the id of 0 below comes from the missing device and not from a missing
    // sound.
    std::string wav = writeWav(a.stage.writablePath(), "s.wav", 0.2f);
    a.engine->preloadEffect(wav);
    EXPECT_EQ(a.engine->playEffect(wav, false, 1.f, 0.f, 1.f), 0u);
    a.engine->playBackgroundMusic(kBeepMp3, true);
    EXPECT_FALSE(a.engine->isBackgroundMusicPlaying());
    a.engine->pauseAllEffects();
    a.engine->stopBackgroundMusic(true);
    a.engine->setEffectsVolume(0.5f);
    // The volume is remembered even though nothing can play.
    EXPECT_EQ(a.engine->getEffectsVolume(), 0.5f);
    // One line stands for the whole run of calls above; a line per call would flood the log.
    ASSERT_EQ(a.stage.log().size(), 1u);
    EXPECT_NE(a.stage.log()[0].find("AUDIO :: "), std::string::npos);
}

TEST(SdlAudioEngine, EffectsHaveTheirOwnIdsForPauseResumeAndStop) {
    Audio a;
    ASSERT_TRUE(a.engine->hasDevice());
    // Three seconds leave the unlooped effect playing through the checks that follow, so a false
    // result comes from a call and not from its natural end.
    std::string wav = writeWav(a.stage.writablePath(), "long.wav", 3.f);
    unsigned int one = a.engine->playEffect(wav, false, 1.f, -0.5f, 0.8f);
    unsigned int two = a.engine->playEffect(wav, true, 1.f, 0.5f, 1.f);
    ASSERT_NE(one, 0u);
    ASSERT_NE(two, 0u);
    EXPECT_NE(one, two);
    EXPECT_TRUE(a.engine->isEffectPlaying(one));
    a.engine->pauseEffect(one);
    EXPECT_TRUE(a.engine->isEffectPaused(one));
    // Pausing by id must leave the other effect alone.
    EXPECT_TRUE(a.engine->isEffectPlaying(two));
    a.engine->resumeEffect(one);
    EXPECT_TRUE(a.engine->isEffectPlaying(one));
    a.engine->stopEffect(one);
    EXPECT_FALSE(a.engine->isEffectPlaying(one));
    EXPECT_TRUE(a.engine->isEffectPlaying(two));
    a.engine->pauseAllEffects();
    EXPECT_TRUE(a.engine->isEffectPaused(two));
    a.engine->resumeAllEffects();
    EXPECT_TRUE(a.engine->isEffectPlaying(two));
    a.engine->stopAllEffects();
    EXPECT_FALSE(a.engine->isEffectPlaying(two));
    // Stale ids are ignored, not applied to whatever plays on their old channel now.
    unsigned int three = a.engine->playEffect(wav, false, 1.f, 0.f, 1.f);
    a.engine->stopEffect(one);
    a.engine->pauseEffect(two);
    EXPECT_TRUE(a.engine->isEffectPlaying(three));
}

TEST(SdlAudioEngine, AShortEffectEndsByItselfAndALoopDoesNot) {
    Audio a;
    std::string wav = writeWav(a.stage.writablePath(), "short.wav", 0.1f);
    unsigned int once = a.engine->playEffect(wav, false, 1.f, 0.f, 1.f);
    unsigned int looped = a.engine->playEffect(wav, true, 1.f, 0.f, 1.f);
    EXPECT_TRUE(eventually([&] { return !a.engine->isEffectPlaying(once); }));
    // Three times the length of the sound: without looping, the second effect would have ended by
    // now. That something keeps playing cannot be polled for, hence the fixed wait.
    waitFor(0.3f);
    EXPECT_TRUE(a.engine->isEffectPlaying(looped));
}

TEST(SdlAudioEngine, EachFileIsDecodedOnce) {
    Audio a;
    std::string wav = writeWav(a.stage.writablePath(), "s.wav", 0.2f);
    a.engine->preloadEffect(wav);
    a.engine->preloadEffect(wav);
    // Three different pitches, two of them repeated: the variants have to be made from the samples
    // already decoded, which keeps the count at 1.
    for (float pitch : {1.f, 1.f, 1.5f, 1.5f, 0.8f})
        EXPECT_NE(a.engine->playEffect(wav, false, pitch, 0.f, 1.f), 0u);
    EXPECT_EQ(a.engine->decodeCount(), 1);
    a.engine->unloadEffect(wav);
    a.engine->playEffect(wav, false, 1.f, 0.f, 1.f);
    // Unloading dropped the decoded samples, so the next play decodes again.
    EXPECT_EQ(a.engine->decodeCount(), 2);
}

TEST(SdlAudioEngine, MissingSoundsPlayNothingAndAreNamedOnce) {
    Audio a;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.engine->playEffect("sounds/none.mp3", false, 1.f, 0.f, 1.f), 0u);
    a.engine->playBackgroundMusic("sounds/no_music.mp3", true);
    EXPECT_FALSE(a.engine->isBackgroundMusicPlaying());
    // Three failed plays of one effect give one line and the failed music another. The assertion
    // stops the test before the log is indexed.
    ASSERT_EQ(a.stage.log().size(), 2u);
    EXPECT_NE(a.stage.log()[0].find("sounds/none.mp3"), std::string::npos);
    EXPECT_NE(a.stage.log()[1].find("sounds/no_music.mp3"), std::string::npos);
}

TEST(SdlAudioEngine, Mp3MusicLoopsPausesResumesAndStops) {
    Audio a;
    a.engine->playBackgroundMusic(kBeepMp3, false);
    EXPECT_TRUE(a.engine->isBackgroundMusicPlaying());
    EXPECT_TRUE(eventually([&] { return !a.engine->isBackgroundMusicPlaying(); }));  // the beep is 0.34 s

    a.engine->playBackgroundMusic(kBeepMp3, true);
    // More than two lengths of the beep, so music that did not loop would be over.
    waitFor(0.8f);
    EXPECT_TRUE(a.engine->isBackgroundMusicPlaying());
    a.engine->pauseBackgroundMusic();
    // Paused music counts as not playing.
    EXPECT_FALSE(a.engine->isBackgroundMusicPlaying());
    a.engine->resumeBackgroundMusic();
    EXPECT_TRUE(a.engine->isBackgroundMusicPlaying());
    a.engine->stopBackgroundMusic(true);
    EXPECT_FALSE(a.engine->isBackgroundMusicPlaying());
    // The streamed log line is evaluated just when the check fails, that is, when the log has an
    // entry to show.
    EXPECT_TRUE(a.stage.log().empty()) << a.stage.log()[0];
}

TEST(SdlAudioEngine, MP3EffectsDecodeToo) {
    Audio a;
    unsigned int id = a.engine->playEffect(kBeepMp3, false, 1.f, 0.f, 1.f);
    EXPECT_NE(id, 0u);
    // Asked right after the start, well within the 0.34 s of the beep.
    EXPECT_TRUE(a.engine->isEffectPlaying(id));
}

TEST(SdlAudioEngine, ResamplingChangesLengthAndInterpolates) {
    // A ramp in steps of 100, so an interpolated value shows where it was read: 250 lies halfway
    // between samples 2 and 3.
    const int16_t mono[] = {0, 100, 200, 300, 400, 500, 600, 700};
    struct Case {
        float pitch;
        std::vector<int16_t> expected;
    };
    // The output has 8 / pitch samples, and sample i is read at position i * pitch. At 0.5 the
    // last position is 7.5, past the final sample, so 700 is held. Pitch 100 is treated as 4 and
    // reads positions 0 and 4.
    const Case cases[] = {
        {1.f, {0, 100, 200, 300, 400, 500, 600, 700}},
        {2.f, {0, 200, 400, 600}},
        {0.5f, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 700}},
        {100.f, {0, 400}},  // clamped to 4
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlAudioEngine::resample(mono, 8, 1, c.pitch), c.expected) << c.pitch;
    // Channels stay apart.
    const int16_t stereo[] = {0, -10, 100, -20, 200, -30, 300, -40};
    // Four frames of two channels at pitch 2 keep frames 0 and 2 whole: 0, -10 and 200, -30.
    EXPECT_EQ(SdlAudioEngine::resample(stereo, 4, 2, 2.f), (std::vector<int16_t>{0, -10, 200, -30}));
}
