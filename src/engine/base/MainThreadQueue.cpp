// The main-thread hand-over queue.
#include "engine/base/MainThreadQueue.h"

#include "engine/base/Guarded.h"
#include "engine/base/MainThread.h"

namespace zen {

MainThreadQueue& MainThreadQueue::shared() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(Task task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t MainThreadQueue::drain() {
    ZINTRA_ASSERT_MAIN_THREAD("MainThreadQueue::drain");
    std::vector<Task> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    // One throwing task must not cost the others their turn, nor the frame its end.
    for (auto& task : batch) runGuarded("main-queue", "task", task);
    return batch.size();
}

size_t MainThreadQueue::clear() {
    ZINTRA_ASSERT_MAIN_THREAD("MainThreadQueue::clear");
    std::vector<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(tasks_);
    }
    // Destroyed here, outside the lock: a task's captures may post or take the lock again.
    return dropped.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace zen
