// Functions handed over from any thread, run on the main thread at the start of the next frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace zen {

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    // The process-wide queue that the Director drains every frame.
    static MainThreadQueue& shared();

    // Safe from any thread.
    void post(Task task);

    // Runs every task posted before this call, in posting order; tasks posted while running wait
    // for the next drain so that a task re-posting itself cannot starve the frame. Main thread only.
    // A task that throws is logged and the rest of the batch still runs. Returns how many ran.
    size_t drain();

    // Drops every task not yet run, destroying them (and what they captured) on the calling
    // thread, which should be the main one. Returns how many were dropped.
    size_t clear();

    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace zen
