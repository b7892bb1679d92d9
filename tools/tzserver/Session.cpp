/*
 * Carries one client connection: bytes read from the socket are cut into frames, each frame
 * becomes a request for the handler, and replies leave through a queue written one at a time.
 * Pending reads and writes hold a shared pointer to the session, which keeps it alive between
 * callbacks. Every way of ending the connection leads to shut(), which tells the owner once.
 */
#include "tools/tzserver/Session.h"

#include <chrono>
#include <exception>

#include "tools/tzserver/ServerLog.h"

namespace tzserver {

using TzEngine::PacketCodec;

std::string compactJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

Json::Value envelopeOf(const std::string& srId) {
    Json::Value envelope;
    envelope["srId"] = srId;
    envelope["statusCode"] = 0;
    return envelope;
}

Session::Session(asio::ip::tcp::socket socket, const SessionLimits& limits,
                 RequestHandler onRequest, CloseHandler onClose)
    : m_socket(std::move(socket)),
      m_limits(limits),
      m_idleTimer(m_socket.get_executor()),
      m_onRequest(std::move(onRequest)),
      m_onClose(std::move(onClose)),
      m_reader(Json::CharReaderBuilder().newCharReader()) {}

void Session::start() {
    // Needs a shared pointer to the session to exist already, because the timer and the read both
    // call shared_from_this().
    armIdleTimer();
    readMore();
}

void Session::armIdleTimer() {
    if (m_limits.idleMilliseconds <= 0) return;
    // Setting a new expiry cancels the earlier wait, whose handler then gets an error and does
    // nothing. Only received bytes re-arm the timer; sending does not.
    m_idleTimer.expires_after(std::chrono::milliseconds(m_limits.idleMilliseconds));
    // A weak pointer, so that the timer alone does not keep a finished session in memory.
    std::weak_ptr<Session> weak = shared_from_this();
    m_idleTimer.async_wait([weak](asio::error_code error) {
        auto self = weak.lock();
        if (!error && self) self->shut("idle");
    });
}

void Session::readMore() {
    auto self = shared_from_this();
    m_socket.async_read_some(asio::buffer(m_buffer), [this, self](asio::error_code error,
                                                                  size_t got) {
        if (error || !m_open) return shut();
        armIdleTimer();
        const bool fine = m_decoder.feed(m_buffer, got, [this](const uint8_t* frame, size_t size) {
            // One read may hold several frames; once a request has closed the session, the rest
            // are skipped. A frame too short for the four-byte id is ignored.
            if (size < 4 || !m_open) return;
            const auto msgId = static_cast<int32_t>(PacketCodec::readBigEndian32(frame));
            const char* text = reinterpret_cast<const char*>(frame + 4);
            Json::Value args;
            std::string errors;
            // An empty or malformed body still reaches the handler, with null arguments.
            if (!m_reader->parse(text, text + (size - 4), &args, &errors)) args = Json::Value();
            // A request the handlers trip over costs that request only, never the server.
            try {
                m_onRequest(*this, msgId, args);
            } catch (const std::exception& error) {
                logWarning("request %d dropped: %s", msgId, error.what());
            }
        });
        // A length above the limit: the peer is not one of ours.
        if (!fine) return shut("over-long frame");
        if (!m_closeAfterWrites) readMore();
    });
}

void Session::send(int32_t msgId, int32_t errorCode, const std::string& body) {
    if (!m_open || m_closeAfterWrites) return;
    uint8_t head[12];
    // The length leaves out its own four bytes: a body of "{}" gives 8 + 2 = 10, and 14 bytes go
    // out.
    PacketCodec::writeBigEndian32(static_cast<uint32_t>(8 + body.size()), head);
    PacketCodec::writeBigEndian32(static_cast<uint32_t>(msgId), head + 4);
    PacketCodec::writeBigEndian32(static_cast<uint32_t>(errorCode), head + 8);
    // Checked before queueing, so the reply that would pass the limit is lost with the connection.
    // The close handler then runs inside send(), so callers must expect the session to be closed
    // on return.
    if (m_queuedBytes + sizeof head + body.size() > m_limits.maxQueuedBytes)
        return shut("too slow a reader");
    m_out.push_back(std::string(reinterpret_cast<const char*>(head), sizeof head) + body);
    m_queuedBytes += m_out.back().size();
    writeNext();
}

void Session::sendEnvelope(Json::Value envelope) {
    using namespace std::chrono;
    // A real number, as the client's clock expects.
    envelope["date"] = static_cast<double>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    // Envelopes travel under message id 0 rather than as the reply to a request.
    send(0, 0, compactJson(envelope));
}

void Session::closeAfterWrites() {
    m_closeAfterWrites = true;
    // With no write in flight the queue is empty, so there is nothing to wait for; otherwise
    // writeNext() closes once the queue has drained.
    if (!m_writing) shut();
}

void Session::writeNext() {
    // One write at a time: overlapping async_write calls on a socket could mix the bytes of two
    // replies.
    if (m_writing || !m_open) return;
    if (m_out.empty()) {
        if (m_closeAfterWrites) shut();
        return;
    }
    m_writing = true;
    auto self = shared_from_this();
    asio::async_write(m_socket, asio::buffer(m_out.front()),
                      [this, self](asio::error_code error, size_t) {
                          m_writing = false;
                          if (error || !m_open) {
                              m_out.clear();  // no longer in flight
                              return shut();
                          }
                          // Bytes count against the limit until their write completes, so the size
                          // is taken off before the string is popped.
                          m_queuedBytes -= m_out.front().size();
                          m_out.pop_front();
                          writeNext();
                      });
}

void Session::shut(const char* reason) {
    if (!m_open) return;
    // Cleared before the close handler runs, so a send() or shut() made from there returns at
    // once.
    m_open = false;
    if (reason) logWarning("connection closed: %s", reason);
    // The front reply stays while its write is in flight: the write still reads it, and its
    // handler drops the queue.
    if (!m_writing) m_out.clear();
    m_idleTimer.cancel();
    asio::error_code ignored;
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_socket.close(ignored);
    if (m_onClose) m_onClose(*this);
}

}  // namespace tzserver
