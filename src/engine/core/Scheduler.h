// Timed callbacks on the virtual clock: per-frame updates, intervals and one-shot delays.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zen {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kForever = 0;

    // Calls fn every `interval` seconds (0 = every frame) with the time since its last call;
    // `times` calls in all (kForever = until unscheduled); the first call comes after `delay`,
    // or after one interval when delay is 0. Re-scheduling a key of the same owner replaces it.
    void schedule(Callback fn, const void* owner, float interval, unsigned times, float delay,
                  bool paused, const std::string& key);
    void scheduleOnce(Callback fn, const void* owner, float delay, bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* owner);
    bool isScheduled(const std::string& key, const void* owner) const;

    // One per-frame update per owner, called before interval callbacks; lower priority first,
    // then in the order they were scheduled.
    void scheduleUpdate(Callback fn, const void* owner, int priority, bool paused);
    void unscheduleUpdate(const void* owner);

    // Timers and the per-frame update of the owner.
    void unscheduleAllForTarget(const void* owner);
    // Timers only.
    void unscheduleTimersForTarget(const void* owner);
    void unscheduleAll();

    // A paused owner's callbacks neither run nor count time.
    void pauseTarget(const void* owner);
    void resumeTarget(const void* owner);
    bool isTargetPaused(const void* owner) const;

    // Runs what is due within dt. Callbacks added during the call start counting next frame.
    void update(float dt);

private:
    struct Timer {
        Callback fn;
        const void* owner = nullptr;
        std::string key;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned times = 0;
        unsigned fired = 0;
        bool started = false;  // past its first (delayed) call
        bool alive = true;
    };
    struct Update {
        Callback fn;
        const void* owner = nullptr;
        int priority = 0;
        uint64_t order = 0;
        bool alive = true;
    };

    bool pausedFor(const void* owner) const;
    void notePause(const void* owner, bool paused);

    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<Update>> updates_;
    std::map<const void*, bool> paused_;
    uint64_t nextOrder_ = 0;
};

}  // namespace zen
