/*
 * Collects tasks under a mutex and runs them in posting order on the thread that calls RunPending.
 */
#include "platform/TaskQueue.h"

namespace sh {

void TaskQueue::Post(std::function<void()> task) {
    std::lock_guard lock(mutex);
    pending.push_back(std::move(task));
}

void TaskQueue::RunPending() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard lock(mutex);
        now.swap(pending);
    }
    // Runs unlocked, so a task may itself call Post without deadlocking.
    for (auto& t : now) t();
}

std::size_t TaskQueue::PendingCount() const {
    std::lock_guard lock(mutex);
    return pending.size();
}

}  // namespace sh
