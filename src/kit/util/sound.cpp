/*
 * Turns asset names into file names for the engine's audio and drops playback when the caller
 * passes enabled as false.
 */
#include "kit/util/sound.h"

#include "engine/audio/audio_engine.h"

namespace vrk {

std::string getFullPathForSound(const std::string& name) {
    return name + ".mp3";
}

void playSoundEffect(const std::string& name, bool enabled) {
    if (!enabled) return;
    eng::AudioEngine::getInstance()->playEffect(getFullPathForSound(name), false, 1.f, 0.f, 1.f);
}

void playSoundBackground(const std::string& name, bool enabled) {
    if (!enabled) return;
    eng::AudioEngine::getInstance()->playBackgroundMusic(getFullPathForSound(name), true);
}

// There is no enabled flag here, so a preload is requested even while sounds are switched off.
void preloadSoundEffect(const std::string& name) {
    eng::AudioEngine::getInstance()->preloadEffect(getFullPathForSound(name));
}

void preloadSoundBackground(const std::string& name) {
    eng::AudioEngine::getInstance()->preloadBackgroundMusic(getFullPathForSound(name));
}

}  // namespace vrk
