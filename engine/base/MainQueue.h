// Closures posted from worker threads (connection, HTTP, unzip, audio) to run on the main
// thread. The director drains the queue at the start of every frame.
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
    // The same, for a task that changes nothing on the screen (the audio output stopping),
    // so a still screen is not redrawn for it.
    void postQuiet(std::function<void()> task);
    // Main thread: runs the tasks posted so far, in order, destroying each right after it
    // ran. Tasks posted while draining run at the next drain. Returns how many ran that were
    // not posted quiet.
    size_t drain();

private:
    struct Task {
        std::function<void()> run;
        bool quiet;
    };
    std::mutex m_mutex;
    std::vector<Task> m_tasks;
};

}  // namespace engine
