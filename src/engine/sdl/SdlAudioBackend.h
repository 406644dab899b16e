// Sound through SDL2_mixer: one music stream and mixed effects with loop, pitch, pan and gain.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace zen {

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default sound device. Null, with one log line, when there is none (a server, CI,
    // an SSH session): the caller keeps the silent back-end and the game runs on without sound.
    // May run on a worker thread once the main thread has initialised SDL's other subsystems;
    // the back-end itself is then used from the main thread only.
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;

    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;

    // For tests: how many decoded buffers are held (originals plus pitched copies), and whether an
    // effect id is still sounding.
    size_t cachedBuffers() const;
    bool isEffectActive(unsigned id) const;

private:
    struct Buffer {
        Mix_Chunk* chunk = nullptr;
        std::vector<unsigned char> samples;  // owns the data of pitched copies
    };
    struct Sound {
        Buffer original;
        std::map<int, Buffer> pitched;  // by pitch in hundredths
    };

    SdlAudioBackend(unsigned short format, int channels, int rate);
    Sound* load(const std::string& path);
    Mix_Chunk* chunkFor(Sound& sound, float pitch);
    int channelOf(unsigned id) const;

    unsigned short format_;
    int channels_;
    int rate_;
    std::map<std::string, Sound> sounds_;
    std::vector<unsigned> channelIds_;     // effect id per mixer channel, 0 when free
    std::vector<const Sound*> channelSounds_;
    unsigned nextId_ = 1;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    bool musicOn_ = false;
    bool reportedPitchFailure_ = false;
};

}  // namespace zen
