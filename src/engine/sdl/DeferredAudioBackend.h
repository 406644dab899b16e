// A sound back-end that opens its device on a worker thread and remembers what was asked meanwhile.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/services/AudioBackend.h"

namespace zen {

// Probing for a sound card can take a tenth of a second or more (longer still when there is
// none), and the first frame should not wait for it. Until the device is there this back-end
// keeps the state a device would have: the music (and whether it is paused), the preloads and
// the effects still wanted. Once the device arrives it is brought to that state and every call
// is forwarded. A device that cannot be opened gives the silent back-end.
//
// All calls come from the main thread; only the opener runs on the worker.
class DeferredAudioBackend : public AudioBackend {
public:
    using Opener = std::function<std::unique_ptr<AudioBackend>()>;

    // Ids handed out before the device is there start here, so they never meet the device's own
    // ids (which count up from 1).
    static constexpr unsigned kFirstEarlyId = 0x80000000u;

    // Later: the worker starts at start(), so that SDL is not asked to start its sound while
    // the main thread is starting its video (SDL's subsystem start is not safe from two threads).
    enum class Start { Now, Later };
    explicit DeferredAudioBackend(Opener opener, Start when = Start::Now);
    // Waits for the worker if it is still probing.
    ~DeferredAudioBackend() override;
    DeferredAudioBackend(const DeferredAudioBackend&) = delete;
    DeferredAudioBackend& operator=(const DeferredAudioBackend&) = delete;

    // Starts probing, once (a back-end made to start later).
    void start();
    // Takes the device over once the worker has finished; true from then on. Cheap to call
    // every frame.
    bool poll();
    // Blocks until the worker has finished, then takes the device over.
    void waitForDevice();
    // Null until poll() or waitForDevice() has taken the device over.
    AudioBackend* device() const { return device_.get(); }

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

private:
    struct Effect {
        std::string path;
        bool loop = false;
        float pitch = 1.f, pan = 0.f, gain = 1.f;
        bool paused = false;
    };

    void takeOver(std::unique_ptr<AudioBackend> device);
    AudioBackend* live();

    Opener opener_;
    std::thread worker_;
    std::atomic<bool> opened_{false};
    std::mutex resultMutex_;
    std::unique_ptr<AudioBackend> result_;  // written by the worker, read once opened_ is set

    std::unique_ptr<AudioBackend> device_;

    // What was asked before the device arrived.
    std::string musicPath_;
    bool musicLoop_ = false;
    bool musicOn_ = false;
    bool musicPaused_ = false;
    std::set<std::string> preloads_;
    std::map<unsigned, Effect> effects_;  // by id, so they are replayed in the order asked
    unsigned nextEarlyId_ = kFirstEarlyId;
    // Early ids of the replayed effects and the device ids they got.
    std::map<unsigned, unsigned> replayedIds_;
};

}  // namespace zen
