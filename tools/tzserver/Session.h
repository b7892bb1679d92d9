// One client connection of the reference server: reads request frames, queues replies and
// writes them in order. Lives as long as a read, a write or its idle timer is pending on it.
#pragma once

#ifndef ASIO_STANDALONE
#define ASIO_STANDALONE
#endif

#include <asio.hpp>
#include <json/json.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/PacketCodec.h"

namespace tzserver {

struct SessionLimits {
    // No byte received for this long closes the connection (0: never). A client sends a
    // heartbeat after 30 s without a packet, so three of them missed is a dead peer.
    int idleMilliseconds = 90000;
    // Replies queued but not yet taken by the peer; a slower reader is dropped.
    size_t maxQueuedBytes = 1 << 20;
};

class Session : public std::enable_shared_from_this<Session> {
public:
    // Called for each request frame: message id and the parsed argument array (null when
    // the text does not parse).
    using RequestHandler = std::function<void(Session&, int32_t msgId, const Json::Value& args)>;
    using CloseHandler = std::function<void(Session&)>;

    Session(asio::ip::tcp::socket socket, const SessionLimits& limits, RequestHandler onRequest,
            CloseHandler onClose);
    void start();

    // A reply under msgId with the error code and the body as it is.
    void send(int32_t msgId, int32_t errorCode, const std::string& body);
    // A text envelope (message id 0, error code 0) with "date" set to the server clock.
    void sendEnvelope(Json::Value envelope);
    // Closes once everything queued has gone out.
    void closeAfterWrites();
    bool isOpen() const { return m_open; }

    // Per-connection state of the server's commands.
    int heartbeats = 0;
    int requests = 0;
    std::string userName;  // empty until logged in
    int roomId = 0;        // 0: in no room
    int seat = 0;
    std::map<int, int> scenarioBoard;  // the test scenarios' fixed board
    int scenarioTurn = 1;

private:
    void readMore();
    void writeNext();
    void armIdleTimer();
    void shut(const char* reason = nullptr);

    asio::ip::tcp::socket m_socket;
    SessionLimits m_limits;
    asio::steady_timer m_idleTimer;
    RequestHandler m_onRequest;
    CloseHandler m_onClose;
    TzEngine::PacketDecoder m_decoder;
    std::unique_ptr<Json::CharReader> m_reader;
    uint8_t m_buffer[4096];
    std::deque<std::string> m_out;  // the front is being written while m_writing
    size_t m_queuedBytes = 0;
    bool m_writing = false;
    bool m_closeAfterWrites = false;
    bool m_open = true;
};

std::string compactJson(const Json::Value& value);
// The start of a text envelope: {"srId": srId, "statusCode": 0}.
Json::Value envelopeOf(const std::string& srId);

}  // namespace tzserver
