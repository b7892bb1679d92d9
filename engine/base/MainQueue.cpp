#include "engine/base/MainQueue.h"

namespace engine {

MainQueue& MainQueue::shared() {
    // Never destroyed: a worker thread may still post while the process exits.
    static auto* queue = new MainQueue();
    return *queue;
}

void MainQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.push_back({std::move(task), false});
}

void MainQueue::postQuiet(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.push_back({std::move(task), true});
}

size_t MainQueue::drain() {
    std::vector<Task> tasks;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        tasks.swap(m_tasks);
    }
    size_t loud = 0;
    // Each task goes as soon as it has run, with what it holds (a packet's bytes, say).
    for (Task& task : tasks) {
        std::function<void()> running;
        running.swap(task.run);
        running();
        if (!task.quiet) ++loud;
    }
    return loud;
}

}  // namespace engine
