// A sound back-end that opens its device on a worker thread and remembers what was asked meanwhile.
#include "engine/sdl/DeferredAudioBackend.h"

#include <utility>

#include <SDL.h>

#include "engine/services/SilentAudioBackend.h"

namespace zen {

DeferredAudioBackend::DeferredAudioBackend(Opener opener, Start when) : opener_(std::move(opener)) {
    if (when == Start::Now) start();
}

void DeferredAudioBackend::start() {
    if (worker_.joinable() || opened_.load(std::memory_order_acquire)) return;
    worker_ = std::thread([this, opener = std::move(opener_)] {
        std::unique_ptr<AudioBackend> device = opener ? opener() : nullptr;
        {
            std::lock_guard lock(resultMutex_);
            result_ = std::move(device);
        }
        opened_.store(true, std::memory_order_release);
        // SDL keeps this thread's error text in thread storage that it frees only for threads it
        // started itself; without this every run leaks it.
        SDL_TLSCleanup();
    });
}

DeferredAudioBackend::~DeferredAudioBackend() {
    if (worker_.joinable()) worker_.join();
    // A device that arrived after the last poll is released here, on the main thread.
    std::lock_guard lock(resultMutex_);
    result_.reset();
}

bool DeferredAudioBackend::poll() {
    if (device_) return true;
    if (!opened_.load(std::memory_order_acquire)) return false;
    if (worker_.joinable()) worker_.join();
    std::unique_ptr<AudioBackend> device;
    {
        std::lock_guard lock(resultMutex_);
        device = std::move(result_);
    }
    takeOver(device ? std::move(device) : std::make_unique<SilentAudioBackend>());
    return true;
}

void DeferredAudioBackend::waitForDevice() {
    start();
    if (worker_.joinable()) worker_.join();
    poll();
}

void DeferredAudioBackend::takeOver(std::unique_ptr<AudioBackend> device) {
    AudioBackend& d = *device;
    for (const std::string& path : preloads_) d.preloadEffect(path);
    if (musicOn_) {
        d.playMusic(musicPath_, musicLoop_);
        if (musicPaused_) d.pauseMusic();
    }
    // Effects paused by a trip to the background stay paused; ones asked for since then play.
    auto replay = [&](bool paused) {
        for (const auto& [id, e] : effects_) {
            if (e.paused != paused) continue;
            if (unsigned real = d.playEffect(e.path, e.loop, e.pitch, e.pan, e.gain))
                replayedIds_[id] = real;
        }
    };
    bool anyPaused = false;
    for (const auto& [id, e] : effects_) anyPaused = anyPaused || e.paused;
    if (anyPaused) {
        replay(true);
        d.pauseAllEffects();
    }
    replay(false);
    effects_.clear();
    preloads_.clear();
    device_ = std::move(device);
}

AudioBackend* DeferredAudioBackend::live() { return poll() ? device_.get() : nullptr; }

void DeferredAudioBackend::playMusic(const std::string& path, bool loop) {
    if (AudioBackend* d = live()) return d->playMusic(path, loop);
    musicPath_ = path;
    musicLoop_ = loop;
    musicOn_ = true;
    musicPaused_ = false;
}

void DeferredAudioBackend::stopMusic(bool releaseData) {
    if (AudioBackend* d = live()) return d->stopMusic(releaseData);
    musicOn_ = false;
    musicPaused_ = false;
}

void DeferredAudioBackend::pauseMusic() {
    if (AudioBackend* d = live()) return d->pauseMusic();
    if (musicOn_) musicPaused_ = true;
}

void DeferredAudioBackend::resumeMusic() {
    if (AudioBackend* d = live()) return d->resumeMusic();
    musicPaused_ = false;
}

bool DeferredAudioBackend::isMusicPlaying() const {
    // const: a device that has arrived but not been taken over yet still answers from the
    // remembered state, which it is about to be given.
    if (device_) return device_->isMusicPlaying();
    return musicOn_;
}

unsigned DeferredAudioBackend::playEffect(const std::string& path, bool loop, float pitch,
                                          float pan, float gain) {
    if (AudioBackend* d = live()) return d->playEffect(path, loop, pitch, pan, gain);
    const unsigned id = nextEarlyId_++;
    effects_[id] = Effect{path, loop, pitch, pan, gain, false};
    return id;
}

void DeferredAudioBackend::stopEffect(unsigned id) {
    if (AudioBackend* d = live()) {
        if (id < kFirstEarlyId) return d->stopEffect(id);
        auto it = replayedIds_.find(id);
        if (it == replayedIds_.end()) return;
        d->stopEffect(it->second);
        replayedIds_.erase(it);
        return;
    }
    effects_.erase(id);
}

void DeferredAudioBackend::stopAllEffects() {
    replayedIds_.clear();
    if (AudioBackend* d = live()) return d->stopAllEffects();
    effects_.clear();
}

void DeferredAudioBackend::pauseAllEffects() {
    if (AudioBackend* d = live()) return d->pauseAllEffects();
    for (auto& [id, e] : effects_) e.paused = true;
}

void DeferredAudioBackend::resumeAllEffects() {
    if (AudioBackend* d = live()) return d->resumeAllEffects();
    for (auto& [id, e] : effects_) e.paused = false;
}

void DeferredAudioBackend::preloadEffect(const std::string& path) {
    if (AudioBackend* d = live()) return d->preloadEffect(path);
    preloads_.insert(path);
}

void DeferredAudioBackend::unloadEffect(const std::string& path) {
    if (AudioBackend* d = live()) return d->unloadEffect(path);
    preloads_.erase(path);
    for (auto it = effects_.begin(); it != effects_.end();)
        it = it->second.path == path ? effects_.erase(it) : std::next(it);
}

}  // namespace zen
