/*
 * Checks how the main queue sleeps: waitForTasks gives true once a task waits and false when its
 * timeout passes without one. Waiting does not run tasks, drain() does, so the tests wait, drain
 * and then look at what the tasks recorded. The queue is shared by the whole process, so the
 * fixture empties it around each test.
 */
#include "engine/base/MainQueue.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::MainQueue;
using Clock = std::chrono::steady_clock;

class MainQueueTest : public ::testing::Test {
protected:
    void SetUp() override { queue.drain(); }
    void TearDown() override {
        // The source was a local of the test body and is gone by now, so the queue must not keep
        // its pointer.
        queue.setIdleSource(nullptr);
        queue.drain();
    }
    MainQueue& queue = MainQueue::shared();
};

TEST_F(MainQueueTest, WaitEndsAtOnceForWaitingTasksOnAPostOrAtItsTimeout) {
    std::vector<std::string> ran;
    queue.post([&] { ran.push_back("before"); });
    EXPECT_TRUE(queue.waitForTasks(-1)) << "a task already waits";
    queue.drain();

    const auto start = Clock::now();
    EXPECT_FALSE(queue.waitForTasks(30));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(25));

    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        queue.post([&] { ran.push_back("posted"); });
    });
    EXPECT_TRUE(queue.waitForTasks(5000));
    worker.join();
    queue.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "posted"}));
    // The worker's post woke the earlier wait and its task has since run, so a zero timeout finds
    // nothing.
    EXPECT_FALSE(queue.waitForTasks(0)) << "an old wake-up is no task";
}

// The main thread reads an idle source's descriptor itself while it sleeps.
TEST_F(MainQueueTest, AnIdleSourceIsWatchedAndReadOnTheSleepingThread) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    class Source : public MainQueue::IdleSource {
    public:
        explicit Source(int fd) : m_fd(fd) {}
        int beginIdleWatch() override {
            ++begun;
            return m_fd;
        }
        void endIdleWatch() override {
            char byte = 0;
            if (::recv(m_fd, &byte, 1, MSG_DONTWAIT) == 1) {
                // This post is what makes waitForTasks return true; the byte reaches read once
                // drain() runs the task.
                MainQueue::shared().post([this, byte] { read.push_back(byte); });
            }
        }
        int begun = 0;
        std::string read;

    private:
        int m_fd;
    } source(pair[0]);
    queue.setIdleSource(&source);
    std::thread peer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(::send(pair[1], "x", 1, 0), 1);
    });
    EXPECT_TRUE(queue.waitForTasks(5000));
    peer.join();
    queue.drain();
    EXPECT_EQ(source.read, "x");
    EXPECT_EQ(source.begun, 1);
    ::close(pair[0]);
    ::close(pair[1]);
}

}  // namespace
