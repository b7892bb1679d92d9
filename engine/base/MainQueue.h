// Closures posted from worker threads (connection, HTTP, unzip, audio) to run on the main
// thread. The director drains the queue at the start of every frame.
//
// A host with nothing to do until work arrives sleeps in waitForTasks(); a post wakes it
// through an eventfd. While it sleeps there, the main thread can also serve one source of
// work itself (IdleSource: the server connection's socket): it waits on that source's
// descriptor too and, when it turns readable, reads it and posts what it read, so that a
// packet reaches the main thread without first waking the connection's worker.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainQueue {
public:
    // Work the main thread reads itself while it sleeps in waitForTasks. Main thread only.
    class IdleSource {
    public:
        virtual ~IdleSource() = default;
        // The main thread is about to sleep: the descriptor to wait on for reading, or -1
        // for none this time. From now until endIdleWatch() the main thread is the reader.
        virtual int beginIdleWatch() = 0;
        // The sleep is over (the descriptor turned readable, a task was posted, or the time
        // ran out): read what is ready, post it, and hand the reading back.
        virtual void endIdleWatch() = 0;
    };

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

    // Main thread: returns at once when tasks wait, else sleeps until a task is posted (or
    // the idle source read one) or timeoutMs pass (a negative timeout waits without end).
    // Returns whether tasks wait.
    bool waitForTasks(int timeoutMs);
    // The one idle source; null removes it. Main thread only; the source must stay alive
    // while it is set.
    void setIdleSource(IdleSource* source) { m_idleSource = source; }
    IdleSource* getIdleSource() const { return m_idleSource; }

private:
    struct Task {
        std::function<void()> run;
        bool quiet;
    };

    MainQueue();
    void push(Task task);

    std::mutex m_mutex;
    std::vector<Task> m_tasks;
    bool m_sleeping = false;  // guarded by m_mutex: a post then writes m_wakeFd
    int m_wakeFd = -1;
    IdleSource* m_idleSource = nullptr;
};

}  // namespace engine
