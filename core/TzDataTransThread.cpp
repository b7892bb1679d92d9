#include "core/TzDataTransThread.h"

#ifndef ASIO_STANDALONE
#define ASIO_STANDALONE
#endif

#include <array>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <cerrno>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <asio.hpp>

#include "core/TzDataTransStream.h"
#include "core/TzMessageCenter.h"
#include "engine/base/CallOut.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "core/PacketCodec.h"

namespace TzEngine {

namespace {

TzDataTransThread* s_instance = nullptr;
// Bumped by every run() and stop(): a closure posted by a connection delivers only while
// the generation it was posted under is still the current one.
std::atomic<uint64_t> s_generation{0};

std::mutex s_wakeUpMutex;
std::function<void()> s_wakeUp;

std::mutex s_lookupMutex;
TzDataTransThread::HostLookup s_lookup;

void postToMain(std::function<void()> task) {
    engine::MainQueue::shared().post(std::move(task));
    std::function<void()> wakeUp;
    {
        std::lock_guard<std::mutex> lock(s_wakeUpMutex);
        wakeUp = s_wakeUp;
    }
    if (wakeUp) wakeUp();
}

bool systemLookup(const std::string& host, uint16_t port, std::vector<std::string>& addresses) {
    asio::io_context local;
    asio::ip::tcp::resolver resolver(local);
    asio::error_code error;
    // The synchronous form calls getaddrinfo on this thread, not on one of Asio's own.
    const auto results = resolver.resolve(host, std::to_string(port), error);
    if (error) return false;
    for (const auto& entry : results) addresses.push_back(entry.endpoint().address().to_string());
    return !addresses.empty();
}

// One name lookup on a thread of its own. getaddrinfo cannot be interrupted, so a
// connection that stops during a slow lookup abandons it: the thread runs to its end alone
// and its answer goes nowhere.
class Lookup {
public:
    // Called on the connection's worker with the addresses found, none when the host does
    // not resolve.
    using Done = std::function<void(std::vector<asio::ip::tcp::endpoint>)>;

    static std::shared_ptr<Lookup> start(const std::string& host, uint16_t port,
                                         asio::io_context& io, Done done) {
        auto lookup = std::make_shared<Lookup>();
        lookup->m_io = &io;
        lookup->m_done = std::move(done);
        TzDataTransThread::HostLookup find;
        {
            std::lock_guard<std::mutex> lock(s_lookupMutex);
            find = s_lookup ? s_lookup : systemLookup;
        }
        std::thread([lookup, find, host, port] {
            std::vector<std::string> addresses;
            std::vector<asio::ip::tcp::endpoint> endpoints;
            if (find(host, port, addresses)) {
                for (const std::string& text : addresses) {
                    asio::error_code bad;
                    const auto address = asio::ip::make_address(text, bad);
                    if (!bad) endpoints.emplace_back(address, port);
                }
            }
            std::lock_guard<std::mutex> lock(lookup->m_mutex);
            if (!lookup->m_io) return;
            asio::post(*lookup->m_io, [done = std::move(lookup->m_done),
                                       endpoints = std::move(endpoints)]() mutable {
                done(std::move(endpoints));
            });
        }).detach();
        return lookup;
    }

    // After it returns, the lookup posts nothing more.
    void abandon() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_io = nullptr;
        m_done = nullptr;
    }

private:
    std::mutex m_mutex;
    asio::io_context* m_io = nullptr;
    Done m_done;
};

// TCP keepalive and TCP_USER_TIMEOUT where the platform has them: a peer that vanished
// (out of coverage, cable pulled) ends the connection in seconds, not after the kernel's
// quarter of an hour of retransmissions.
void setDeadPeerOptions(int fd, const TzDataTransThread::Timeouts& timeouts) {
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
#ifdef TCP_KEEPIDLE
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &timeouts.keepAliveIdleSeconds, sizeof(int));
#endif
#ifdef TCP_KEEPINTVL
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &timeouts.keepAliveIntervalSeconds, sizeof(int));
#endif
#ifdef TCP_KEEPCNT
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &timeouts.keepAliveCount, sizeof(int));
#endif
#ifdef TCP_USER_TIMEOUT
    const unsigned int userTimeout = static_cast<unsigned int>(timeouts.userTimeoutMs);
    ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeout, sizeof userTimeout);
#endif
}

}  // namespace

const char* disconnectReasonName(DisconnectReason reason) {
    switch (reason) {
        case DisconnectReason::None:
            return "";
        case DisconnectReason::ResolveFailed:
            return "resolve-failed";
        case DisconnectReason::ConnectFailed:
            return "connect-failed";
        case DisconnectReason::ConnectTimeout:
            return "connect-timeout";
        case DisconnectReason::ClosedByServer:
            return "closed-by-server";
        case DisconnectReason::PeerTimeout:
            return "peer-timeout";
        case DisconnectReason::NoReply:
            return "no-reply";
        case DisconnectReason::ReadFailed:
            return "read-failed";
        case DisconnectReason::WriteFailed:
            return "write-failed";
        case DisconnectReason::BadFrame:
            return "bad-frame";
    }
    return "";
}

namespace {

// The packets of one socket read where they lie: the read's bytes in one buffer, each frame
// followed by a NUL written over the first byte of the frame after it (already decoded). A
// frame begun in an earlier read comes first, from a buffer of its own.
struct ReceivedPackets {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;          // bytes read, plus the NUL after the last
    std::vector<char> begun;  // a frame begun in an earlier read, then a NUL
    std::vector<TzPacketBatch::Packet> packets;

    size_t heldBytes() const { return size + begun.size(); }
};

}  // namespace

// One connection: its io context, socket and worker thread. Everything below the public
// part runs on the worker, inside the io context's handlers, except where a function says
// it is for the main thread.
//
// Reading: the worker waits for the socket to turn readable and reads it, except while the
// main thread sleeps in MainQueue::waitForTasks: the session is the queue's idle source, so
// the main thread waits on the socket itself and reads what arrives (one wake-up fewer on
// the way to a handler). Either reader reads under readMutex and posts under it, so packets
// keep their order whoever read them; a reader that finds the connection failed leaves the
// report to the worker. Reading pauses while more than kMaxWaitingBytes of received packets
// wait for the main thread; the main thread resumes it as it hands them on. Writing goes
// straight from the main thread to the socket while nothing is queued before it; otherwise
// (not connected yet, a write in progress, the socket full) the worker writes the queue in
// order.
struct TzDataTransThread::Session : engine::MainQueue::IdleSource {
    Session(std::string host, uint16_t port, uint64_t generation, const Timeouts& timeouts)
        : host(std::move(host)), port(port), generation(generation), timeouts(timeouts) {}
    ~Session() override { shutdown(); }

    // Main thread; the worker starts after everything it runs is set up.
    void start() {
        connectDeadline.expires_after(std::chrono::milliseconds(timeouts.connectMs));
        connectDeadline.async_wait([this](const asio::error_code& ec) {
            if (ec || established) return;
            fail(DisconnectReason::ConnectTimeout,
                 "no connection within " + std::to_string(timeouts.connectMs) + " ms");
        });
        lookup = Lookup::start(host, port, io,
                               [this](auto endpoints) { onResolved(std::move(endpoints)); });
        engine::MainQueue::shared().setIdleSource(this);
        worker = std::thread([this] {
            asio::error_code ignored;
            io.run(ignored);
        });
    }

    // Main thread. Handlers not yet run are dropped with the io context; a lookup still
    // running is left to finish alone.
    void shutdown() {
        engine::MainQueue& queue = engine::MainQueue::shared();
        if (queue.getIdleSource() == this) queue.setIdleSource(nullptr);
        if (lookup) lookup->abandon();
        io.stop();
        if (worker.joinable()) worker.join();
        running = false;
    }

    // Main thread.
    void send(const uint8_t* bytes, size_t length) {
        std::lock_guard<std::mutex> lock(writeMutex);
        if (connected && writes.empty()) {
            const ssize_t sent =
                ::send(socket.native_handle(), bytes, length, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (sent == static_cast<ssize_t>(length)) return;
            // The rest goes through the worker, which also reports a failed socket.
            if (sent > 0) {
                bytes += sent;
                length -= static_cast<size_t>(sent);
            }
        }
        writes.emplace_back(bytes, bytes + length);
        if (connected && writes.size() == 1) asio::post(io, [this] { writeNext(); });
    }

    void onResolved(std::vector<asio::ip::tcp::endpoint> endpoints) {
        if (ended) return;
        if (endpoints.empty())
            return fail(DisconnectReason::ResolveFailed, "cannot resolve the host");
        addresses = std::move(endpoints);  // async_connect keeps a reference to them
        asio::async_connect(
            socket, addresses,
            [this](const asio::error_code& error, const asio::ip::tcp::endpoint& endpoint) {
                if (ended) return;
                if (error) {
                    return fail(DisconnectReason::ConnectFailed,
                                "cannot connect: " + error.message());
                }
                established = true;
                connectDeadline.cancel();
                // Requests are small and answered at once: no Nagle delay.
                asio::error_code ignored;
                socket.set_option(asio::ip::tcp::no_delay(true), ignored);
                setDeadPeerOptions(socket.native_handle(), timeouts);
                // Registered anew, the socket's readiness no longer includes writing, which
                // the connect asked for: the worker does not wake for every acknowledgement
                // of what was sent.
                const int fd = socket.release(ignored);
                socket.assign(endpoint.protocol(), fd, ignored);
                {
                    std::lock_guard<std::mutex> lock(writeMutex);
                    connected = true;
                }
                {
                    std::lock_guard<std::mutex> lock(readMutex);
                    readable = true;
                }
                watchReads();
                writeNext();
            });
    }

    // Main thread.
    void expectReply() {
        asio::post(io, [this] {
            if (ended || replyAwaited) return;
            replyAwaited = true;
            replyDeadline.expires_after(std::chrono::milliseconds(timeouts.replyMs));
            replyDeadline.async_wait([this](const asio::error_code& ec) {
                if (ec || !replyAwaited) return;
                fail(DisconnectReason::NoReply, "nothing received within " +
                                                    std::to_string(timeouts.replyMs) +
                                                    " ms of a heartbeat");
            });
        });
    }

    // Worker: reads each time the socket turns readable, unless the main thread watches it
    // or reading is paused (the resume watches again). One wait at a time.
    void watchReads() {
        if (waitPending || ended) return;
        waitPending = true;
        socket.async_wait(asio::socket_base::wait_read, [this](const asio::error_code& ec) {
            waitPending = false;
            if (ended) return;
            if (ec) return fail(readFailure(ec));
            if (mainWatching.load()) {
                // The main thread reads these bytes. A wait started while they are still
                // unread would end at once, again and again until it has: then look again a
                // little later (or when the main thread stops watching) instead of taking
                // the processor the main thread needs.
                char next = 0;
                if (::recv(socket.native_handle(), &next, 1, MSG_PEEK | MSG_DONTWAIT) < 0 &&
                    (errno == EAGAIN || errno == EWOULDBLOCK))
                    return watchReads();
                workerDeferred = true;
                watchAgain.expires_after(std::chrono::milliseconds(1));
                watchAgain.async_wait([this](const asio::error_code& waited) {
                    if (waited || ended) return;
                    workerDeferred = false;
                    watchReads();
                });
                return;
            }
            if (readReady(true) && !readPaused.load()) watchReads();
        });
    }

    // Main thread, from MainQueue::waitForTasks.
    int beginIdleWatch() override {
        std::lock_guard<std::mutex> lock(readMutex);
        if (!readable || readPaused) return -1;
        mainWatching = true;
        return socket.native_handle();
    }
    void endIdleWatch() override {
        if (!mainWatching.load()) return;
        // Read while the worker still leaves the socket alone. Bytes that come in after the
        // read, while the worker is still told to leave them, are read by the worker once it
        // looks again (a wait started on unread bytes ends at once), or by the next watch.
        mainLeftBytes = false;
        readReady(false);
        mainWatching = false;
        // Bytes the main thread left (a burst: it read a whole buffer, or the worker saw them
        // while told to leave them) are the worker's now; a full socket brings no new
        // readiness to wake it.
        if (workerDeferred.exchange(false) || mainLeftBytes) {
            asio::post(io, [this] {
                if (ended) return;
                watchAgain.cancel();
                workerDeferred = false;
                if (readReady(true) && !readPaused.load()) watchReads();
            });
        }
    }

    // Reads what the socket holds and posts its packets, until a read comes back short (the
    // socket is empty then: what comes later wakes the worker again), reading pauses, or the
    // connection failed, which the worker reports. On the worker or (onWorker false) the
    // main thread, which reads one buffer at most. False once the connection can no longer
    // be read.
    bool readReady(bool onWorker) {
        std::optional<Failure> failure;
        {
            std::lock_guard<std::mutex> lock(readMutex);
            while (readable && !readPaused) {
                const ssize_t got = ::recv(socket.native_handle(), readBuffer.data(),
                                           readBuffer.size(), MSG_DONTWAIT);
                if (got < 0 && errno == EINTR) continue;
                if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
                if (got <= 0) {
                    readable = false;
                    failure =
                        readFailure(got == 0 ? asio::error::eof
                                             : asio::error_code(errno, asio::system_category()));
                    break;
                }
                replyAwaited = false;
                auto received = std::make_shared<ReceivedPackets>();
                const bool ok = decode(*received, static_cast<size_t>(got));
                if (!received->packets.empty()) postPackets(std::move(received));
                if (!ok) {
                    readable = false;
                    failure = Failure{DisconnectReason::BadFrame,
                                      "a frame length above " +
                                          std::to_string(PacketCodec::kMaxFrameLength) + " bytes"};
                    break;
                }
                if (waitingBytes.load() > kMaxWaitingBytes) {
                    readPaused = true;
                    // The main thread may have handed everything on before it could see the
                    // pause; then whoever clears the flag first reads on.
                    if (waitingBytes.load() <= kMaxWaitingBytes) readPaused.exchange(false);
                }
                const bool full = static_cast<size_t>(got) == readBuffer.size();
                // The main thread reads one buffer and goes on to hand it on while the worker
                // reads the rest.
                if (!onWorker) mainLeftBytes = full;
                if (!onWorker || !full) break;
            }
            if (readable) return true;
        }
        if (!failure) return false;
        if (onWorker) {
            fail(*failure);
        } else {
            asio::post(io, [this, failure = *failure] { fail(failure); });
        }
        return false;
    }

    void writeNext() {
        std::lock_guard<std::mutex> lock(writeMutex);
        if (!connected || writing || writes.empty()) return;
        writing = true;
        asio::async_write(
            socket, asio::buffer(writes.front()), [this](const asio::error_code& ec, size_t) {
                if (ended) return;
                if (ec == asio::error::timed_out) {
                    return fail(DisconnectReason::PeerTimeout,
                                "the server stopped acknowledging: " + ec.message());
                }
                if (ec) {
                    return fail(DisconnectReason::WriteFailed, "write failed: " + ec.message());
                }
                {
                    std::lock_guard<std::mutex> lock(writeMutex);
                    writing = false;
                    writes.pop_front();
                }
                writeNext();
            });
    }

    // Decodes the `count` bytes just read into `received`: one copy of the read, frames
    // handed on where they lie. False on a protocol error (the frames before it are kept).
    bool decode(ReceivedPackets& received, size_t count) {
        received.size = count + 1;
        received.bytes.reset(new char[received.size]);
        char* bytes = received.bytes.get();
        std::memcpy(bytes, readBuffer.data(), count);
        const auto* start = reinterpret_cast<const uint8_t*>(bytes);
        const bool ok = decoder.feed(start, count, [&](const uint8_t* body, size_t size) {
            if (size == 0) return;
            if (body < start || body >= start + count) {  // completed from the decoder's buffer
                received.begun.assign(body, body + size);
                received.begun.push_back('\0');
                received.packets.push_back({received.begun.data(), static_cast<int>(size)});
                return;
            }
            received.packets.push_back(
                {reinterpret_cast<const char*>(body), static_cast<int>(size)});
        });
        // The decoder has taken every header byte it needed: the NULs can go in now.
        for (const TzPacketBatch::Packet& packet : received.packets) {
            if (packet.data != received.begun.data())
                bytes[packet.data - bytes + packet.length] = '\0';
        }
        return ok;
    }

    void postPackets(std::shared_ptr<ReceivedPackets> received) {
        waitingBytes += received->heldBytes();
        postToMain([this, gen = generation, received = std::move(received)] {
            deliver(this, gen, received);
        });
    }

    // Main thread. A handler may stop or restart the connection, which destroys the
    // session: it is touched only while its generation is still the current one.
    static void deliver(Session* session, uint64_t gen,
                        const std::shared_ptr<const ReceivedPackets>& received) {
        {
            TzPacketBatch batch(received, received->packets, s_generation, gen);
            TzMessageCenter::deliverPackets(batch);
        }
        if (s_generation.load() != gen) return;
        const size_t left = session->waitingBytes -= received->heldBytes();
        if (left <= kMaxWaitingBytes && session->readPaused.exchange(false)) {
            asio::post(session->io, [session] {
                if (!session->ended && session->readReady(true)) session->watchReads();
            });
        }
    }

    struct Failure {
        DisconnectReason reason;
        std::string detail;
    };

    static Failure readFailure(const asio::error_code& ec) {
        if (ec == asio::error::eof)
            return {DisconnectReason::ClosedByServer, "closed by the server"};
        // Keepalive probes or sent data unanswered past TCP_USER_TIMEOUT.
        if (ec == asio::error::timed_out)
            return {DisconnectReason::PeerTimeout, "the server stopped answering: " + ec.message()};
        return {DisconnectReason::ReadFailed, "read failed: " + ec.message()};
    }

    void fail(const Failure& failure) { fail(failure.reason, failure.detail); }

    // The connection ended by itself: close it and report once. The log line is written on
    // the main thread beside the interrupt, after the generation check, so a connection
    // that a newer one has replaced ends without a word.
    void fail(DisconnectReason reason, const std::string& detail) {
        if (ended) return;
        ended = true;
        running = false;
        connectDeadline.cancel();
        replyDeadline.cancel();
        watchAgain.cancel();
        {
            // Neither reader is inside a read of the socket once both locks are held.
            std::lock_guard<std::mutex> reading(readMutex);
            std::lock_guard<std::mutex> writing(writeMutex);
            readable = false;
            connected = false;
            asio::error_code ignored;
            socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            socket.close(ignored);
        }
        if (lookup) lookup->abandon();
        const uint64_t gen = generation;
        std::string where = host + ":" + std::to_string(port);
        postToMain([gen, reason, detail, where] {
            if (s_generation.load() != gen) return;
            engine::logWarning("TzDataTransThread: connection to %s lost (%s): %s", where.c_str(),
                               disconnectReasonName(reason), detail.c_str());
            if (s_instance) s_instance->onInterrupt(reason);
        });
    }

    const std::string host;
    const uint16_t port;
    const uint64_t generation;
    const Timeouts timeouts;
    std::atomic<bool> running{true};

    // Run by the worker alone: Asio then skips waking other runners after each event.
    asio::io_context io{1};
    // Keeps the worker in io.run() while reading is paused and nothing else is pending.
    asio::executor_work_guard<asio::io_context::executor_type> keepRunning{io.get_executor()};
    asio::ip::tcp::socket socket{io};
    asio::steady_timer connectDeadline{io};
    asio::steady_timer replyDeadline{io};
    asio::steady_timer watchAgain{io};
    std::shared_ptr<Lookup> lookup;  // set before the worker starts
    std::thread worker;

    // Received bytes posted to the main thread and not yet handed on; reading stops
    // (readPaused) while they exceed kMaxWaitingBytes.
    std::atomic<size_t> waitingBytes{0};
    std::atomic<bool> readPaused{false};
    // Something must arrive before the reply deadline; any read clears it.
    std::atomic<bool> replyAwaited{false};

    // Shared by the two readers: the worker and the main thread while it watches.
    std::mutex readMutex;
    bool readable = false;  // connected and not failed
    std::atomic<bool> mainWatching{false};
    std::atomic<bool> workerDeferred{false};  // the worker looks again after watchAgain
    bool mainLeftBytes = false;               // main thread: its last read filled the buffer
    PacketDecoder decoder;
    std::array<uint8_t, 64 * 1024> readBuffer{};

    // Shared with the main thread's direct writes. While writes is not empty the worker
    // owns writing: its front is being written or about to be.
    std::mutex writeMutex;
    bool connected = false;
    bool writing = false;
    std::deque<std::vector<uint8_t>> writes;

    // Worker only.
    bool ended = false;
    bool established = false;
    bool waitPending = false;  // a wait for readability is started
    std::vector<asio::ip::tcp::endpoint> addresses;
};

TzDataTransThread* TzDataTransThread::getSingleton() {
    if (!s_instance) s_instance = new TzDataTransThread();
    return s_instance;
}

void TzDataTransThread::purgeSingleton() {
    delete s_instance;
    s_instance = nullptr;
}

TzDataTransThread::~TzDataTransThread() {
    stop();
}

void TzDataTransThread::setParams(const char* host, uint16_t port) {
    m_host = host ? host : "";
    m_port = port;
}

bool TzDataTransThread::run() {
    ENGINE_FAIL_COND_V(isRunning(), false, "TzDataTransThread: already running");
    ENGINE_FAIL_COND_V(m_host.empty(), false, "TzDataTransThread: no host set");
    // The old connection ended by itself; its interrupt, if still queued, would now
    // wrongly report the new one.
    m_session.reset();
    m_disconnectReason = DisconnectReason::None;
    m_session = std::make_unique<Session>(m_host, m_port, ++s_generation, m_timeouts);
    m_session->start();
    return true;
}

void TzDataTransThread::stop() {
    ++s_generation;
    m_session.reset();
}

bool TzDataTransThread::isRunning() const {
    return m_session && m_session->running.load();
}

bool TzDataTransThread::sendMsg(const void* bytes, int length) {
    if (!bytes || length <= 0 || !isRunning()) return false;
    m_session->send(static_cast<const uint8_t*>(bytes), static_cast<size_t>(length));
    return true;
}

void TzDataTransThread::expectReply() {
    if (isRunning()) m_session->expectReply();
}

void TzDataTransThread::setHostLookup(HostLookup lookup) {
    std::lock_guard<std::mutex> lock(s_lookupMutex);
    s_lookup = std::move(lookup);
}

void TzDataTransThread::setSelectorOnInterrupt(engine::Ref* target, engine::SEL_CallFunc method) {
    if (!target || !method) {
        target = nullptr;
        method = nullptr;
    }
    m_pInterruptTarget = target;
    m_interruptMethod = method;
}

void TzDataTransThread::setWakeUp(std::function<void()> wakeUp) {
    std::lock_guard<std::mutex> lock(s_wakeUpMutex);
    s_wakeUp = std::move(wakeUp);
}

void TzDataTransThread::onInterrupt(DisconnectReason reason) {
    m_disconnectReason = reason;
    if (m_pInterruptTarget && m_interruptMethod)
        engine::callOut(m_pInterruptTarget, [target = m_pInterruptTarget,
                                             method = m_interruptMethod] { (target->*method)(); });
}

}  // namespace TzEngine
