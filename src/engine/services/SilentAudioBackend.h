// The default sound back-end: plays nothing but keeps the state a real device would have.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/services/AudioBackend.h"

namespace zen {

// Effects have no length here, so a non-looping effect stays "active" until it is stopped or, as on
// a mixer with few voices, until enough newer one-shots have started; tests read the call history
// for what was started. Both are bounded so a long headless session keeps its memory flat.
class SilentAudioBackend : public AudioBackend {
public:
    // One-shots kept active at once; the oldest gives way to a new one.
    static constexpr std::size_t kOneShotVoices = 64;
    // Entries of the history; past it the older half goes, so tests that count from a mark taken
    // during a short scenario never see it move.
    static constexpr std::size_t kHistoryLimit = 8192;

    struct Effect {
        std::string path;
        bool loop = false;
        float pitch = 1.f;
        float pan = 0.f;
        float gain = 1.f;
        bool paused = false;
    };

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

    // Inspection for tests.
    const std::string& musicPath() const { return musicPath_; }
    bool musicLoops() const { return musicLoop_; }
    bool isMusicPaused() const { return musicPlaying_ && musicPaused_; }
    // Kept after a stop unless the data was released.
    bool isMusicLoaded() const { return !loadedMusic_.empty(); }
    const std::map<unsigned, Effect>& activeEffects() const { return effects_; }
    const std::vector<Effect>& effectHistory() const { return history_; }
    const std::set<std::string>& preloadedEffects() const { return preloaded_; }

private:
    std::string musicPath_;
    std::string loadedMusic_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    unsigned nextId_ = 1;
    std::map<unsigned, Effect> effects_;
    std::vector<Effect> history_;
    std::set<std::string> preloaded_;
};

}  // namespace zen
