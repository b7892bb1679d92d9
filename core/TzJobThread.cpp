/*
 * Runs queued jobs one after another on a single thread. The mutex guards the queue, the pending
 * count and the quit flag, and the condition variable wakes run() when either a job or the quit
 * flag arrives.
 */
#include "core/TzJobThread.h"

namespace TzEngine {

TzJobThread::~TzJobThread() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void TzJobThread::push(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
        ++m_pending;
    }
    // m_thread is tested and set outside the lock, so pushes must come from one thread at a time.
    if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
    m_wake.notify_all();
}

bool TzJobThread::busy() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending > 0;
}

bool TzJobThread::stopping() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_quit;
}

void TzJobThread::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            if (m_quit) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs unlocked, so push and busy do not wait for it. The count drops only afterwards,
        // which keeps busy() true during the job.
        job();
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_pending;
    }
}

}  // namespace TzEngine
