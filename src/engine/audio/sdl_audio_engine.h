// The real sound backend over SDL_mixer: one music stream (MP3 and whatever else SDL_mixer reads)
// and effects on mixer channels. Effects are decoded once per file and kept until unloaded.
//
// What to know:
// - Pitch is done by resampling the decoded effect (which also changes its length), cached per
//   file and pitch; pan and gain map onto the channel's panning and volume.
// - Without an audio device every call is accepted and nothing plays (one log line at start);
//   playEffect then returns 0.
// - Effect ids are never reused; an id whose sound has ended or was replaced is ignored.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_engine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SdlAudioEngine : public AudioEngine {
  public:
    SdlAudioEngine();
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    // False when no device could be opened (everything is silent).
    bool hasDevice() const { return open_; }

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override;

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
    void setEffectsVolume(float volume) override;

    // Playing and not paused.
    bool isEffectPlaying(unsigned int id) const;
    bool isEffectPaused(unsigned int id) const;
    // How many times a file was decoded (each file once, however often it plays).
    int decodeCount() const { return decodes_; }

    // Interleaved 16-bit frames played faster (pitch > 1, shorter) or slower, by linear
    // interpolation. Pitch is clamped to 0.25..4.
    static std::vector<int16_t> resample(const int16_t* samples, size_t frames, int channels, float pitch);

  private:
    struct Playing {
        int channel = -1;
        float gain = 1.f;
    };
    Mix_Chunk* chunkFor(const std::string& path, float pitch);
    Mix_Music* musicFor(const std::string& path);
    // The channel still playing this id, or -1.
    int channelOf(unsigned int id) const;
    std::string resolve(const std::string& path, const char* what);

    bool open_ = false;
    int frequency_ = 0;
    int channels_ = 0;
    uint16_t format_ = 0;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;         // by full path; null = failed
    std::map<std::pair<std::string, int>, Mix_Chunk*> pitched_;  // by full path, pitch x 100
    std::unordered_map<std::string, Mix_Music*> music_;          // by full path; null = failed
    std::set<std::string> missing_;                              // logged once each
    std::unordered_map<unsigned int, Playing> effects_;
    std::vector<unsigned int> channelOwner_;  // id playing on each channel
    Mix_Music* currentMusic_ = nullptr;
    std::string currentMusicPath_;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    unsigned int nextId_ = 1;
    int decodes_ = 0;
};

}  // namespace eng
