// Music and sound effects. Paths are asset paths as the game gives them; backends resolve them
// through FileUtils. Install a backend with setInstance at start-up; until then a silent one runs.
#pragma once

#include <memory>
#include <string>

namespace eng {

class AudioEngine {
  public:
    virtual ~AudioEngine() = default;

    static AudioEngine* getInstance();
    // Null installs the silent engine. Returns the previous one.
    static std::unique_ptr<AudioEngine> setInstance(std::unique_ptr<AudioEngine> engine);

    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop = false) = 0;
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void rewindBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // Returns an id for pause/resume/stop of this playback (0 when it could not play).
    // pitch 1 = unchanged, pan -1..1, gain 0..1.
    virtual unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.f,
                                    float pan = 0.f, float gain = 1.f) = 0;
    virtual void pauseEffect(unsigned int id) = 0;
    virtual void resumeEffect(unsigned int id) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual float getEffectsVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace eng
