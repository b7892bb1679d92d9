#include "engine/base/MainQueue.h"

namespace engine {

MainQueue& MainQueue::shared() {
    // Never destroyed: a worker thread may still post while the process exits.
    static auto* queue = new MainQueue();
    return *queue;
}

void MainQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.push_back(std::move(task));
}

size_t MainQueue::drain() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        tasks.swap(m_tasks);
    }
    for (auto& task : tasks) task();
    return tasks.size();
}

}  // namespace engine
