// The host thread's timed queue on a hand-moved clock.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/HostThread.h"

namespace {

// Runs timed and immediate tasks on one host thread while the test moves its clock by hand.
// Changing the time alone wakes nobody, so each step sets the clock, reports the move, then waits
// until idle before looking at the results.
TEST(HostThreadTest, TasksRunOffTheCallerWhenTheirTimeComesInTimeThenPostingOrder) {
    std::atomic<double> now{10};
    Orvane::HostThread thread([&now] { return now.load(); });
    std::mutex mutex;
    std::vector<std::string> ran;
    bool offCaller = true;
    const auto caller = std::this_thread::get_id();
    // The label is copied into the task, while the list and the flag are shared by reference and
    // guarded by the mutex.
    auto note = [&](std::string what) {
        return [&, what] {
            std::lock_guard lock(mutex);
            ran.push_back(what);
            offCaller = offCaller && std::this_thread::get_id() != caller;
        };
    };
    thread.postAfter(0.5, note("late"));
    thread.postAfter(0.2, note("early"));
    thread.post(note("now-1"));
    // A task that throws must not end the thread: "now-2", posted after it, still runs.
    thread.post([] { throw std::runtime_error("a host task failing"); });
    thread.post(note("now-2"));
    thread.waitUntilIdle();
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(ran, (std::vector<std::string>{"now-1", "now-2"}));
    }
    now = 10.3;
    thread.clockMoved();
    thread.waitUntilIdle();
    // Exactly the due time, 10 + 0.5, is enough for the task to run.
    now = 10.5;
    thread.clockMoved();
    thread.waitUntilIdle();
    std::lock_guard lock(mutex);
    EXPECT_EQ(ran, (std::vector<std::string>{"now-1", "now-2", "early", "late"}));
    EXPECT_TRUE(offCaller);
}

}  // namespace
