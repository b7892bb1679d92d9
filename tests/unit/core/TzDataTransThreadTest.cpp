/*
 * Exercises the connection singleton over real sockets against a loopback server in the same
 * process, checking which bytes arrive, in what order, on which thread and with which disconnect
 * reason. Framed bytes written by the server become tasks on the main queue; each post calls the
 * wake-up hook, which counts it under a mutex. A test usually waits for a total number of posts,
 * then drains the queue itself, and that drain runs the delegate and the interrupt callback, which
 * record into a shared Events. Other tests let the main thread wait in the queue and read the
 * socket from there. Events has no lock, because deliveries are expected on the test thread alone.
 * Setup installs the hook, delegate and interrupt target before run(), and teardown purges the
 * connection before removing them.
 */
#include "core/TzDataTransThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/TzDataTransStream.h"
#include "core/TzMessageCenter.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "core/PacketCodec.h"
#include "tests/support/LoopbackServer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using tz_net_test::LoopbackServer;
using TzEngine::TzDataTransThread;
using TzEngine::TzMessageCenter;

// Everything that reaches the main thread, in arrival order.
struct Events {
    std::vector<std::string> order;  // "packet" or "interrupt"
    std::vector<Bytes> packets;
    int interrupts = 0;
    // Starts true and is only ever cleared, so a single delivery on a wrong thread stays visible
    // however many correct ones follow.
    bool allOnTestThread = true;
    // Taken when the Events is constructed, so it has to be constructed on the thread that later
    // drains the queue.
    std::thread::id testThread = std::this_thread::get_id();
};

// Copies each delivered packet into Events. Several tests derive from it, call its onReceveMsg
// first to record the packet, and then act from inside the delivery.
class RecordingDelegate : public TzEngine::TzMessageCenterDelegate {
public:
    explicit RecordingDelegate(Events& events) : m_events(events) {}
    using TzEngine::TzMessageCenterDelegate::onReceveMsg;
    // The using-declaration above keeps the base class's other overloads of this name visible; an
    // override would otherwise hide them.
    void onReceveMsg(TzEngine::TzDataTransStream* stream) override {
        int length = 0;
        // The length has to come from the stream and not from strlen, since packets may hold NUL
        // bytes: {'a', 0, 'b'} must be recorded as three bytes.
        const char* bytes = stream->getRemainderText(&length);
        // Copies the bytes, so the record stays valid after the stream is gone. A length of 0
        // gives an empty packet that still counts as one delivery.
        m_events.packets.emplace_back(bytes, bytes + length);
        m_events.order.push_back("packet");
        if (std::this_thread::get_id() != m_events.testThread) m_events.allOnTestThread = false;
    }

private:
    // Not owned: the Events has to outlive the delegate.
    Events& m_events;
};

// Derives from engine::Ref so that its member function can be registered as a target and selector
// pair. It counts interrupts and also adds them to the same order list as the packets, which lets
// tests check that the end comes after the last packet.
class InterruptTarget : public engine::Ref {
public:
    explicit InterruptTarget(Events& events) : m_events(events) {}
    void onInterrupt() {
        ++m_events.interrupts;
        m_events.order.push_back("interrupt");
        if (std::this_thread::get_id() != m_events.testThread) m_events.allOnTestThread = false;
    }

private:
    Events& m_events;
};

// Converts the characters alone; no terminating NUL is added, so "one" gives three bytes.
Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The frames of "one", "two" and "three", back to back.
Bytes threeFrames() {
    Bytes wire;
    for (const char* body : {"one", "two", "three"}) {
        Bytes frame = LoopbackServer::frame(bytesOf(body));
        wire.insert(wire.end(), frame.begin(), frame.end());
    }
    return wire;
}

// Gives each test a listening server and a configured connection that is not yet running. Tests
// call run() themselves, and may first change the address, callback or lookup.
class TzDataTransThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here leaves SetUp at once and the test body is skipped, but TearDown
        // still runs.
        ASSERT_TRUE(server.listening());
        // Runs off anything an earlier test left in the shared queue before this test's delegate
        // and hook are in place, so it can't be recorded here.
        engine::MainQueue::shared().drain();
        // Called for each posted task, possibly on the worker thread, hence the lock around the
        // counter. The lambda captures this, so it must be removed before the fixture is
        // destroyed.
        TzDataTransThread::setWakeUp([this] {
            std::lock_guard<std::mutex> lock(mutex);
            ++posts;
            posted.notify_all();
        });
        TzMessageCenter::getSingleton()->setDelegate(&delegate);
        connection = TzDataTransThread::getSingleton();
        connection->setParams("127.0.0.1", server.port());
        connection->setSelectorOnInterrupt(&target,
                                           callfunc_selector(InterruptTarget::onInterrupt));
    }
    void TearDown() override {
        // The connection goes first, while the hook, delegate and interrupt target it may use
        // still exist.
        TzDataTransThread::purgeSingleton();
        TzDataTransThread::setHostLookup({});
        // An empty function removes the hook, which would otherwise keep a pointer to the
        // destroyed fixture.
        TzDataTransThread::setWakeUp({});
        // Tasks still queued are run off while the message center exists; the autorelease pool
        // comes last, to let go of objects those tasks may have left in it.
        engine::MainQueue::shared().drain();
        TzMessageCenter::purgeSingleton();
        engine::AutoreleasePool::shared().drain();
    }

    // Waits (bounded) until the connection has posted `count` tasks in all.
    bool waitForPosts(int count) {
        std::unique_lock<std::mutex> lock(mutex);
        // The count is a total since SetUp, not since the last call: after waiting for 1, the next
        // single task is awaited with 2. The predicate is checked before sleeping, so a post that
        // came earlier isn't missed. Returns false after five seconds.
        return posted.wait_for(lock, std::chrono::seconds(5), [&] { return posts >= count; });
    }
    void drain() { engine::MainQueue::shared().drain(); }
    // The host of a game that sleeps until work arrives: the main thread reads the socket
    // while it waits. Frames until `until` holds (bounded).
    template <typename Until>
    void sleepAndDrainUntil(Until until) {
        // The steady clock keeps the limit unaffected by changes to the system time.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Running out of time isn't reported, so callers have to check the recorded events
        // afterwards. The condition is tested before the first wait and again after each drain.
        while (!until() && std::chrono::steady_clock::now() < giveUp) {
            // The bounded wait lets the loop look at the condition and the time limit again even
            // if no task arrives.
            engine::MainQueue::shared().waitForTasks(100);
            drain();
        }
    }

    // Declaration order matters: events comes before delegate and target, which bind references to
    // it, and is therefore destroyed after them.
    LoopbackServer server;
    Events events;
    RecordingDelegate delegate{events};
    InterruptTarget target{events};
    // Borrowed from the singleton and not deleted here; invalid once TearDown has purged it.
    TzDataTransThread* connection = nullptr;

    std::mutex mutex;
    std::condition_variable posted;
    // Written under mutex by the wake-up hook. It is not reset when a connection ends or is run
    // again.
    int posts = 0;
};

TEST_F(TzDataTransThreadTest, SendsBytesUnchangedAndInOrder) {
    // The refused byte must not be kept for later either: the expected stream below starts with
    // first, not with 'x'.
    EXPECT_FALSE(connection->sendMsg("x", 1)) << "not running yet";
    ASSERT_TRUE(connection->run());
    EXPECT_TRUE(connection->isRunning());

    Bytes first;
    // The value wraps at 256, so i = 256 to 299 repeat the bytes 0 to 43 and every byte value
    // occurs at least once.
    for (int i = 0; i < 300; ++i) first.push_back(static_cast<uint8_t>(i));  // NULs included
    Bytes big(100000);
    // Also wraps: big[37] is 259 - 256 = 3. The size makes it likely that one send can't take the
    // whole buffer, so the rest must follow without loss or reordering.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
    // Handed in before the connect has surely completed: they wait for it.
    EXPECT_TRUE(connection->sendMsg(first.data(), static_cast<int>(first.size())));
    EXPECT_TRUE(connection->sendMsg("xyz", 3));
    EXPECT_TRUE(connection->sendMsg(big.data(), static_cast<int>(big.size())));
    // A null buffer and a length of zero are refused and add nothing to the stream.
    EXPECT_FALSE(connection->sendMsg(nullptr, 4));
    EXPECT_FALSE(connection->sendMsg("abc", 0));

    ASSERT_TRUE(server.accept());
    Bytes expected = first;
    expected.insert(expected.end(), {'x', 'y', 'z'});
    expected.insert(expected.end(), big.begin(), big.end());
    Bytes received;
    // 300 + 3 + 100000 = 100303 bytes. sendMsg adds no length prefix or separator, so the server
    // sees just the three buffers joined.
    ASSERT_TRUE(server.read(expected.size(), received));
    EXPECT_EQ(received, expected);
}

TEST_F(TzDataTransThreadTest, FramesReachTheDelegateOnlyWhenTheMainQueueDrains) {
    ASSERT_TRUE(connection->run());
    ASSERT_TRUE(server.accept());

    const Bytes a = {0, 0, 3, 0xE9, 0, 0, 0, 0, '{', 0, '}'};
    const Bytes b = {0, 0, 0, 7, 0, 0, 0, 1, '[', '1', ',', '2', ']'};
    const Bytes c = bytesOf("cc");
    Bytes wire = LoopbackServer::frame(a);
    Bytes empty = LoopbackServer::frame({});
    Bytes frameB = LoopbackServer::frame(b);
    wire.insert(wire.end(), empty.begin(), empty.end());
    // The first write carries all of a, the empty frame and six bytes of b's frame. Only a yields
    // a packet, so this write accounts for one post.
    wire.insert(wire.end(), frameB.begin(), frameB.begin() + 6);
    ASSERT_TRUE(server.write(wire));
    ASSERT_TRUE(waitForPosts(1));
    // The rest of b only now, so b is split across reads.
    ASSERT_TRUE(server.write(Bytes(frameB.begin() + 6, frameB.end())));
    // This post shows that the six bytes kept from the first read were joined with the rest into a
    // complete b.
    ASSERT_TRUE(waitForPosts(2));
    ASSERT_TRUE(server.write(LoopbackServer::frame(c)));
    ASSERT_TRUE(waitForPosts(3));

    // All three tasks have been posted by now, so an empty list means they are waiting in the
    // queue, not that they are still on their way.
    EXPECT_TRUE(events.packets.empty()) << "nothing is delivered from the worker thread";
    drain();
    ASSERT_EQ(events.packets.size(), 3u) << "the zero-length frame carries no packet";
    EXPECT_EQ(events.packets[0], a);
    EXPECT_EQ(events.packets[1], b);
    EXPECT_EQ(events.packets[2], c);
    EXPECT_TRUE(events.allOnTestThread);
    EXPECT_EQ(events.interrupts, 0);
    EXPECT_TRUE(connection->isRunning());
}

TEST_F(TzDataTransThreadTest, ServerCloseInterruptsOnceAfterTheLastPacket) {
    ASSERT_TRUE(connection->run());
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(server.write(LoopbackServer::frame(bytesOf("last"))));
    server.closeClient();
    // One post for the packet and one for the interrupt.
    ASSERT_TRUE(waitForPosts(2));
    // The running state changes when the connection ends, before the interrupt is delivered by a
    // drain.
    EXPECT_FALSE(connection->isRunning());
    EXPECT_FALSE(connection->sendMsg("x", 1));

    drain();
    // The second drain would expose an interrupt that was delivered twice.
    drain();
    EXPECT_EQ(events.order, (std::vector<std::string>{"packet", "interrupt"}));
    EXPECT_TRUE(events.allOnTestThread);
    EXPECT_EQ(connection->getDisconnectReason(), TzEngine::DisconnectReason::ClosedByServer);

    // A connection that ended by itself can be run again.
    ASSERT_TRUE(connection->run());
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(connection->sendMsg("again", 5));
    Bytes received;
    ASSERT_TRUE(server.read(5, received));
    EXPECT_EQ(received, bytesOf("again"));
}

TEST_F(TzDataTransThreadTest, LengthAboveTheCapDropsTheConnection) {
    ASSERT_TRUE(connection->run());
    ASSERT_TRUE(server.accept());
    // A frame of exactly the cap still goes through; one byte more ends the connection.
    Bytes atCap(TzEngine::PacketCodec::kMaxFrameLength, 0x5A);
    Bytes wire = LoopbackServer::frame(atCap);
    // Only a length field, one above the cap. With just four bytes after it, the drop has to
    // follow from the length itself and can't wait for a full body.
    Bytes over = LoopbackServer::lengthField(TzEngine::PacketCodec::kMaxFrameLength + 1);
    wire.insert(wire.end(), over.begin(), over.end());
    wire.insert(wire.end(), {1, 2, 3, 4});
    ASSERT_TRUE(server.write(wire));
    // However many reads the large frame takes, it is posted once complete; the second post is the
    // interrupt.
    ASSERT_TRUE(waitForPosts(2));
    EXPECT_FALSE(connection->isRunning());
    EXPECT_TRUE(server.waitClientClosed());

    drain();
    // The valid frame ahead of the bad length is still delivered.
    ASSERT_EQ(events.packets.size(), 1u);
    EXPECT_EQ(events.packets[0].size(), atCap.size());
    EXPECT_EQ(events.packets[0], atCap);
    EXPECT_EQ(events.order.back(), "interrupt");
    EXPECT_EQ(events.interrupts, 1);
    EXPECT_EQ(connection->getDisconnectReason(), TzEngine::DisconnectReason::BadFrame);
}

TEST_F(TzDataTransThreadTest, AHostSleepingForWorkGetsEveryPacketAndTheEndInOrder) {
    struct Case {
        const char* name;
        bool badLength;  // else the server closes
        TzEngine::DisconnectReason reason;
    };
    const Case cases[] = {
        {"server closes", false, TzEngine::DisconnectReason::ClosedByServer},
        {"length above the cap", true, TzEngine::DisconnectReason::BadFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigns into the same object, so the delegate and target, which hold references to it,
        // record into the cleared lists. The second case reuses the connection that the first one
        // ended.
        events = Events();
        ASSERT_TRUE(connection->run());
        ASSERT_TRUE(server.accept());
        // Written while the main thread sleeps, so that it reads them.
        std::thread peer([&] {
            // Gives the main thread time to enter its wait. The second pause keeps the end of the
            // connection apart from the packets.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            server.write(threeFrames());
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (c.badLength) {
                server.write(
                    LoopbackServer::lengthField(TzEngine::PacketCodec::kMaxFrameLength + 1));
            } else {
                server.closeClient();
            }
        });
        sleepAndDrainUntil([&] { return events.interrupts > 0; });
        // Joined before any check that could leave the loop body: destroying a std::thread that is
        // still joinable terminates the process.
        peer.join();
        EXPECT_EQ(events.order,
                  (std::vector<std::string>{"packet", "packet", "packet", "interrupt"}));
        EXPECT_EQ(events.packets,
                  (std::vector<Bytes>{bytesOf("one"), bytesOf("two"), bytesOf("three")}));
        EXPECT_TRUE(events.allOnTestThread);
        EXPECT_EQ(connection->getDisconnectReason(), c.reason);
        // Only here does the server still hold its end open and can observe the client closing.
        if (c.badLength) EXPECT_TRUE(server.waitClientClosed());
    }
}

TEST_F(TzDataTransThreadTest, StopJoinsAndDropsWhatWasStillQueued) {
    connection->stop();  // nothing runs: harmless
    ASSERT_TRUE(connection->run());
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(server.write(LoopbackServer::frame(bytesOf("late"))));
    // Makes sure the packet's task is already in the main queue when stop() is called, which is
    // the case under test.
    ASSERT_TRUE(waitForPosts(1));

    connection->stop();
    EXPECT_FALSE(connection->isRunning());
    EXPECT_TRUE(server.waitClientClosed());
    // The task posted before stop() may still run here, but it must not reach the delegate.
    drain();
    EXPECT_TRUE(events.order.empty()) << "a stopped connection delivers nothing, not even "
                                         "an interrupt";
    connection->stop();
    EXPECT_EQ(events.interrupts, 0);
}

TEST_F(TzDataTransThreadTest, HandlerThatStopsGetsNoLaterPacketOfTheSameRead) {
    // Stops the connection from inside the first delivery, as a script's disConnect would.
    class StoppingDelegate : public RecordingDelegate {
    public:
        using RecordingDelegate::onReceveMsg;
        using RecordingDelegate::RecordingDelegate;
        void onReceveMsg(TzEngine::TzDataTransStream* stream) override {
            RecordingDelegate::onReceveMsg(stream);
            // Runs inside drain(), while two more packets of the same read are waiting behind this
            // one.
            TzDataTransThread::getSingleton()->stop();
        }
    } stopping(events);
    TzMessageCenter::getSingleton()->setDelegate(&stopping);
    ASSERT_TRUE(connection->run());
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(server.write(threeFrames()));  // one small write: one read
    // A single post covers all three packets, so the stop has to take effect between packets of
    // one task.
    ASSERT_TRUE(waitForPosts(1));
    drain();
    // Would expose a packet or interrupt that had been put off to a later round.
    drain();
    ASSERT_EQ(events.packets.size(), 1u);
    EXPECT_EQ(events.packets[0], bytesOf("one"));
    EXPECT_EQ(events.interrupts, 0);
    EXPECT_FALSE(connection->isRunning());
}

// The delegate has to be looked up again for each packet. If it were fetched once per read, "two"
// and "three" would still go to the old receiver.
TEST_F(TzDataTransThreadTest, AReceiverThatHandsOverMidReadLeavesTheRestToTheNewOne) {
    Events later;
    RecordingDelegate next(later);
    class HandingOverDelegate : public RecordingDelegate {
    public:
        HandingOverDelegate(Events& events, TzEngine::TzMessageCenterDelegate& next)
            : RecordingDelegate(events), m_next(next) {}
        using RecordingDelegate::onReceveMsg;
        void onReceveMsg(TzEngine::TzDataTransStream* stream) override {
            RecordingDelegate::onReceveMsg(stream);
            // Takes effect for the next packet in the same drain; this one has already been
            // recorded by the old receiver.
            TzMessageCenter::getSingleton()->setDelegate(&m_next);
        }

    private:
        TzEngine::TzMessageCenterDelegate& m_next;
    } handingOver(events, next);
    TzMessageCenter::getSingleton()->setDelegate(&handingOver);
    ASSERT_TRUE(connection->run());
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(server.write(threeFrames()));  // one small write: one read
    ASSERT_TRUE(waitForPosts(1));
    drain();
    EXPECT_EQ(events.packets, std::vector<Bytes>{bytesOf("one")});
    EXPECT_EQ(later.packets, (std::vector<Bytes>{bytesOf("two"), bytesOf("three")}));
}

TEST_F(TzDataTransThreadTest, AStreamAReceiverKeepsStaysItsOwn) {
    // Keeps the first stream it gets; the packets after it must not change what it reads.
    class KeepingDelegate : public RecordingDelegate {
    public:
        using RecordingDelegate::onReceveMsg;
        using RecordingDelegate::RecordingDelegate;
        void onReceveMsg(TzEngine::TzDataTransStream* stream) override {
            RecordingDelegate::onReceveMsg(stream);
            if (!kept) {
                kept = stream;
                // The extra reference keeps the stream alive beyond its delivery; the release() at
                // the end of the test balances it.
                kept->retain();
            }
        }
        TzEngine::TzDataTransStream* kept = nullptr;
    } keeping(events);
    TzMessageCenter::getSingleton()->setDelegate(&keeping);
    ASSERT_TRUE(connection->run());
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(server.write(threeFrames()));  // one small write: one read
    ASSERT_TRUE(waitForPosts(1));
    drain();
    ASSERT_EQ(events.packets,
              (std::vector<Bytes>{bytesOf("one"), bytesOf("two"), bytesOf("three")}));
    ASSERT_NE(keeping.kept, nullptr);
    int length = 0;
    // The recording delegate has already called getRemainderText on this stream. Getting "one"
    // again shows that the call doesn't consume the text.
    const char* text = keeping.kept->getRemainderText(&length);
    EXPECT_EQ(std::string(text, length), "one");
    // A NUL follows the text at index 3 and isn't counted in the length.
    EXPECT_EQ(text[length], '\0');
    keeping.kept->release();
}

TEST_F(TzDataTransThreadTest, RunWhileRunningKeepsTheOneConnection) {
    ASSERT_TRUE(connection->run());
    EXPECT_FALSE(connection->run());
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(connection->sendMsg("one", 3));
    Bytes received;
    ASSERT_TRUE(server.read(3, received));
    // Checked after a full exchange on the first connection, so a second connect by the refused
    // run() would have had time to show up.
    EXPECT_FALSE(server.hasPendingClient());

    connection->stop();
    ASSERT_TRUE(server.waitClientClosed());
    ASSERT_TRUE(connection->run());
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(connection->sendMsg("two", 3));
    // The comparison below relies on read() replacing what the vector held: it already contains
    // "one" from the first connection.
    ASSERT_TRUE(server.read(3, received));
    EXPECT_EQ(received, bytesOf("two"));
}

TEST_F(TzDataTransThreadTest, FailedConnectInterrupts) {
    uint16_t closedPort = 0;
    {
        // Takes a port and gives it up at the end of the scope, which leaves a port number that
        // nothing listens on.
        LoopbackServer gone;
        closedPort = gone.port();
    }
    connection->setParams("127.0.0.1", closedPort);
    // run() succeeds although the connect will fail: the failure is reported later, through the
    // interrupt and the disconnect reason.
    ASSERT_TRUE(connection->run());
    ASSERT_TRUE(waitForPosts(1));
    EXPECT_FALSE(connection->isRunning());
    drain();
    EXPECT_EQ(events.order, (std::vector<std::string>{"interrupt"}));
    EXPECT_EQ(connection->getDisconnectReason(), TzEngine::DisconnectReason::ConnectFailed);

    connection->setParams(nullptr, 1);
    EXPECT_FALSE(connection->run()) << "no host";
}

TEST_F(TzDataTransThreadTest, InterruptWithoutCallbackAndRemovedCallback) {
    connection->setSelectorOnInterrupt(&target, nullptr);  // removes it
    ASSERT_TRUE(connection->run());
    ASSERT_TRUE(server.accept());
    server.closeClient();
    // The end is posted even with no callback registered, so the wait still works and the drain
    // has a task to run.
    ASSERT_TRUE(waitForPosts(1));
    drain();
    EXPECT_EQ(events.interrupts, 0);
}

// Every wait ends: a connect the server never answers, and silence after a heartbeat.
class TzDataTransThreadDeadlineTest : public TzDataTransThreadTest {
protected:
    // The base SetUp has to come first, since it fetches the connection whose timeouts are changed
    // here.
    void SetUp() override {
        TzDataTransThreadTest::SetUp();
        TzDataTransThread::Timeouts timeouts;
        // Short enough to keep the tests quick; the pauses of 50, 300 and 400 ms in the tests
        // below are chosen around these 200 ms.
        timeouts.connectMs = 200;
        timeouts.replyMs = 200;
        connection->setTimeouts(timeouts);
    }
    // Runs until the interrupt; its reason.
    TzEngine::DisconnectReason reasonOfTheDrop() {
        // Waits for one post beyond those counted so far, so it must be called before the drop is
        // posted. None stands for a drop that didn't come in time, and no caller expects it.
        if (!waitForPosts(posts + 1)) return TzEngine::DisconnectReason::None;
        drain();
        // Expects the first interrupt of the test, so a test can use this for one drop only.
        EXPECT_EQ(events.interrupts, 1);
        return connection->getDisconnectReason();
    }
};

TEST_F(TzDataTransThreadDeadlineTest, ConnectTheServerNeverAnswersEndsAtTheDeadline) {
    // A listener whose accept queue is full: the kernel drops the next SYN unanswered.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind() picks a free one; getsockname() then fills in the actual
    // number.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::vector<int> fillers;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, so connect() returns at once even for a filler that gets no answer. The
        // fillers stay open until the drop has been seen, because closing them could free a place
        // in the queue.
        fillers.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        ::connect(fillers.back(), reinterpret_cast<sockaddr*>(&address), length);
    }
    connection->setParams("127.0.0.1", ntohs(address.sin_port));
    ASSERT_TRUE(connection->run());
    EXPECT_EQ(reasonOfTheDrop(), TzEngine::DisconnectReason::ConnectTimeout);
    for (int fd : fillers) ::close(fd);
    ::close(listener);
}

TEST_F(TzDataTransThreadDeadlineTest, SilenceAfterAHeartbeatEndsTheConnectionAnAnswerDoesNot) {
    ASSERT_TRUE(connection->run());
    ASSERT_TRUE(server.accept());
    connection->expectReply();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(server.write(LoopbackServer::frame(bytesOf("answer"))));
    ASSERT_TRUE(waitForPosts(1));
    drain();
    // The reply was due 200 ms after expectReply(). At least 50 + 300 = 350 ms have passed by the
    // end of this sleep, so a deadline not cancelled by the answer would have fired.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // past the first deadline
    drain();
    EXPECT_EQ(events.interrupts, 0);
    EXPECT_TRUE(connection->isRunning());

    // Arms a new deadline on the same connection; the earlier answer doesn't count for it.
    connection->expectReply();  // this one the server leaves unanswered
    EXPECT_EQ(reasonOfTheDrop(), TzEngine::DisconnectReason::NoReply);
    EXPECT_TRUE(server.waitClientClosed());
}

TEST_F(TzDataTransThreadDeadlineTest, AnAnswerReadWhileTheHostSleepsMeetsTheDeadline) {
    ASSERT_TRUE(connection->run());
    ASSERT_TRUE(server.accept());
    connection->expectReply();
    std::thread peer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server.write(LoopbackServer::frame(bytesOf("answer")));
    });
    // Twice the 200 ms deadline, while the answer comes after about 50 ms. The loop below keeps
    // the main thread waiting in the queue throughout, so it can be the one that reads the answer.
    const auto pastTheDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    sleepAndDrainUntil([&] { return std::chrono::steady_clock::now() > pastTheDeadline; });
    peer.join();
    // An answer read by the main thread must cancel the deadline just as one read by the worker
    // does; otherwise "interrupt" would follow here.
    EXPECT_EQ(events.order, std::vector<std::string>{"packet"});
    EXPECT_TRUE(connection->isRunning());

    connection->expectReply();  // this one goes unanswered
    sleepAndDrainUntil([&] { return events.interrupts > 0; });
    EXPECT_EQ(connection->getDisconnectReason(), TzEngine::DisconnectReason::NoReply);
}

TEST_F(TzDataTransThreadDeadlineTest, StopDuringASlowLookupAbandonsIt) {
    // A lookup that hangs until the test lets it go; were stop() to wait for it, it would
    // wait the full five seconds and the lookup would see no release.
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        // All four flags are guarded by the gate's mutex: entered and done are set by the lookup,
        // released by the test, and sawRelease keeps the result of the lookup's wait.
        bool entered = false, released = false, sawRelease = false, done = false;
    };
    // Shared with the lookup, which copies the pointer, because an abandoned lookup can still be
    // running after the test has returned early.
    auto gate = std::make_shared<Gate>();
    TzDataTransThread::setHostLookup([gate](const std::string&, uint16_t,
                                            std::vector<std::string>& addresses) {
        std::unique_lock<std::mutex> lock(gate->mutex);
        gate->entered = true;
        gate->changed.notify_all();
        // The wait gives up the mutex while it sleeps, which lets the test set released. The
        // result is false if five seconds pass first.
        gate->sawRelease =
            gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->released; });
        // The lookup ends successfully with the server's real address, so the later check for no
        // pending client proves that its result was dropped.
        addresses.push_back("127.0.0.1");
        gate->done = true;
        gate->changed.notify_all();
        return true;
    });
    connection->setParams("slow.example", server.port());
    ASSERT_TRUE(connection->run());
    {
        std::unique_lock<std::mutex> lock(gate->mutex);
        // Waits until the lookup is really in progress, so that stop() can't come before it has
        // begun.
        ASSERT_TRUE(
            gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->entered; }));
    }
    connection->stop();
    {
        std::unique_lock<std::mutex> lock(gate->mutex);
        gate->released = true;
        gate->changed.notify_all();
        // Waits for the lookup to finish before looking for a connection, so the check doesn't
        // merely run ahead of it.
        ASSERT_TRUE(
            gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->done; }));
        EXPECT_TRUE(gate->sawRelease) << "stop() waited for the lookup";
    }
    TzDataTransThread::setHostLookup({});
    EXPECT_FALSE(server.hasPendingClient()) << "an abandoned lookup connects nowhere";
    drain();
    EXPECT_TRUE(events.order.empty());

    // A host that does not resolve is a drop of its own.
    TzDataTransThread::setHostLookup(
        [](const std::string&, uint16_t, std::vector<std::string>&) { return false; });
    ASSERT_TRUE(connection->run());
    // The stopped attempt posted no interrupt, so this drop is the first one, as the helper
    // expects.
    EXPECT_EQ(reasonOfTheDrop(), TzEngine::DisconnectReason::ResolveFailed);
    TzDataTransThread::setHostLookup({});
}

TEST(TzMessageCenterTest, HandsEachPacketToTheDelegateAsAStream) {
    Events events;
    RecordingDelegate delegate(events);
    TzMessageCenter* center = TzMessageCenter::getSingleton();
    // Without a delegate the packet isn't held back for later: the two packets recorded below are
    // just those sent after setDelegate().
    EXPECT_FALSE(center->deliverPacket(TzEngine::TzDataTransStream::create("ab", 2)))
        << "no delegate";
    center->setDelegate(&delegate);
    EXPECT_TRUE(center->deliverPacket(TzEngine::TzDataTransStream::create("a\0b", 3)));
    // A null pointer with length 0 makes an empty stream, and the center still delivers it. The
    // zero-length frame in the connection test produces no packet because it is dropped before
    // this point.
    EXPECT_TRUE(center->deliverPacket(TzEngine::TzDataTransStream::create(nullptr, 0)));
    ASSERT_EQ(events.packets.size(), 2u);
    EXPECT_EQ(events.packets[0], (Bytes{'a', 0, 'b'}));
    EXPECT_TRUE(events.packets[1].empty());
    // This test doesn't use the fixture, so it has to remove the center, which points to a local
    // delegate, and drain the pool itself.
    TzMessageCenter::purgeSingleton();
    engine::AutoreleasePool::shared().drain();
}

}  // namespace
