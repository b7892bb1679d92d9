// TzDataTransThread: the one server connection, run on a thread of its own.
//
// run() starts a worker thread that resolves the host, connects over TCP and then reads
// frames (core/PacketCodec.h: 4-byte big-endian length, then that many bytes) and writes
// what sendMsg hands it, in order. The worker touches no engine object: the frames of each
// socket read go to the engine's main-thread queue (engine::MainQueue) as one task, as does
// the interrupt, so they reach the message center and the interrupt callback during the
// director's drain at the start of a frame. While the main thread sleeps in
// MainQueue::waitForTasks, it reads the socket itself (the connection is the queue's idle
// source) and posts the same tasks: one thread wakes for a packet instead of two. While more than
// kMaxWaitingBytes of received frames wait there, the worker stops reading (the server's sends back
// up in TCP) and goes on once the main thread has handed them on: nothing is dropped and memory
// stays bounded when the main thread falls behind. Writes go out at once (TCP_NODELAY); sendMsg
// writes from the calling thread itself when nothing is queued before it.
//
// The interrupt callback fires once per connection, on the main thread, when the
// connection ends by itself; getDisconnectReason() then tells why (DisconnectReason) and the
// log line names it. Every wait is bounded (Timeouts, defaults in engine/base/Config.h): the
// name lookup and the connect together, a reply after expectReply() (the heartbeat's), and
// while connected TCP keepalive and TCP_USER_TIMEOUT notice a peer that vanished. The name
// lookup runs on a thread of its own that stop() abandons rather than waits for, so the
// main thread never stalls on a slow resolver. A length above PacketCodec::kMaxFrameLength
// drops the connection at once (nothing is allocated for that frame). stop() is not an
// interruption: after it, nothing more of that connection (packets or interrupt still
// waiting in the queue) is delivered. Zero-length frames carry no packet and are skipped.
//
// All member functions are for the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Config.h"
#include "engine/scene/Selectors.h"

namespace TzEngine {

// Why a connection ended by itself; name() gives the text scripts read.
enum class DisconnectReason {
    None,            // "": no connection has ended by itself since the last run()
    ResolveFailed,   // "resolve-failed": the host name does not resolve
    ConnectFailed,   // "connect-failed": refused or unreachable
    ConnectTimeout,  // "connect-timeout": no connection within Timeouts::connectMs
    ClosedByServer,  // "closed-by-server": the server ended the connection
    PeerTimeout,     // "peer-timeout": TCP gave up on the peer (keepalive, user timeout)
    NoReply,         // "no-reply": nothing received within Timeouts::replyMs of a heartbeat
    ReadFailed,      // "read-failed": any other failed read
    WriteFailed,     // "write-failed"
    BadFrame,        // "bad-frame": a frame length above the cap
};
const char* disconnectReasonName(DisconnectReason reason);

class TzDataTransThread {
public:
    struct Timeouts {
        int connectMs = ENGINE_NET_CONNECT_TIMEOUT_MS;
        int replyMs = ENGINE_NET_REPLY_TIMEOUT_MS;
        int keepAliveIdleSeconds = ENGINE_NET_KEEPALIVE_IDLE_S;
        int keepAliveIntervalSeconds = ENGINE_NET_KEEPALIVE_INTERVAL_S;
        int keepAliveCount = ENGINE_NET_KEEPALIVE_COUNT;
        int userTimeoutMs = ENGINE_NET_USER_TIMEOUT_MS;
    };

    // Numeric addresses (text) of host, for port; false when it does not resolve. Called
    // on a thread of its own, which may be abandoned while it runs.
    using HostLookup = std::function<bool(const std::string& host, uint16_t port,
                                          std::vector<std::string>& addresses)>;

    // Received bytes that may wait for the main thread before the connection stops reading.
    static constexpr size_t kMaxWaitingBytes = 4u << 20;

    // Created on first use; purgeSingleton() stops the connection and destroys it.
    static TzDataTransThread* getSingleton();
    static void purgeSingleton();

    // Host name or address and TCP port for the next run(); a running connection keeps
    // its own. A null host is taken as empty.
    void setParams(const char* host, uint16_t port);
    const std::string& getHost() const { return m_host; }
    uint16_t getPort() const { return m_port; }

    // Starts a connection with the current parameters. False, and nothing changes, while a
    // connection is running or when no host was set. A worker left over from a connection
    // that ended by itself is joined first.
    bool run();
    // Closes the connection and joins its worker; what it still had to send is dropped.
    // A name lookup still running is abandoned, not waited for. Safe when nothing runs.
    void stop();
    // From run() until stop() or the end of the connection (a connection that is still
    // being set up counts as running). Turns false before the interrupt is posted.
    bool isRunning() const;

    // Queues `length` bytes to be written unchanged, after everything queued before; bytes
    // handed in before the connect completes go out once it does. The bytes are written or
    // copied before it returns.
    // False (nothing queued) when not running, for null bytes or length <= 0.
    bool sendMsg(const void* bytes, int length);

    // Something must arrive within Timeouts::replyMs from now (any byte will do), else the
    // connection ends with NoReply. A pending expectation keeps its deadline. Nothing
    // happens when not running.
    void expectReply();

    // Deadlines of the connections run() starts from now on.
    void setTimeouts(const Timeouts& timeouts) { m_timeouts = timeouts; }
    const Timeouts& getTimeouts() const { return m_timeouts; }
    // Why the last connection ended by itself; None before that and again after run().
    DisconnectReason getDisconnectReason() const { return m_disconnectReason; }

    // Replaces the name lookup (an empty function restores getaddrinfo). Thread-safe.
    static void setHostLookup(HostLookup lookup);

    // Called on the main thread when the connection drops (see above); replaces the
    // previous one, a null target or method removes it. The target is not retained: it
    // must outlive the setting or be removed first.
    void setSelectorOnInterrupt(engine::Ref* target, engine::SEL_CallFunc method);

    // Called right after each read's packets or the interrupt are posted to the main-thread
    // queue, on the thread that posted them (the worker, or the main thread reading while it
    // sleeps in MainQueue::waitForTasks), so that a host (or a test) waiting for work its own
    // way can wake up and drain it. It must only signal. Empty by default; thread-safe to
    // set.
    static void setWakeUp(std::function<void()> wakeUp);

    TzDataTransThread(const TzDataTransThread&) = delete;
    TzDataTransThread& operator=(const TzDataTransThread&) = delete;

private:
    struct Session;

    TzDataTransThread() = default;
    ~TzDataTransThread();

    void onInterrupt(DisconnectReason reason);

    std::string m_host;
    uint16_t m_port = 0;
    Timeouts m_timeouts;
    DisconnectReason m_disconnectReason = DisconnectReason::None;
    std::unique_ptr<Session> m_session;
    engine::Ref* m_pInterruptTarget = nullptr;
    engine::SEL_CallFunc m_interruptMethod = nullptr;
};

}  // namespace TzEngine
