// Headless audio that remembers every call (tests assert what a player would hear).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"

namespace eng {

// setInstance takes ownership of the engine, so a test that installs this one has to keep a raw
// pointer to read the log, valid for as long as the engine lives.
class RecordingAudioEngine : public AudioEngine {
  public:
    // One logged call. Fields the operation does not use keep their defaults: stopEffect carries
    // an id and an empty path, pauseAllEffects neither.
    struct Call {
        std::string op;  // "playEffect", "playBackgroundMusic", "stopEffect", "pauseAllEffects", ...
        std::string path;
        unsigned int id = 0;
        bool loop = false;
        float pitch = 1.f, pan = 0.f, gain = 1.f;
    };

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    // Stored as given, neither clamped nor logged. 1.5 reads back as 1.5 here, while
    // SdlAudioEngine would return 1.
    void setBackgroundMusicVolume(float volume) override { musicVolume_ = volume; }

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void pauseEffect(unsigned int id) override;
    void resumeEffect(unsigned int id) override;
    void stopEffect(unsigned int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override { effectsVolume_ = volume; }

    // Paths of every effect and music started, in order.
    std::vector<std::string> played() const;
    std::vector<std::string> effectsPlayed() const;
    std::vector<std::string> musicPlayed() const;
    // A live view that grows with later calls. Copy an entry to keep it, as the next call may
    // reallocate the vector.
    const std::vector<Call>& calls() const { return calls_; }
    // Holds music and effect paths alike. Playing does not add to it, and only unloadEffect
    // removes from it.
    const std::set<std::string>& preloaded() const { return preloaded_; }
    const std::string& currentMusic() const { return music_; }
    bool isMusicPaused() const { return musicPaused_; }
    bool isEffectPlaying(unsigned int id) const;
    bool areEffectsPaused() const { return effectsPaused_; }
    void clear();

  private:
    std::vector<Call> calls_;
    std::set<std::string> preloaded_;
    // Filled by playEffect and emptied by stopEffect and stopAllEffects; an effect never ends on
    // its own here.
    std::set<unsigned int> playingEffects_;
    std::string music_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    bool effectsPaused_ = false;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    unsigned int nextId_ = 1;
};

}  // namespace eng
