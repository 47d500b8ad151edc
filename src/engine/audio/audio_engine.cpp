#include "engine/audio/audio_engine.h"

namespace eng {

namespace {
// Plays nothing; used until a backend is installed.
class SilentAudioEngine : public AudioEngine {
  public:
    void preloadBackgroundMusic(const std::string&) override {}
    // Only this flag changes, so the music counts as playing until it is stopped, even when it is
    // not looped or has been paused.
    void playBackgroundMusic(const std::string&, bool) override { playing_ = true; }
    void stopBackgroundMusic(bool) override { playing_ = false; }
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    void rewindBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return playing_; }
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(float v) override { musicVolume_ = v; }
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    unsigned int playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void pauseEffect(unsigned int) override {}
    void resumeEffect(unsigned int) override {}
    void stopEffect(unsigned int) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    float getEffectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float v) override { effectsVolume_ = v; }

  private:
    bool playing_ = false;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
};

// Created on first use and never deleted, so the engine can still be reached from static
// destructors. A backend left in the slot at exit does not get its destructor run; take it out
// with setInstance for that.
std::unique_ptr<AudioEngine>& slot() {
    static std::unique_ptr<AudioEngine>* s = new std::unique_ptr<AudioEngine>(new SilentAudioEngine());
    return *s;
}
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    return slot().get();
}

std::unique_ptr<AudioEngine> AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) {
    // The old engine is moved out first, since assigning to the slot while it still held it would
    // destroy it.
    std::unique_ptr<AudioEngine> previous = std::move(slot());
    slot() = engine ? std::move(engine) : std::unique_ptr<AudioEngine>(new SilentAudioEngine());
    return previous;
}

}  // namespace eng
