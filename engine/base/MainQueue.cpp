#include "engine/base/MainQueue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace engine {

MainQueue& MainQueue::shared() {
    // Never destroyed: a worker thread may still post while the process exits.
    static auto* queue = new MainQueue();
    return *queue;
}

MainQueue::MainQueue() : m_wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

void MainQueue::post(std::function<void()> task) {
    push({std::move(task), false});
}

void MainQueue::postQuiet(std::function<void()> task) {
    push({std::move(task), true});
}

void MainQueue::push(Task task) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
        wake = m_sleeping;
        m_sleeping = false;  // one write wakes the sleeper
    }
    if (wake) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    }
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

bool MainQueue::waitForTasks(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_tasks.empty()) return true;
            m_sleeping = true;
        }
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            wait = static_cast<int>(std::max<int64_t>(left.count(), 0));
        }
        IdleSource* source = m_idleSource;
        const int watched = source ? source->beginIdleWatch() : -1;
        pollfd waits[2] = {{m_wakeFd, POLLIN, 0}, {watched, POLLIN, 0}};
        const int ready = ::poll(waits, watched >= 0 ? 2 : 1, wait);
        if (waits[0].revents != 0) {
            uint64_t posts = 0;  // a post's write, perhaps one left from an earlier sleep
            [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &posts, sizeof posts);
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sleeping = false;
        }
        if (source) source->endIdleWatch();
        if (ready == 0) {
            std::lock_guard<std::mutex> lock(m_mutex);
            return !m_tasks.empty();
        }
        // Woken (or interrupted): tasks, or sleep on for the time that is left.
    }
}

}  // namespace engine
