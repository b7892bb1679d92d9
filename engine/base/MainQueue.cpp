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
    // Each task goes as soon as it has run, with what it holds (a packet's bytes, say).
    for (auto& task : tasks) {
        std::function<void()> running;
        running.swap(task);
        running();
    }
    return tasks.size();
}

}  // namespace engine
