// One client connection of the reference server: reads request frames, queues replies and
// writes them in order. Lives as long as a read or write is pending on it.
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

class Session : public std::enable_shared_from_this<Session> {
public:
    // Called for each request frame: message id and the parsed argument array (null when
    // the text does not parse).
    using RequestHandler = std::function<void(Session&, int32_t msgId, const Json::Value& args)>;
    using CloseHandler = std::function<void(Session&)>;

    Session(asio::ip::tcp::socket socket, RequestHandler onRequest, CloseHandler onClose);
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
    void shut();

    asio::ip::tcp::socket m_socket;
    RequestHandler m_onRequest;
    CloseHandler m_onClose;
    TzEngine::PacketDecoder m_decoder;
    std::unique_ptr<Json::CharReader> m_reader;
    uint8_t m_buffer[4096];
    std::deque<std::string> m_out;
    bool m_writing = false;
    bool m_closeAfterWrites = false;
    bool m_open = true;
};

std::string compactJson(const Json::Value& value);
// The start of a text envelope: {"srId": srId, "statusCode": 0}.
Json::Value envelopeOf(const std::string& srId);

}  // namespace tzserver
