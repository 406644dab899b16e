// Bookkeeping-only sound back-end used headless and by default.
#include "engine/services/SilentAudioBackend.h"

#include <iterator>

namespace zen {

// Records what a sound device would be doing and plays nothing, so callers can run and be checked
// without one. Music is a single track held as two paths and three flags. Effects live in a map
// under the id that playEffect() returns, and each start is also copied into a bounded history
// that later stops and pauses do not touch.
void SilentAudioBackend::playMusic(const std::string& path, bool loop) {
    musicPath_ = path;
    loadedMusic_ = path;
    musicLoop_ = loop;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void SilentAudioBackend::stopMusic(bool releaseData) {
    musicPlaying_ = false;
    musicPaused_ = false;
    // musicPath_ keeps the last track's name even then; isMusicLoaded() looks at loadedMusic_.
    if (releaseData) loadedMusic_.clear();
}

void SilentAudioBackend::pauseMusic() {
    if (musicPlaying_) musicPaused_ = true;
}

void SilentAudioBackend::resumeMusic() { musicPaused_ = false; }

bool SilentAudioBackend::isMusicPlaying() const { return musicPlaying_; }

unsigned SilentAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                        float gain) {
    Effect effect{path, loop, pitch, pan, gain, false};
    // At 8192 entries the oldest 4096 go, so the vector holds 4097 after the push below.
    if (history_.size() >= kHistoryLimit)
        history_.erase(history_.begin(), history_.begin() + kHistoryLimit / 2);
    history_.push_back(effect);
    unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // 0 means "not played"
    if (!loop) {
        // A device would have finished the oldest one-shot by now; without that, a long
        // session's effects would pile up for good.
        std::size_t oneShots = 0;
        for (const auto& [id2, e] : effects_) oneShots += e.loop ? 0 : 1;
        if (oneShots >= kOneShotVoices) {
            // Ids rise, so until nextId_ wraps the first one-shot in the map is the oldest. Loops
            // are passed over and do not count toward the 64.
            for (auto it = effects_.begin(); it != effects_.end(); ++it) {
                if (!it->second.loop) {
                    effects_.erase(it);
                    break;
                }
            }
        }
    }
    effects_[id] = effect;
    return id;
}

void SilentAudioBackend::stopEffect(unsigned id) { effects_.erase(id); }

void SilentAudioBackend::stopAllEffects() { effects_.clear(); }

void SilentAudioBackend::pauseAllEffects() {
    for (auto& [id, effect] : effects_) effect.paused = true;
}

void SilentAudioBackend::resumeAllEffects() {
    for (auto& [id, effect] : effects_) effect.paused = false;
}

void SilentAudioBackend::preloadEffect(const std::string& path) { preloaded_.insert(path); }

void SilentAudioBackend::unloadEffect(const std::string& path) {
    preloaded_.erase(path);
    for (auto it = effects_.begin(); it != effects_.end();) {
        // erase() returns the following iterator, which keeps the walk valid. Looping effects of
        // this path stop as well.
        it = it->second.path == path ? effects_.erase(it) : std::next(it);
    }
}

}  // namespace zen
