// The game's one door to sound: background music and effects, forwarded to a swappable back-end.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/services/AudioBackend.h"

namespace zen {

// Names are looked up through FileUtils; a file that cannot be found plays nothing (one log line
// per name) and yields effect id 0. Main thread only.
class AudioEngine {
public:
    static AudioEngine* getInstance();

    // Takes ownership; null puts the silent back-end back.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return backend_.get(); }

    void playBackgroundMusic(const std::string& name, bool loop = true);
    // Keeps the decoded music for a quick restart unless releaseData is set.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;

    // pitch is clamped to [0.5, 2], pan to [-1, 1], gain to [0, 1]; NaN takes the neutral value.
    unsigned playEffect(const std::string& name, bool loop = false, float pitch = 1.f,
                        float pan = 0.f, float gain = 1.f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& name);
    void unloadEffect(const std::string& name);

private:
    AudioEngine();
    std::string resolve(const std::string& name);

    std::unique_ptr<AudioBackend> backend_;
    std::set<std::string> reportedMissing_;
};

}  // namespace zen
