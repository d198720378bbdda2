/*
 * A mutex-guarded task list that is swapped out whole and run in posting order.
 */
#include "platform/core/MainThreadQueue.hpp"

namespace engine {

void MainThreadQueue::post(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t MainThreadQueue::runPending() {
    std::vector<Task> batch;
    {
        std::lock_guard lock(mutex_);
        // Tasks run after the lock is released, so a task can call post() without deadlocking.
        batch.swap(tasks_);
    }
    for (Task& task : batch) task();
    return batch.size();
}

void MainThreadQueue::clear() {
    std::lock_guard lock(mutex_);
    tasks_.clear();
}

std::size_t MainThreadQueue::size() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace engine
