// The reference server over real loopback connections, for tests: the server's loop on a
// thread of its own, clients as plain blocking sockets speaking the wire format whose reads
// give up after five seconds.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/PacketCodec.h"
#include "tools/tzserver/Server.h"

namespace testing_support {

using TzEngine::PacketCodec;
using tzserver::compactJson;

// One decoded reply. An `error` of 0 marks success, which is how envelope() and errorCode() tell
// replies apart.
struct Reply {
    int32_t id = 0;
    int32_t error = 0;
    Json::Value body;
};

// One blocking connection. The io_context is never run, because every call on the socket is
// synchronous.
class WireClient {
public:
    explicit WireClient(uint16_t port) : m_socket(m_io) {
        // Throws when the connection fails. It also opens the socket, so options can only be set
        // after it.
        m_socket.connect({asio::ip::make_address("127.0.0.1"), port});
        timeval timeout{5, 0};  // a read that waits longer fails the test
        ::setsockopt(m_socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }

    // One request frame's bytes.
    static std::string frame(int32_t id, const Json::Value& args) {
        // The length field counts the four id bytes and the text but not itself: a text of 7 bytes
        // gives a length of 11 and a packet of 15.
        const std::string text = compactJson(args) + "\n\n";
        std::string packet(8, '\0');
        PacketCodec::writeBigEndian32(static_cast<uint32_t>(4 + text.size()),
                                      reinterpret_cast<uint8_t*>(&packet[0]));
        PacketCodec::writeBigEndian32(static_cast<uint32_t>(id),
                                      reinterpret_cast<uint8_t*>(&packet[4]));
        return packet + text;
    }

    void send(int32_t id, const Json::Value& args) {
        asio::write(m_socket, asio::buffer(frame(id, args)));
    }
    // Raw bytes; false when the server has closed the connection.
    bool sendBytes(const std::string& bytes) {
        asio::error_code error;
        // Unlike send(), this reports a failure instead of throwing. Success only means the local
        // socket took the bytes, not that the server read them.
        asio::write(m_socket, asio::buffer(bytes), error);
        return !error;
    }
    // True when the server closes the connection before sending anything more.
    bool closedByServer() {
        uint8_t byte;
        asio::error_code error;
        // A byte that does arrive is consumed and gives false, so a later waitFor() would start in
        // the middle of a frame. Drain the replies first.
        m_socket.read_some(asio::buffer(&byte, 1), error);
        return error == asio::error::eof || error == asio::error::connection_reset;
    }
    asio::ip::tcp::socket& socket() { return m_socket; }

    // Reads replies until one satisfies `wanted`; false after a read times out.
    bool waitFor(const std::function<bool(const Reply&)>& wanted, Reply& out) {
        for (;;) {
            uint8_t head[12];
            asio::error_code error;
            asio::read(m_socket, asio::buffer(head), error);
            // A closed connection ends the wait with false too, so callers tell it apart with
            // closedByServer().
            if (error) return false;
            // The length counts the id and error already read with the head, so a length of 20
            // leaves a body of 12 bytes.
            std::string body(PacketCodec::readBigEndian32(head) - 8, '\0');
            asio::read(m_socket, asio::buffer(&body[0], body.size()), error);
            if (error) return false;
            Reply reply;
            reply.id = static_cast<int32_t>(PacketCodec::readBigEndian32(head + 4));
            reply.error = static_cast<int32_t>(PacketCodec::readBigEndian32(head + 8));
            Json::CharReaderBuilder builder;
            std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
            reader->parse(body.data(), body.data() + body.size(), &reply.body, nullptr);
            // Replies that don't match are dropped, so wait for them in the order they arrive.
            if (wanted(reply)) {
                out = reply;
                return true;
            }
        }
    }

    // Skips error replies. If none matches, the test is marked failed but goes on with whatever
    // null body is returned.
    Json::Value envelope(const std::string& srId) {
        Reply reply;
        EXPECT_TRUE(
            waitFor([&](const Reply& r) { return r.body["srId"] == srId && !r.error; }, reply))
            << "no " << srId;
        return reply.body;
    }

    int32_t errorCode() {
        Reply reply;
        EXPECT_TRUE(waitFor([](const Reply& r) { return r.error != 0; }, reply)) << "no error";
        return reply.error;
    }

    // Starting from an array makes an empty list `[]` rather than null.
    static Json::Value args(std::initializer_list<Json::Value> values) {
        Json::Value array = Json::arrayValue;
        for (const Json::Value& value : values) array.append(value);
        return array;
    }

    void close() { m_socket.close(); }

private:
    // Declared before the socket that is built on it, so it is destroyed after it.
    asio::io_context m_io;
    asio::ip::tcp::socket m_socket;
};

class LoopbackServerTest : public ::testing::Test {
protected:
    void startServer(const tzserver::LobbySettings& settings, tzserver::MessageMap map,
                     const tzserver::ServerLimits& limits = tzserver::ServerLimits()) {
        m_server = std::make_unique<tzserver::Server>(m_io, settings, std::move(map), limits);
        // Port 0 lets the system choose, and `port` is filled in before the loop's thread starts,
        // so clients may connect once this returns.
        ASSERT_TRUE(m_server->listen("127.0.0.1", 0, port));
        m_thread = std::thread([this] { m_io.run(); });
    }
    void TearDown() override {
        m_io.stop();
        // The loop must have ended before the server it works on is destroyed. No thread exists if
        // startServer() failed or was not called.
        if (m_thread.joinable()) m_thread.join();
        m_server.reset();
    }

    uint16_t port = 0;

private:
    asio::io_context m_io;
    std::unique_ptr<tzserver::Server> m_server;
    std::thread m_thread;
};

}  // namespace testing_support
