// TzDataTransThread: the one server connection, run on a thread of its own.
//
// run() starts a worker thread that resolves the host, connects over TCP and then reads
// frames (core/PacketCodec.h: 4-byte big-endian length, then that many bytes) and writes
// what sendMsg hands it, in order. The worker touches no engine object: the frames of each
// socket read go to the engine's main-thread queue (engine::MainQueue) as one task, as does
// the interrupt, so they reach the message center and the interrupt callback during the
// director's drain at the start of a frame. While more than kMaxWaitingBytes of received
// frames wait there, the worker stops reading (the server's sends back up in TCP) and goes
// on once the main thread has handed them on: nothing is dropped and memory stays bounded
// when the main thread falls behind. Writes go out at once (TCP_NODELAY); sendMsg writes
// from the calling thread itself when nothing is queued before it.
//
// The interrupt callback fires once per connection, on the main thread, when the
// connection ends by itself: the host does not resolve, the connect fails, the server
// closes it, a read or write fails, or the server sends a length above
// PacketCodec::kMaxFrameLength (the connection is dropped at once, nothing is allocated for
// that frame). stop() is not an interruption: after it, nothing more of that connection
// (packets or interrupt still waiting in the queue) is delivered. Zero-length frames carry
// no packet and are skipped.
//
// All member functions are for the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Selectors.h"

namespace TzEngine {

class TzDataTransThread {
public:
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
    // Safe when nothing runs.
    void stop();
    // From run() until stop() or the end of the connection (a connection that is still
    // being set up counts as running). Turns false before the interrupt is posted.
    bool isRunning() const;

    // Queues `length` bytes to be written unchanged, after everything queued before; bytes
    // handed in before the connect completes go out once it does. The bytes are written or
    // copied before it returns.
    // False (nothing queued) when not running, for null bytes or length <= 0.
    bool sendMsg(const void* bytes, int length);

    // Called on the main thread when the connection drops (see above); replaces the
    // previous one, a null target or method removes it. The target is not retained: it
    // must outlive the setting or be removed first.
    void setSelectorOnInterrupt(engine::Ref* target, engine::SEL_CallFunc method);

    // Called on the worker thread right after each read's packets or the interrupt are
    // posted to the main-thread queue, so that a host (or a test) waiting for work can wake
    // up and drain it. It must only signal: it runs on the worker. Empty by default;
    // thread-safe to set.
    static void setWakeUp(std::function<void()> wakeUp);

    TzDataTransThread(const TzDataTransThread&) = delete;
    TzDataTransThread& operator=(const TzDataTransThread&) = delete;

private:
    struct Session;

    TzDataTransThread() = default;
    ~TzDataTransThread();

    void onInterrupt();

    std::string m_host;
    uint16_t m_port = 0;
    std::unique_ptr<Session> m_session;
    engine::Ref* m_pInterruptTarget = nullptr;
    engine::SEL_CallFunc m_interruptMethod = nullptr;
};

}  // namespace TzEngine
