// Timed callbacks on the virtual clock: per-frame updates, intervals and one-shot delays.
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/base/Guarded.h"

namespace zen {

namespace {

// Keeps timers and per-frame updates in two lists and runs what is due when update() gets a time
// step: updates first, then timers, each adding the step to its own elapsed time. Owners are
// opaque pointers, compared but not dereferenced here, and one pause flag per owner governs both
// lists. Because update() walks copies of the lists, removal erases an entry and also clears its
// alive flag, which is what stops an entry already copied.
constexpr double kEpsilon = 1e-6;  // so that n steps of d seconds reach n × d despite rounding

// A callback that throws is logged and keeps its schedule (its call is counted): the other
// callbacks, the actions and the rest of the frame still run. `timerKey` is null for an update.
void call(const Scheduler::Callback& fn, float dt, const std::string* timerKey) {
    const auto what = [timerKey] {
        return timerKey ? "timer \"" + *timerKey + "\"" : std::string("a per-frame update");
    };
    runGuarded("scheduler", what, [&] { fn(dt); });
}

}  // namespace

void Scheduler::schedule(Callback fn, const void* owner, float interval, unsigned times, float delay,
                         bool paused, const std::string& key) {
    unschedule(key, owner);
    auto t = std::make_shared<Timer>();
    t->fn = std::move(fn);
    t->owner = owner;
    t->key = key;
    // Negative values become 0, which means every frame.
    t->interval = interval > 0 ? interval : 0;
    t->delay = delay > 0 ? delay : 0;
    t->times = times;
    timers_.push_back(std::move(t));
    // The flag belongs to the owner, not the timer: the latest call decides for everything that
    // owner has scheduled.
    notePause(owner, paused);
}

void Scheduler::scheduleOnce(Callback fn, const void* owner, float delay, bool paused, const std::string& key) {
    schedule(std::move(fn), owner, 0, 1, delay, paused, key);
}

// A callback may remove its own timer, because the copy in update() keeps the Timer and its
// function alive until the call returns.
void Scheduler::unschedule(const std::string& key, const void* owner) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if ((*it)->owner == owner && (*it)->key == key) {
            (*it)->alive = false;
            timers_.erase(it);
            return;
        }
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* owner) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return t->owner == owner && t->key == key && t->alive; });
}

void Scheduler::scheduleUpdate(Callback fn, const void* owner, int priority, bool paused) {
    unscheduleUpdate(owner);
    auto u = std::make_shared<Update>();
    u->fn = std::move(fn);
    u->owner = owner;
    u->priority = priority;
    u->order = nextOrder_++;
    updates_.push_back(std::move(u));
    notePause(owner, paused);
}

void Scheduler::unscheduleUpdate(const void* owner) {
    for (auto it = updates_.begin(); it != updates_.end(); ++it) {
        if ((*it)->owner == owner) {
            (*it)->alive = false;
            updates_.erase(it);
            return;
        }
    }
}

void Scheduler::unscheduleTimersForTarget(const void* owner) {
    for (auto& t : timers_)
        if (t->owner == owner) t->alive = false;
    std::erase_if(timers_, [&](const auto& t) { return t->owner == owner; });
}

void Scheduler::unscheduleAllForTarget(const void* owner) {
    unscheduleTimersForTarget(owner);
    unscheduleUpdate(owner);
    // Forgets the pause as well, so the owner counts as running until it is paused again or
    // schedules something as paused.
    paused_.erase(owner);
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) t->alive = false;
    for (auto& u : updates_) u->alive = false;
    timers_.clear();
    updates_.clear();
    paused_.clear();
}

void Scheduler::pauseTarget(const void* owner) { paused_[owner] = true; }

void Scheduler::resumeTarget(const void* owner) { paused_[owner] = false; }

bool Scheduler::isTargetPaused(const void* owner) const { return pausedFor(owner); }

bool Scheduler::pausedFor(const void* owner) const {
    auto it = paused_.find(owner);
    return it != paused_.end() && it->second;
}

void Scheduler::notePause(const void* owner, bool paused) { paused_[owner] = paused; }

void Scheduler::update(float dt) {
    // Work on snapshots: callbacks may schedule or unschedule anything, themselves included.
    std::vector<std::shared_ptr<Update>> updates = updates_;
    // Sorts the copy only; updates_ itself stays in scheduling order.
    std::stable_sort(updates.begin(), updates.end(), [](const auto& l, const auto& r) {
        return l->priority != r->priority ? l->priority < r->priority : l->order < r->order;
    });
    for (auto& u : updates)
        if (u->alive && !pausedFor(u->owner)) call(u->fn, dt, nullptr);

    std::vector<std::shared_ptr<Timer>> timers = timers_;
    for (auto& t : timers) {
        if (!t->alive || pausedFor(t->owner)) continue;
        t->elapsed += dt;
        if (!t->started) {
            // With interval 0.5, no delay and dt 1.2, the first call comes at 0.5 and leaves 0.7;
            // the loop below fires once more and carries 0.2 into the next frame.
            const double first = t->delay > 0 ? t->delay : t->interval;
            if (t->elapsed + kEpsilon < first) continue;
            t->started = true;
            // With neither delay nor interval there is no planned wait to report, so the callback
            // gets the time actually counted.
            const double since = first > 0 ? first : t->elapsed;
            t->elapsed -= first;
            ++t->fired;
            call(t->fn, static_cast<float>(since), &t->key);
        } else if (t->interval == 0) {
            ++t->fired;
            const double since = t->elapsed;
            t->elapsed = 0;
            call(t->fn, static_cast<float>(since), &t->key);
        }
        // Catch up whole intervals that fit into this frame (leftover time carries over).
        while (t->alive && t->interval > 0 && (t->times == kForever || t->fired < t->times) &&
               t->elapsed + kEpsilon >= t->interval && !pausedFor(t->owner)) {
            // Time and count are settled before the call, so the loop condition is right whatever
            // the callback does.
            t->elapsed -= t->interval;
            ++t->fired;
            call(t->fn, static_cast<float>(t->interval), &t->key);
        }
        // Drops the overshoot past a delay: with delay 0.5 and dt 0.6, the extra 0.1 is not added
        // to the next call's time.
        if (t->interval == 0 && t->started) t->elapsed = 0;
        if (t->alive && t->times != kForever && t->fired >= t->times) {
            t->alive = false;
            // Matches by pointer, so a replacement the last call scheduled under the same key
            // stays.
            std::erase(timers_, t);
        }
    }
}

}  // namespace zen
