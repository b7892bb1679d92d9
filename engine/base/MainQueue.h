// Closures posted from worker threads (connection, HTTP, unzip) to run on the main thread.
// The director drains the queue at the start of every frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainQueue {
public:
    static MainQueue& shared();

    // Thread-safe.
    void post(std::function<void()> task);
    // Main thread: runs the tasks posted so far, in order, destroying each right after it
    // ran. Tasks posted while draining run at the next drain. Returns how many ran.
    size_t drain();

private:
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_tasks;
};

}  // namespace engine
