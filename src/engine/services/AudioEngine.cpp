// Audio facade: resolves sound names, tames parameters and forwards to the back-end.
#include "engine/services/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SilentAudioBackend.h"

namespace zen {
namespace {

// NaN has to be caught first: every comparison with it is false, so std::clamp would pass it
// through unchanged. Infinities land on a bound.
float clampOr(float value, float low, float high, float neutral) {
    if (std::isnan(value)) return neutral;
    return std::clamp(value, low, high);
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

// Starting with the silent back-end keeps backend_ from ever being null, so the forwarding methods
// call it without a check.
AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

// The old back-end is destroyed here, so pointers taken earlier from backend() dangle. Nothing it
// was playing is restarted on the new one.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

std::string AudioEngine::resolve(const std::string& name) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    // insert().second is true only the first time a name goes in. The look-up still runs on each
    // call, so a file that turns up later plays.
    if (path.empty() && reportedMissing_.insert(name).second) {
        logWarn("audio", "sound file not found, playing nothing: " + name);
    }
    return path;
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    std::string path = resolve(name);
    // A missing file never reaches the back-end, so music already playing carries on.
    if (!path.empty()) backend_->playMusic(path, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) { backend_->stopMusic(releaseData); }

void AudioEngine::pauseBackgroundMusic() { backend_->pauseMusic(); }

void AudioEngine::resumeBackgroundMusic() { backend_->resumeMusic(); }

bool AudioEngine::isBackgroundMusicPlaying() const { return backend_->isMusicPlaying(); }

unsigned AudioEngine::playEffect(const std::string& name, bool loop, float pitch, float pan,
                                 float gain) {
    std::string path = resolve(name);
    if (path.empty()) return 0;
    return backend_->playEffect(path, loop, clampOr(pitch, 0.5f, 2.f, 1.f),
                                clampOr(pan, -1.f, 1.f, 0.f), clampOr(gain, 0.f, 1.f, 1.f));
}

void AudioEngine::stopEffect(unsigned id) {
    // 0 is what playEffect returns on failure, so callers may pass its result back unchecked.
    if (id != 0) backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() { backend_->stopAllEffects(); }

void AudioEngine::pauseAllEffects() { backend_->pauseAllEffects(); }

void AudioEngine::resumeAllEffects() { backend_->resumeAllEffects(); }

void AudioEngine::preloadEffect(const std::string& name) {
    std::string path = resolve(name);
    if (!path.empty()) backend_->preloadEffect(path);
}

void AudioEngine::unloadEffect(const std::string& name) {
    // Bypasses resolve() so that unloading a missing sound does not use up the one warning a later
    // play would give.
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (!path.empty()) backend_->unloadEffect(path);
}

}  // namespace zen
