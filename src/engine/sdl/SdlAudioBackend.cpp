// Sound through SDL2_mixer: one music stream and mixed effects with loop, pitch, pan and gain.
#include "engine/sdl/SdlAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/sdl/MixerLibrary.h"
#include "engine/sdl/SdlPitchShifter.h"

namespace zen {
namespace {

// The loaded mixer; a backend exists only once open() has found it.
const MixerLibrary& mix() { return *MixerLibrary::get(); }

// Both per-channel vectors are built with this size and the mixer is asked for the same number of
// channels, so a channel number can index the vectors directly.
constexpr int kMixChannels = 32;

void freeBuffer(Mix_Chunk*& chunk) {
    if (chunk) mix().FreeChunk(chunk);
    chunk = nullptr;
}

// The sound libraries under SDL print their own diagnostics while probing for a device; the
// outcome is logged in one line instead, so their chatter is held back unless debugging. The probe
// runs beside the main thread, so standard error is caught in a file rather than thrown away, and
// every line that is not the sound libraries' own is written out again afterwards.
bool isSoundLibraryChatter(const std::string& line) {
    // A search with rfind from position 0 can match only at the very start, so a line that merely
    // mentions one of these words further on is kept.
    for (const char* prefix : {"ALSA lib ", "jack", "Jack", "Cannot connect to server"})
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

// Redirects the descriptor itself rather than the stderr stream, because C libraries write to it
// directly. The destructor puts it back and replays what was caught, so the object's scope is the
// quiet period. If any step of the setup fails, standard error stays as it was.
class QuietStderr {
public:
    QuietStderr() {
        if (std::getenv("ZINTRA_DEBUG")) return;
        caught_ = std::tmpfile();
        if (!caught_) return;
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        if (saved_ < 0 || dup2(fileno(caught_), STDERR_FILENO) < 0) {
            if (saved_ >= 0) close(saved_);
            saved_ = -1;
        }
    }
    ~QuietStderr() {
        if (saved_ >= 0) {
            // Text still buffered belongs in the caught file, so it is flushed before the real
            // descriptor returns.
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            // The redirected descriptor shares its file offset with caught_, which therefore
            // stands at the end of what was written.
            std::rewind(caught_);
            char buf[1024];
            std::string line;
            while (std::fgets(buf, sizeof buf, caught_)) {
                line += buf;
                // fgets delivers at most 1023 characters here, so a line of 1500 arrives as 1023
                // and 477 and is joined before its prefix is tested.
                if (line.back() != '\n' && !std::feof(caught_)) continue;
                if (!isSoundLibraryChatter(line)) std::fputs(line.c_str(), stderr);
                line.clear();
            }
            // Reached when the last line has no newline and exactly fills the buffer: end of file
            // then shows only at the next fgets, after the loop has chosen to continue.
            if (!line.empty() && !isSoundLibraryChatter(line)) std::fputs(line.c_str(), stderr);
        }
        if (caught_) std::fclose(caught_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    std::FILE* caught_ = nullptr;
    // Stays -1 unless the redirection is in place; the destructor restores only when it is not.
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    if (!MixerLibrary::get()) {
        logInfo("audio", "no sound mixer, playing silently: " + MixerLibrary::loadError());
        return nullptr;
    }
    std::string failure;
    {
        // Lives only for this inner block, so standard error is back before the outcome is logged
        // below.
        QuietStderr quiet;
        // Has to come before the audio subsystem starts, or the pitched copies would not get the
        // requested resampler.
        SdlPitchShifter::requestBandLimitedResampling();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else {
            mix().Init(MIX_INIT_MP3 | MIX_INIT_OGG);  // partial support is fine: WAV needs no decoder
            if (mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                // The message is copied before the clean-up calls, which could replace SDL's last
                // error.
                failure = SDL_GetError();
                mix().Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    if (!failure.empty()) {
        logInfo("audio", "no sound device, playing silently: " + failure);
        return nullptr;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may differ from what was asked for. Loaded sounds are converted to its actual
    // format, so these values describe the bytes that chunkFor later hands to the pitch shifter.
    mix().QuerySpec(&freq, &format, &channels);
    mix().AllocateChannels(kMixChannels);
    logDebug("audio", "sound device open: " + std::to_string(freq) + " Hz, " +
                          std::to_string(channels) + " channels");
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(format, channels, freq));
}

SdlAudioBackend::SdlAudioBackend(unsigned short format, int channels, int rate)
    : format_(format), channels_(channels), rate_(rate),
      channelIds_(kMixChannels, 0), channelSounds_(kMixChannels, nullptr) {}

// Playback stops first because the mixer reads the buffers from its own thread. The chunks go
// while the mixer is still open; the sample vectors behind pitched copies are released with
// sounds_, after this body.
SdlAudioBackend::~SdlAudioBackend() {
    mix().HaltChannel(-1);
    mix().HaltMusic();
    if (music_) mix().FreeMusic(music_);
    for (auto& [path, sound] : sounds_) {
        freeBuffer(sound.original.chunk);
        for (auto& [key, buffer] : sound.pitched) freeBuffer(buffer.chunk);
    }
    mix().CloseAudio();
    mix().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    // The track already loaded is restarted without reading its file again.
    if (path != musicPath_ || !music_) {
        mix().HaltMusic();
        if (music_) mix().FreeMusic(music_);
        music_ = mix().LoadMUS(path.c_str());
        musicPath_ = music_ ? path : std::string();
        if (!music_) {
            logWarn("audio", "cannot play music " + path + ": " + SDL_GetError());
            musicOn_ = false;
            return;
        }
    }
    // For music the count is the number of plays, so 1 means once and -1 means endless.
    musicOn_ = mix().PlayMusic(music_, loop ? -1 : 1) == 0;
    if (!musicOn_) logWarn("audio", "cannot play music " + path + ": " + SDL_GetError());
}

// Without releaseData the track stays loaded, and playing the same path again starts it from
// memory.
void SdlAudioBackend::stopMusic(bool releaseData) {
    mix().HaltMusic();
    musicOn_ = false;
    if (releaseData && music_) {
        mix().FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
}

void SdlAudioBackend::pauseMusic() {
    if (musicOn_) mix().PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (musicOn_) mix().ResumeMusic();
}

bool SdlAudioBackend::isMusicPlaying() const {
    // A track played once ends on its own; paused music still counts as playing.
    return musicOn_ && (mix().PlayingMusic() != 0 || mix().PausedMusic() != 0);
}

// Decodes a sound on first use. The pointer stays valid until unloadEffect, since map entries do
// not move when others are added; channelSounds_ relies on that. A failure stores nothing, so the
// next call tries again.
SdlAudioBackend::Sound* SdlAudioBackend::load(const std::string& path) {
    auto it = sounds_.find(path);
    if (it != sounds_.end()) return &it->second;
    Mix_Chunk* chunk = mix().LoadWAV(path.c_str());
    if (!chunk) {
        logWarn("audio", "cannot decode sound " + path + ": " + SDL_GetError());
        return nullptr;
    }
    Sound& s = sounds_[path];
    s.original.chunk = chunk;
    return &s;
}

Mix_Chunk* SdlAudioBackend::chunkFor(Sound& sound, float pitch) {
    const int key = SdlPitchShifter::hundredths(pitch);
    // Key 100 is the recorded pitch and 0 stands for an unusable one; both play the original.
    if (key == 100 || key == 0) return sound.original.chunk;
    auto it = sound.pitched.find(key);
    if (it != sound.pitched.end()) return it->second.chunk;

    const Mix_Chunk* src = sound.original.chunk;
    if (!src->abuf || src->alen == 0) return sound.original.chunk;
    Buffer out;
    // Shifted by the rounded key, not the exact pitch, so the shared copy does not depend on who
    // asked first: 1.504 and 1.5 both give key 150 and a factor of 1.5.
    out.samples = SdlPitchShifter::shift(src->abuf, src->alen, format_, channels_, rate_,
                                         float(key) / 100.f);
    if (out.samples.empty()) {
        if (!reportedPitchFailure_)
            logWarn("audio", std::string("cannot make pitched copies, effects play at 1.0: ") +
                                 SDL_GetError());
        reportedPitchFailure_ = true;
        return sound.original.chunk;
    }
    // QuickLoad_RAW does not copy the samples; the chunk points into out.samples, which must live
    // as long as the chunk.
    out.chunk = mix().QuickLoad_RAW(out.samples.data(), Uint32(out.samples.size()));
    if (!out.chunk) return sound.original.chunk;
    out.chunk->volume = src->volume;
    // The vector's heap block does not move when the Buffer is moved into the map.
    return sound.pitched.emplace(key, std::move(out)).first->second.chunk;
}

unsigned SdlAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                     float gain) {
    Sound* sound = load(path);
    if (!sound) return 0;
    Mix_Chunk* chunk = chunkFor(*sound, pitch);
    // For effects the count is of extra repeats, so 0 plays once, unlike the 1 used for music.
    const int channel = mix().PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= int(channelIds_.size())) {
        logDebug("audio", "every mixer channel is busy; effect dropped: " + path);
        return 0;
    }
    // A channel keeps its volume from one effect to the next, so it is set for each one. A gain of
    // 0.5 gives 64 of 128.
    mix().Volume(channel, int(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
    // Constant-power-ish pan: the far side fades out, the near side stays full.
    const float p = std::clamp(pan, -1.f, 1.f);
    // A pan of 0.5 gives left 128 and right 255; at -1 the right side is 0.
    const Uint8 left = Uint8(std::lround(255.f * std::min(1.f, 1.f - p)));
    const Uint8 right = Uint8(std::lround(255.f * std::min(1.f, 1.f + p)));
    mix().SetPanning(channel, left, right);
    const unsigned id = nextId_++;
    // On wrap-around 0 is skipped, as it means both a failed play and a free channel.
    if (nextId_ == 0) nextId_ = 1;
    channelIds_[channel] = id;
    channelSounds_[channel] = sound;
    return id;
}

// An effect that ends by itself leaves its id in the table until the channel is reused, so the
// mixer is asked too. A paused channel still counts as playing.
int SdlAudioBackend::channelOf(unsigned id) const {
    if (id == 0) return -1;
    for (size_t c = 0; c < channelIds_.size(); ++c)
        if (channelIds_[c] == id) return mix().Playing(int(c)) ? int(c) : -1;
    return -1;
}

bool SdlAudioBackend::isEffectActive(unsigned id) const { return channelOf(id) >= 0; }

void SdlAudioBackend::stopEffect(unsigned id) {
    const int c = channelOf(id);
    if (c < 0) return;
    mix().HaltChannel(c);
    channelIds_[c] = 0;
    channelSounds_[c] = nullptr;
}

void SdlAudioBackend::stopAllEffects() {
    mix().HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0u);
    std::fill(channelSounds_.begin(), channelSounds_.end(), nullptr);
}

void SdlAudioBackend::pauseAllEffects() { mix().Pause(-1); }

void SdlAudioBackend::resumeAllEffects() { mix().Resume(-1); }

void SdlAudioBackend::preloadEffect(const std::string& path) { load(path); }

void SdlAudioBackend::unloadEffect(const std::string& path) {
    auto it = sounds_.find(path);
    if (it == sounds_.end()) return;
    // Halt every channel playing this sound before its buffers go.
    for (size_t c = 0; c < channelSounds_.size(); ++c) {
        // Entries compare by address, which covers the original and its pitched copies alike; a
        // finished effect's leftover entry is cleared here as well, before the address becomes
        // invalid.
        if (channelSounds_[c] == &it->second) {
            mix().HaltChannel(int(c));
            channelIds_[c] = 0;
            channelSounds_[c] = nullptr;
        }
    }
    freeBuffer(it->second.original.chunk);
    for (auto& [key, buffer] : it->second.pitched) freeBuffer(buffer.chunk);
    // Erased last: this frees the sample vectors that the pitched chunks pointed into.
    sounds_.erase(it);
}

size_t SdlAudioBackend::cachedBuffers() const {
    size_t n = 0;
    // A sound with copies at 80 and 125 hundredths counts as 3.
    for (const auto& [path, sound] : sounds_) n += 1 + sound.pitched.size();
    return n;
}

}  // namespace zen
