/*
 * Logs playback calls and keeps a small model of what is playing, without making a sound. Most
 * methods append a Call to calls_ and then update the state that the queries in the header read.
 * There is no clock, so music and effects count as playing until a stop call. The lists of played
 * paths are built from the log, while the playing and paused answers come from the state.
 */
#include "engine/audio/recording_audio_engine.h"

namespace eng {

namespace {
RecordingAudioEngine::Call call(const char* op, const std::string& path = "", unsigned int id = 0) {
    RecordingAudioEngine::Call c;
    c.op = op;
    c.path = path;
    c.id = id;
    return c;
}
}  // namespace

void RecordingAudioEngine::preloadBackgroundMusic(const std::string& path) {
    preloaded_.insert(path);
    calls_.push_back(call("preloadBackgroundMusic", path));
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    Call c = call("playBackgroundMusic", path);
    c.loop = loop;
    calls_.push_back(c);
    music_ = path;
    // Starting a track also ends a pause left over from the previous one.
    musicPlaying_ = true;
    musicPaused_ = false;
}

void RecordingAudioEngine::stopBackgroundMusic(bool /*releaseData*/) {
    // Logs the path last played, empty if there was none. music_ is kept, so currentMusic() still
    // names the track after the stop.
    calls_.push_back(call("stopBackgroundMusic", music_));
    musicPlaying_ = false;
    musicPaused_ = false;
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    calls_.push_back(call("pauseBackgroundMusic", music_));
    // The call is logged either way, but the pause counts only for music that has been started.
    if (musicPlaying_) musicPaused_ = true;
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    calls_.push_back(call("resumeBackgroundMusic", music_));
    musicPaused_ = false;
}

void RecordingAudioEngine::rewindBackgroundMusic() {
    calls_.push_back(call("rewindBackgroundMusic", music_));
}

void RecordingAudioEngine::preloadEffect(const std::string& path) {
    preloaded_.insert(path);
    calls_.push_back(call("preloadEffect", path));
}

void RecordingAudioEngine::unloadEffect(const std::string& path) {
    preloaded_.erase(path);
    calls_.push_back(call("unloadEffect", path));
}

unsigned int RecordingAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                              float gain) {
    // Ids start at 1, which keeps 0 free for "could not play"; playback here always succeeds.
    unsigned int id = nextId_++;
    Call c = call("playEffect", path, id);
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    calls_.push_back(c);
    playingEffects_.insert(id);
    return id;
}

void RecordingAudioEngine::pauseEffect(unsigned int id) {
    // Only logged: isEffectPlaying stays true for a paused effect, and areEffectsPaused follows
    // just the pause-all and resume-all calls.
    calls_.push_back(call("pauseEffect", "", id));
}
void RecordingAudioEngine::resumeEffect(unsigned int id) {
    calls_.push_back(call("resumeEffect", "", id));
}

void RecordingAudioEngine::stopEffect(unsigned int id) {
    calls_.push_back(call("stopEffect", "", id));
    playingEffects_.erase(id);
}

void RecordingAudioEngine::pauseAllEffects() {
    calls_.push_back(call("pauseAllEffects"));
    effectsPaused_ = true;
}

void RecordingAudioEngine::resumeAllEffects() {
    calls_.push_back(call("resumeAllEffects"));
    effectsPaused_ = false;
}

void RecordingAudioEngine::stopAllEffects() {
    calls_.push_back(call("stopAllEffects"));
    // Leaves effectsPaused_ as it was; only resumeAllEffects resets it.
    playingEffects_.clear();
}

// Walks the log in call order, so a path played twice appears twice, and clear() empties the
// result.
std::vector<std::string> RecordingAudioEngine::played() const {
    std::vector<std::string> out;
    for (const Call& c : calls_)
        if (c.op == "playEffect" || c.op == "playBackgroundMusic") out.push_back(c.path);
    return out;
}

std::vector<std::string> RecordingAudioEngine::effectsPlayed() const {
    std::vector<std::string> out;
    for (const Call& c : calls_)
        if (c.op == "playEffect") out.push_back(c.path);
    return out;
}

std::vector<std::string> RecordingAudioEngine::musicPlayed() const {
    std::vector<std::string> out;
    for (const Call& c : calls_)
        if (c.op == "playBackgroundMusic") out.push_back(c.path);
    return out;
}

bool RecordingAudioEngine::isEffectPlaying(unsigned int id) const {
    return playingEffects_.count(id) != 0;
}

void RecordingAudioEngine::clear() {
    // Drops the log alone. Preloads, playing effects, music state and the id counter carry on, so
    // a test can clear after its setup and check just what follows.
    calls_.clear();
}

}  // namespace eng
