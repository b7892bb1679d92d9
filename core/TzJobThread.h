// One background thread that runs jobs in the order they were pushed. The thread starts
// with the first job. Destroying the object drops the jobs not yet started, waits for the
// running one and joins the thread. Results go to the main thread through
// engine::MainQueue; the jobs themselves never touch engine objects.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace TzEngine {

class TzJobThread {
public:
    TzJobThread() = default;
    ~TzJobThread();
    TzJobThread(const TzJobThread&) = delete;
    TzJobThread& operator=(const TzJobThread&) = delete;

    void push(std::function<void()> job);
    // True while a job is queued or running.
    bool busy() const;
    // True once destruction began: a long job should give up.
    bool stopping() const;

private:
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    int m_pending = 0;
    bool m_quit = false;
    std::thread m_thread;
};

}  // namespace TzEngine
