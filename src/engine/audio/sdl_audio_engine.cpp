/*
 * Plays music and effects through SDL_mixer, caching what it loads by resolved file path. An
 * effect goes from path to decoded chunk, then to a resampled copy if its pitch differs, then to a
 * free mixer channel. effects_ and channelOwner_ together tie the ids given to callers to those
 * channels, so a stale id cannot touch a newer sound. open_ is set only by a constructor that
 * succeeded, and methods check it before they reach the mixer.
 */
#include "engine/audio/sdl_audio_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/console.h"
#include "engine/platform/file_utils.h"

namespace eng {

namespace {
const int kChannels = 32;

// Maps 0..1 onto the mixer's whole-number scale, whose maximum is 128: 0.5 becomes 64.
int mixVolume(float v) {
    return int(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudioEngine::SdlAudioEngine() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AUDIO :: No audio device for playback, running silent: %s", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log("AUDIO :: No audio device for playback, running silent: %s", Mix_GetError());
        // The destructor returns early while open_ is false, so a failed start has to undo its own
        // initialisation here.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    // The device may open with other settings than those asked for. chunkFor needs the actual
    // format and channel count to read samples correctly.
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    Mix_AllocateChannels(kChannels);
    // One entry per mixer channel, indexed by channel number; 0 means no owner, which is why ids
    // start at 1.
    channelOwner_.assign(kChannels, 0);
}

SdlAudioEngine::~SdlAudioEngine() {
    if (!open_) return;
    // Playback stops before the chunks and music are freed, and the mixer closes only after that.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& kv : chunks_)
        if (kv.second) Mix_FreeChunk(kv.second);
    for (auto& kv : pitched_)
        if (kv.second) Mix_FreeChunk(kv.second);
    for (auto& kv : music_)
        if (kv.second) Mix_FreeMusic(kv.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioEngine::resolve(const std::string& path, const char* what) {
    std::string full = path.empty() ? "" : FileUtils::getInstance()->fullPathForFilename(path);
    // insert reports true only the first time, so a missing path is logged once, even if asked for
    // both as music and as a sound.
    if (full.empty() && missing_.insert(path).second) log("AUDIO :: %s not found: %s", what, path.c_str());
    return full;
}

// ---- music ----

Mix_Music* SdlAudioEngine::musicFor(const std::string& path) {
    if (!open_) return nullptr;
    std::string full = resolve(path, "Music");
    if (full.empty()) return nullptr;
    auto it = music_.find(full);
    if (it != music_.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(full.c_str());
    if (!m) log("AUDIO :: Music load failed for %s: %s", path.c_str(), Mix_GetError());
    // A failed load is stored as null too, so the file is not read and logged again on each play.
    music_[full] = m;
    return m;
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& path) {
    musicFor(path);
}

void SdlAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    Mix_Music* m = musicFor(path);
    // The lookup comes before the halt, so a missing or unreadable file leaves the current track
    // playing.
    if (!m) return;
    Mix_HaltMusic();
    Mix_VolumeMusic(mixVolume(musicVolume_));
    if (Mix_PlayMusic(m, loop ? -1 : 0) != 0) {
        log("AUDIO :: Music play failed for %s: %s", path.c_str(), Mix_GetError());
        return;
    }
    currentMusic_ = m;
    currentMusicPath_ = path;
}

void SdlAudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!open_) return;
    Mix_HaltMusic();
    if (releaseData && currentMusic_) {
        // Searches by pointer because the map is keyed by full path, while currentMusicPath_ holds
        // the path as the caller gave it. The entry must go with the music, or musicFor would hand
        // out a freed pointer.
        for (auto it = music_.begin(); it != music_.end(); ++it)
            if (it->second == currentMusic_) {
                Mix_FreeMusic(it->second);
                music_.erase(it);
                break;
            }
    }
    currentMusic_ = nullptr;
    currentMusicPath_.clear();
}

void SdlAudioEngine::pauseBackgroundMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudioEngine::resumeBackgroundMusic() {
    if (open_) Mix_ResumeMusic();
}

void SdlAudioEngine::rewindBackgroundMusic() {
    if (open_ && Mix_PlayingMusic()) Mix_RewindMusic();
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
    // The mixer still reports paused music as playing, so the pause is checked separately.
    return open_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    if (open_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

// ---- effects ----

std::vector<int16_t> SdlAudioEngine::resample(const int16_t* samples, size_t frames, int channels,
                                              float pitch) {
    std::vector<int16_t> out;
    if (!samples || frames == 0 || channels <= 0) return out;
    double step = std::clamp(double(pitch), 0.25, 4.0);
    // 100 frames at pitch 2 become 50. The minimum of 1 matters for tiny inputs: one frame at
    // pitch 4 would otherwise round down to none.
    size_t outFrames = std::max<size_t>(1, size_t(std::floor(double(frames) / step)));
    out.resize(outFrames * size_t(channels));
    for (size_t i = 0; i < outFrames; ++i) {
        // Position in the source, usually between two frames. At pitch 1.5, output frame 1 sits at
        // 1.5 and mixes frames 1 and 2 half and half.
        double pos = double(i) * step;
        size_t a = std::min(frames - 1, size_t(pos));
        // Past the last frame there is nothing to blend with, so that frame is held. With 4 frames
        // at pitch 0.25, output frame 15 sits at 3.75 and uses frame 3 for both.
        size_t b = std::min(frames - 1, a + 1);
        double f = pos - double(a);
        for (int c = 0; c < channels; ++c) {
            double v = samples[a * channels + c] * (1.0 - f) + samples[b * channels + c] * f;
            out[i * channels + c] = int16_t(std::lround(std::clamp(v, -32768.0, 32767.0)));
        }
    }
    return out;
}

// Returns a chunk owned by the caches, or null; callers must not free it. The file is decoded at
// most once until it is unloaded, and each further pitch is derived from that decoded base.
Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& path, float pitch) {
    if (!open_) return nullptr;
    std::string full = resolve(path, "Sound");
    if (full.empty()) return nullptr;
    auto it = chunks_.find(full);
    Mix_Chunk* base = nullptr;
    if (it != chunks_.end()) {
        base = it->second;
    } else {
        base = Mix_LoadWAV(full.c_str());
        ++decodes_;
        if (!base) log("AUDIO :: Sound load failed for %s: %s", path.c_str(), Mix_GetError());
        chunks_[full] = base;
    }
    // Rounding to hundredths gives an exact map key and limits the number of copies: 1.004 becomes
    // 100 and uses the base, 1.126 becomes 113.
    int hundredths = int(std::lround(std::clamp(pitch, 0.25f, 4.f) * 100.f));
    if (!base || hundredths == 100) return base;
    // Resampling works on the mixer's own 16-bit format; anything else plays at its own pitch.
    if (format_ != AUDIO_S16SYS || channels_ <= 0) return base;
    auto key = std::make_pair(full, hundredths);
    auto p = pitched_.find(key);
    if (p != pitched_.end()) return p->second;
    // alen counts bytes, and a stereo 16-bit frame takes 4, so 17640 bytes are 4410 frames.
    size_t frames = base->alen / (sizeof(int16_t) * size_t(channels_));
    std::vector<int16_t> s =
        resample(reinterpret_cast<const int16_t*>(base->abuf), frames, channels_, float(hundredths) / 100.f);
    Mix_Chunk* c = nullptr;
    if (!s.empty()) {
        // Mix_QuickLoad_RAW keeps the pointer instead of copying, so the samples need a buffer
        // that outlives the vector. It comes from SDL_malloc because the mixer releases it with
        // SDL's own free.
        auto* buf = static_cast<Uint8*>(SDL_malloc(s.size() * sizeof(int16_t)));
        if (buf) {
            SDL_memcpy(buf, s.data(), s.size() * sizeof(int16_t));
            c = Mix_QuickLoad_RAW(buf, Uint32(s.size() * sizeof(int16_t)));
            if (c)
                c->allocated = 1;  // Mix_FreeChunk frees the samples too
            else
                SDL_free(buf);
        }
    }
    pitched_[key] = c;
    return c ? c : base;
}

void SdlAudioEngine::preloadEffect(const std::string& path) {
    chunkFor(path, 1.f);
}

void SdlAudioEngine::unloadEffect(const std::string& path) {
    if (!open_) return;
    // Looks the file up directly rather than through resolve, so unloading a missing file logs
    // nothing.
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) return;
    auto uses = [&](Mix_Chunk* c) {
        // Halts every channel still using the chunk before its memory goes. Paused channels are
        // included, since Mix_Playing counts them as playing.
        for (int ch = 0; ch < kChannels; ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) Mix_HaltChannel(ch);
    };
    auto it = chunks_.find(full);
    if (it != chunks_.end()) {
        if (it->second) {
            uses(it->second);
            Mix_FreeChunk(it->second);
        }
        chunks_.erase(it);
    }
    // Each pitch of the file has its own entry, so the whole map is walked. erase returns the next
    // iterator, hence no increment in the loop header.
    for (auto p = pitched_.begin(); p != pitched_.end();) {
        if (p->first.first == full) {
            if (p->second) {
                uses(p->second);
                Mix_FreeChunk(p->second);
            }
            p = pitched_.erase(p);
        } else {
            ++p;
        }
    }
}

unsigned int SdlAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                        float gain) {
    Mix_Chunk* c = chunkFor(path, pitch);
    if (!c) return 0;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return 0;  // every channel busy: this one is dropped
    unsigned int id = nextId_++;
    // The previous id on this channel is over.
    if (channelOwner_[ch]) effects_.erase(channelOwner_[ch]);
    channelOwner_[ch] = id;
    // The gain is stored without the global volume, so setEffectsVolume can recompute the product
    // later.
    effects_[id] = {ch, std::clamp(gain, 0.f, 1.f)};
    Mix_Volume(ch, mixVolume(effects_[id].gain * effectsVolume_));
    float p = std::clamp(pan, -1.f, 1.f);
    // Panning only lowers the side turned away from: pan 0.5 gives left 128 and right 255.
    Uint8 left = Uint8(std::lround(255.f * (p > 0.f ? 1.f - p : 1.f)));
    Uint8 right = Uint8(std::lround(255.f * (p < 0.f ? 1.f + p : 1.f)));
    Mix_SetPanning(ch, left, right);  // 255, 255 removes the effect
    return id;
}

int SdlAudioEngine::channelOf(unsigned int id) const {
    auto it = effects_.find(id);
    if (it == effects_.end()) return -1;
    int ch = it->second.channel;
    // An id counts only while its channel still names it as owner and has not finished. A paused
    // sound passes this test, so it can be resumed or stopped.
    if (channelOwner_[ch] != id || !Mix_Playing(ch)) return -1;
    return ch;
}

bool SdlAudioEngine::isEffectPlaying(unsigned int id) const {
    int ch = open_ ? channelOf(id) : -1;
    return ch >= 0 && !Mix_Paused(ch);
}

bool SdlAudioEngine::isEffectPaused(unsigned int id) const {
    int ch = open_ ? channelOf(id) : -1;
    return ch >= 0 && Mix_Paused(ch);
}

void SdlAudioEngine::pauseEffect(unsigned int id) {
    int ch = open_ ? channelOf(id) : -1;
    if (ch >= 0) Mix_Pause(ch);
}

void SdlAudioEngine::resumeEffect(unsigned int id) {
    int ch = open_ ? channelOf(id) : -1;
    if (ch >= 0) Mix_Resume(ch);
}

void SdlAudioEngine::stopEffect(unsigned int id) {
    int ch = open_ ? channelOf(id) : -1;
    if (ch >= 0) Mix_HaltChannel(ch);
    // Erased even when the sound is already over, which removes entries left by sounds that ended
    // on their own.
    effects_.erase(id);
}

void SdlAudioEngine::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void SdlAudioEngine::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void SdlAudioEngine::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
    effects_.clear();
    // Cleared together with effects_, so no channel names an id that is gone.
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0u);
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.f, 1.f);
    if (!open_) return;
    // Each channel gets its own gain times the new volume: gain 0.5 at volume 0.5 sets 32 out of
    // 128.
    for (auto& kv : effects_) Mix_Volume(kv.second.channel, mixVolume(kv.second.gain * effectsVolume_));
}

}  // namespace eng
