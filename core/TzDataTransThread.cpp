#include "TzDataTransThread.h"

#ifndef ASIO_STANDALONE
#define ASIO_STANDALONE
#endif

#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <asio.hpp>

#include "TzMessageCenter.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "net/PacketCodec.h"

namespace TzEngine {

namespace {

TzDataTransThread* s_instance = nullptr;
// Bumped by every run() and stop(): a closure posted by a connection delivers only while
// the generation it was posted under is still the current one.
std::atomic<uint64_t> s_generation{0};

std::mutex s_wakeUpMutex;
std::function<void()> s_wakeUp;

void postToMain(std::function<void()> task) {
    engine::MainQueue::shared().post(std::move(task));
    std::function<void()> wakeUp;
    {
        std::lock_guard<std::mutex> lock(s_wakeUpMutex);
        wakeUp = s_wakeUp;
    }
    if (wakeUp) wakeUp();
}

}  // namespace

// One connection: its io context, socket and worker thread. Everything below the public
// part runs on the worker, inside the io context's handlers.
struct TzDataTransThread::Session {
    Session(std::string host, uint16_t port, uint64_t generation)
        : host(std::move(host)), port(port), generation(generation) {}
    ~Session() { shutdown(); }

    void start() {
        worker = std::thread([this] {
            resolver.async_resolve(
                host, std::to_string(port),
                [this](const asio::error_code& ec, asio::ip::tcp::resolver::results_type results) {
                    onResolved(ec, results);
                });
            asio::error_code ignored;
            io.run(ignored);
        });
    }

    // Main thread. Handlers not yet run are dropped with the io context.
    void shutdown() {
        io.stop();
        if (worker.joinable()) worker.join();
        running = false;
    }

    // Main thread; the write itself is queued on the worker.
    void send(std::vector<uint8_t> bytes) {
        auto data = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
        asio::post(io, [this, data] {
            if (ended) return;
            writes.push_back(std::move(*data));
            writeNext();
        });
    }

    void onResolved(const asio::error_code& ec,
                    const asio::ip::tcp::resolver::results_type& results) {
        if (ended) return;
        if (ec) return fail("cannot resolve the host: " + ec.message());
        asio::async_connect(socket, results,
                            [this](const asio::error_code& error, const asio::ip::tcp::endpoint&) {
                                if (ended) return;
                                if (error) return fail("cannot connect: " + error.message());
                                connected = true;
                                readMore();
                                writeNext();
                            });
    }

    void readMore() {
        socket.async_read_some(
            asio::buffer(readBuffer), [this](const asio::error_code& ec, size_t count) {
                if (ended) return;
                if (ec == asio::error::eof) return fail("closed by the server");
                if (ec) return fail("read failed: " + ec.message());
                bool ok = decoder.feed(readBuffer.data(), count,
                                       [this](const uint8_t* body, size_t size) {
                                           if (size > 0) postPacket(body, size);
                                       });
                if (!ok) {
                    return fail("a frame length above " +
                                std::to_string(PacketCodec::kMaxFrameLength) + " bytes");
                }
                readMore();
            });
    }

    void writeNext() {
        if (!connected || writing || writes.empty()) return;
        writing = true;
        asio::async_write(socket, asio::buffer(writes.front()),
                          [this](const asio::error_code& ec, size_t) {
                              writing = false;
                              if (ended) return;
                              if (ec) return fail("write failed: " + ec.message());
                              writes.pop_front();
                              writeNext();
                          });
    }

    void postPacket(const uint8_t* body, size_t size) {
        const uint64_t gen = generation;
        postToMain([gen, bytes = std::vector<uint8_t>(body, body + size)] {
            if (s_generation.load() != gen) return;
            TzMessageCenter::getSingleton()->deliverPacket(bytes.data(),
                                                           static_cast<int>(bytes.size()));
        });
    }

    // The connection ended by itself: close it and report once. The log line is written on
    // the main thread with the interrupt, since log sinks are not made for worker threads.
    void fail(const std::string& reason) {
        if (ended) return;
        ended = true;
        running = false;
        asio::error_code ignored;
        socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
        resolver.cancel();
        const uint64_t gen = generation;
        std::string where = host + ":" + std::to_string(port);
        postToMain([gen, reason, where] {
            if (s_generation.load() != gen) return;
            engine::log("TzDataTransThread: connection to %s lost: %s", where.c_str(),
                        reason.c_str());
            if (s_instance) s_instance->onInterrupt();
        });
    }

    const std::string host;
    const uint16_t port;
    const uint64_t generation;
    std::atomic<bool> running{true};

    asio::io_context io;
    asio::ip::tcp::resolver resolver{io};
    asio::ip::tcp::socket socket{io};
    std::thread worker;

    // Worker only.
    bool connected = false;
    bool writing = false;
    bool ended = false;
    std::deque<std::vector<uint8_t>> writes;
    PacketDecoder decoder;
    std::array<uint8_t, 16 * 1024> readBuffer{};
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
    m_session = std::make_unique<Session>(m_host, m_port, ++s_generation);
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
    const auto* begin = static_cast<const uint8_t*>(bytes);
    m_session->send(std::vector<uint8_t>(begin, begin + length));
    return true;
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

void TzDataTransThread::onInterrupt() {
    if (m_pInterruptTarget && m_interruptMethod) (m_pInterruptTarget->*m_interruptMethod)();
}

}  // namespace TzEngine
