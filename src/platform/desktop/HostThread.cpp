// The simulated host's worker thread and its timed queue.
#include "platform/desktop/HostThread.h"

#include <chrono>
#include <exception>
#include <string>

#include "engine/base/Log.h"

namespace Orvane {

// Tasks wait in a map sorted by due time, and one worker takes the earliest once the clock reaches
// it. The mutex guards the map and the flags but is released while a task runs, so a task may
// itself post more. Posting, stopping and clock moves wake the worker, which signals idle after
// each task and when it leaves.
double HostThread::steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

HostThread::HostThread(Clock clock) : clock_(std::move(clock)), worker_([this] { run(); }) {}

HostThread::~HostThread() {
    std::map<Key, Task> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // `dropped` outlives the lock and the join, so whatever the tasks captured is destroyed
        // without the mutex held.
        dropped.swap(tasks_);
    }
    wake_.notify_all();
    worker_.join();
}

void HostThread::postAfter(double seconds, Task task) {
    if (!task) return;
    {
        std::lock_guard lock(mutex_);
        const double due = clock_() + (seconds > 0 ? seconds : 0);
        // The counter keeps keys distinct; with equal keys, emplace would discard the second task.
        tasks_.emplace(Key{due, nextOrder_++}, std::move(task));
    }
    wake_.notify_all();
}

void HostThread::clockMoved() {
    // Taken first, so a worker that has just read the clock is waiting by the time it is woken:
    // a clock moved on every frame must never leave it asleep for its whole old wait.
    { std::lock_guard lock(mutex_); }
    wake_.notify_all();
}

void HostThread::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return idleLocked(); });
}

bool HostThread::idleLocked() const {
    // A task due at 5 while the clock reads 4 still counts as idle.
    return stopping_ || (!running_ && (tasks_.empty() || tasks_.begin()->first.first > clock_()));
}

void HostThread::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const double now = clock_();
        const double due = tasks_.begin()->first.first;
        if (due > now) {
            // A hand-moved clock wakes us through clockMoved; the timeout serves the real one.
            wake_.wait_for(lock, std::chrono::duration<double>(due - now));
            continue;
        }
        Task task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        // Set before unlocking, so an empty queue is not taken for idle while the task still runs.
        running_ = true;
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            zen::logError("host", std::string("host task threw: ") + e.what());
        } catch (...) {
            zen::logError("host", "host task threw something that is not an exception");
        }
        task = nullptr;  // what it captured goes before the next task, on this thread
        lock.lock();
        running_ = false;
        idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace Orvane
