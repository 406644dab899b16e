// Main-thread discipline: the thread check, the hand-over queue surviving a throwing task,
// and Director::reset leaving nothing queued for the next test.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/base/MainThread.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/ResetHooks.h"
#include "engine/core/SceneTestBase.h"

using namespace zen;
using zen::testing::ProbeNode;

namespace {

// Runs fn on a new thread and waits for it to end. Because of the join, a test can capture its
// locals by reference and read what the worker wrote without a lock.
template <class Fn>
void onOtherThread(Fn fn) {
    std::thread worker(fn);
    worker.join();
}

class MainThreadTest : public zen::testing::SceneTestBase {
protected:
    void SetUp() override {
        // Adopting comes first, because the base class then resets the director and creates a
        // scene on this thread.
        mainThread::adopt();
        SceneTestBase::SetUp();
    }
    void TearDown() override {
        // A test may end with a finished worker still adopted as the main thread, as the first one
        // does, so this thread takes the role back before the base class resets the director.
        mainThread::adopt();
        SceneTestBase::TearDown();
    }
};

TEST_F(MainThreadTest, OnlyTheAdoptedThreadIsMain) {
    // Starts as true, so the false expected below can only come from the worker.
    bool workerIsMain = true;
    onOtherThread([&] { workerIsMain = mainThread::isMainThread(); });
    EXPECT_TRUE(mainThread::isMainThread());
    EXPECT_FALSE(workerIsMain);

    onOtherThread([&] {
        mainThread::adopt();
        workerIsMain = mainThread::isMainThread();
    });
    // A second adopt moves the role: the worker has it now, and this thread has lost it even
    // though the worker has already ended.
    EXPECT_TRUE(workerIsMain);
    EXPECT_FALSE(mainThread::isMainThread());
    mainThread::claim();  // a main thread is known: claiming changes nothing
    EXPECT_FALSE(mainThread::isMainThread());
}

using MainThreadDeathTest = MainThreadTest;

TEST_F(MainThreadDeathTest, CheckOffTheMainThreadAbortsWithOneLine) {
    // In this style the child process runs the test binary anew instead of only forking, which
    // suits a statement that starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    mainThread::check("Ref::retain");  // on the main thread: nothing happens
    // The statement runs in a child process, so the abort leaves this one alive. The child adopts
    // its own thread first, which makes the worker the wrong one.
    EXPECT_DEATH(
        {
            mainThread::adopt();
            onOtherThread([] { mainThread::check("Ref::retain"); });
        },
        "\\[fatal\\] thread: Ref::retain off the main thread");
}

#if defined(ZINTRA_CHECK_THREADS) || !defined(NDEBUG)
// Copying a RefPtr retains its node, so a plain copy on the worker is enough to reach the check.
TEST_F(MainThreadDeathTest, RetainOffTheMainThreadAbortsInCheckedBuilds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RefPtr<ProbeNode> node = ProbeNode::create();
    EXPECT_DEATH(
        {
            mainThread::adopt();
            onOtherThread([&] { RefPtr<ProbeNode> copy = node; });
        },
        "Ref::retain off the main thread");
}
#endif

TEST_F(MainThreadTest, ThrowingTaskIsLoggedAndTheRestOfTheFrameStillRuns) {
    std::vector<std::string> ran;
    MainThreadQueue& queue = MainThreadQueue::shared();
    queue.post([&] { ran.push_back("before"); });
    queue.post([] { throw std::runtime_error("reply parse failed"); });
    // An int has no what() text and is no std::exception, so it takes a separate path with its own
    // log line.
    queue.post([] { throw 7; });
    queue.post([&] { ran.push_back("after"); });
    bool orphanFreed = false;
    ProbeNode::create()->destroyed = &orphanFreed;  // nobody adopts it: the frame's end frees it

    EXPECT_NO_THROW(frame());
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(orphanFreed) << "the autorelease pool still drained";
    EXPECT_EQ(logLines, (std::vector<std::string>{
                            "main-queue: task threw, carrying on: reply parse failed",
                            "main-queue: task threw a non-standard exception, carrying on"}));
}

TEST_F(MainThreadTest, ResetDropsQueuedTasksOnTheMainThreadAndRunsResetHooks) {
    struct Sentinel {
        std::thread::id* destroyedOn = nullptr;
        ~Sentinel() {
            if (destroyedOn) *destroyedOn = std::this_thread::get_id();
        }
    };
    std::thread::id destroyedOn;
    int ran = 0;
    onOtherThread([&] {
        // The worker's own shared_ptr ends with its lambda. After the join the queued task is the
        // last owner, so the destructor records the thread that drops the task.
        auto sentinel = std::make_shared<Sentinel>();
        sentinel->destroyedOn = &destroyedOn;
        MainThreadQueue::shared().post([sentinel, &ran] { ++ran; });
    });
    int hookRuns = 0;
    ResetHooks::add("test.counter", [&] { ++hookRuns; });

    director()->reset();
    // The hook writes to a local of this test and TearDown resets the director again, so the hook
    // must be gone before the test ends.
    ResetHooks::remove("test.counter");
    EXPECT_EQ(MainThreadQueue::shared().pending(), 0u);
    EXPECT_EQ(destroyedOn, std::this_thread::get_id());
    EXPECT_EQ(hookRuns, 1);
    // Later frames do not bring the task back: it was dropped, not put off.
    director()->advance(0.1);
    EXPECT_EQ(ran, 0);
}

}  // namespace
