// The simulated host's own thread: a worker that runs tasks when its clock reaches their time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace Orvane {

// A real host answers from threads of its own, so the desktop host does too: that way every
// answer crosses to the main thread the way it does on a device. The clock is injectable so
// tests can move it by hand and never sleep; the program uses the steady clock.
class HostThread {
public:
    using Task = std::function<void()>;
    // Seconds from any origin; must never go back.
    using Clock = std::function<double()>;

    static double steadySeconds();

    explicit HostThread(Clock clock = steadySeconds);
    // Stops the worker; tasks not yet run are dropped here, on the destroying thread.
    ~HostThread();
    HostThread(const HostThread&) = delete;
    HostThread& operator=(const HostThread&) = delete;

    // Safe from any thread. Tasks due at the same time run in posting order.
    void post(Task task) { postAfter(0, std::move(task)); }
    void postAfter(double seconds, Task task);

    // A hand-moved clock has moved: the worker looks at it again.
    void clockMoved();
    // Blocks until no task is running and none is due by the clock (tests; never from a task).
    void waitUntilIdle();

private:
    using Key = std::pair<double, uint64_t>;  // due time, then posting order

    void run();
    bool idleLocked() const;

    Clock clock_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<Key, Task> tasks_;
    uint64_t nextOrder_ = 0;
    bool running_ = false;
    bool stopping_ = false;
    std::thread worker_;  // last: starts once everything above exists
};

}  // namespace Orvane
