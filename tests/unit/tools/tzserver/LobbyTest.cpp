// The lobby over real loopback connections: the server's loop on a thread of its own,
// clients as plain blocking sockets speaking the wire format.
#include "tools/tzserver/Server.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <functional>
#include <memory>
#include <thread>

#include "core/PacketCodec.h"

namespace tzserver {
namespace {

using TzEngine::PacketCodec;

enum : int32_t { kMove = 1001, kLogin = 1002, kReady = 1003, kEnter = 1101, kCreate = 1104 };

struct Reply {
    int32_t id = 0;
    int32_t error = 0;
    Json::Value body;
};

class Client {
public:
    explicit Client(uint16_t port) : m_socket(m_io) {
        m_socket.connect({asio::ip::make_address("127.0.0.1"), port});
        timeval timeout{5, 0};  // a read that waits longer fails the test
        ::setsockopt(m_socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }

    void send(int32_t id, const Json::Value& args) {
        const std::string text = compactJson(args) + "\n\n";
        std::string packet(8, '\0');
        PacketCodec::writeBigEndian32(static_cast<uint32_t>(4 + text.size()),
                                      reinterpret_cast<uint8_t*>(&packet[0]));
        PacketCodec::writeBigEndian32(static_cast<uint32_t>(id),
                                      reinterpret_cast<uint8_t*>(&packet[4]));
        asio::write(m_socket, asio::buffer(packet + text));
    }

    // Reads replies until one satisfies `wanted`; false after a read times out.
    bool waitFor(const std::function<bool(const Reply&)>& wanted, Reply& out) {
        for (;;) {
            uint8_t head[12];
            asio::error_code error;
            asio::read(m_socket, asio::buffer(head), error);
            if (error) return false;
            std::string body(PacketCodec::readBigEndian32(head) - 8, '\0');
            asio::read(m_socket, asio::buffer(&body[0], body.size()), error);
            if (error) return false;
            Reply reply;
            reply.id = static_cast<int32_t>(PacketCodec::readBigEndian32(head + 4));
            reply.error = static_cast<int32_t>(PacketCodec::readBigEndian32(head + 8));
            Json::CharReaderBuilder builder;
            std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
            reader->parse(body.data(), body.data() + body.size(), &reply.body, nullptr);
            if (wanted(reply)) {
                out = reply;
                return true;
            }
        }
    }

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

    void login(const std::string& name) {
        send(kLogin, args({name, "x"}));
        envelope("loginServiceImpl.login");
    }

    static Json::Value args(std::initializer_list<Json::Value> values) {
        Json::Value array = Json::arrayValue;
        for (const Json::Value& value : values) array.append(value);
        return array;
    }

    void close() { m_socket.close(); }

private:
    asio::io_context m_io;
    asio::ip::tcp::socket m_socket;
};

class LobbyTest : public ::testing::Test {
protected:
    void start(LobbySettings settings) {
        MessageMap map;
        map.names = {{kMove, "PKService.move"},     {kLogin, "loginServiceImpl.login"},
                     {kReady, "PKService.ready"},   {1004, "PKService.giveUp"},
                     {kEnter, "roomService.enter"}, {1102, "roomService.leave"},
                     {1103, "roomService.list"},    {kCreate, "roomService.create"}};
        m_server = std::make_unique<Server>(m_io, settings, map);
        ASSERT_TRUE(m_server->listen("127.0.0.1", 0, port));
        m_thread = std::thread([this] { m_io.run(); });
    }
    void TearDown() override {
        m_io.stop();
        if (m_thread.joinable()) m_thread.join();
        m_server.reset();
    }

    uint16_t port = 0;

private:
    asio::io_context m_io;
    std::unique_ptr<Server> m_server;
    std::thread m_thread;
};

TEST_F(LobbyTest, TwoPeopleInAWaitingRoomPlayEachOtherAndLeavingGivesUp) {
    start(LobbySettings{});
    Client ann(port), bob(port), cat(port);
    ann.login("ann");
    bob.login("bob");
    cat.login("cat");
    ann.send(kCreate, Client::args({"duel", "wait", 5}));
    const int room = ann.envelope("roomService.create")["room"]["id"].asInt();
    bob.send(kEnter, Client::args({room, "bot"}));  // a room with people in it takes people
    EXPECT_EQ(bob.envelope("roomService.enter")["seat"], 2);
    const Json::Value start = ann.envelope("PKService.start");
    EXPECT_EQ(start["seat"], 1);
    EXPECT_EQ(start["players"][1]["name"], "bob");
    EXPECT_EQ(bob.envelope("PKService.start")["seat"], 2);
    cat.send(kEnter, Client::args({room}));
    EXPECT_EQ(cat.errorCode(), 105);

    ann.send(kMove, Client::args({"open", 1}));
    EXPECT_EQ(ann.errorCode(), 201);  // nobody is ready yet
    ann.send(kReady, Json::arrayValue);
    bob.send(kReady, Json::arrayValue);
    Client& first = start["first"] == 1 ? ann : bob;
    Client& second = start["first"] == 1 ? bob : ann;
    second.send(kMove, Client::args({"open", 1}));
    EXPECT_EQ(second.errorCode(), 201);
    first.send(kMove, Client::args({"open", 1}));
    const Json::Value seen = first.envelope("PKService.result");
    EXPECT_EQ(second.envelope("PKService.result")["obj"], seen["obj"]);
    EXPECT_EQ(seen["obj"].asString().rfind("a|1:", 0), 0u) << seen["obj"];
    first.send(kMove, Client::args({"open", 2}));
    EXPECT_EQ(first.errorCode(), 201);

    bob.close();
    const Json::Value end = ann.envelope("PKService.result");
    EXPECT_EQ(end["over"], true);
    EXPECT_EQ(end["winner"], 1);
    EXPECT_EQ(end["obj"].asString().rfind("result:1@2,", 0), 0u) << end["obj"];

    // A room made by a player goes with its last person; the server's own rooms stay.
    ann.send(1102, Json::arrayValue);
    ann.envelope("roomService.leave");
    ann.send(1103, Json::arrayValue);
    const Json::Value rooms = ann.envelope("roomService.list")["rooms"];
    EXPECT_EQ(rooms.size(), 4u);
    for (const Json::Value& listed : rooms) EXPECT_NE(listed["name"], "duel");
}

TEST_F(LobbyTest, APersonOutOfTimeGetsTheBotsMove) {
    LobbySettings settings;
    settings.moveMilliseconds = 50;
    settings.botMilliseconds = 0;
    start(settings);
    Client ann(port);
    ann.login("ann");
    ann.send(kCreate, Client::args({"slow", "bot", 9}));
    const Json::Value start = ann.envelope("PKService.start");
    ann.send(kReady, Json::arrayValue);
    if (start["first"] != 1) {
        EXPECT_EQ(ann.envelope("PKService.result")["seat"], 2);
    }
    const Json::Value late = ann.envelope("PKService.result");
    EXPECT_EQ(late["seat"], 1);
    EXPECT_EQ(late["timeout"], true);
    EXPECT_EQ(ann.envelope("PKService.result")["seat"], 2);  // and the bot answers
}

TEST_F(LobbyTest, AWatchRoomOfFourSeatsGoesRoundTheSeats) {
    start(LobbySettings{});
    Client ann(port);
    ann.login("ann");
    ann.send(kCreate, Client::args({"four", "watch", 3, 4}));
    const Json::Value start = ann.envelope("PKService.start");
    ASSERT_EQ(start["players"].size(), 4u);
    EXPECT_EQ(start["players"][3]["name"], "Bot 4");
    int seat = start["first"].asInt();
    for (int n = 0; n < 4; ++n) {
        ann.send(kMove, Client::args({"auto"}));
        const Json::Value result = ann.envelope("PKService.result");
        EXPECT_EQ(result["seat"], seat);
        EXPECT_EQ(result["seats"].size(), 4u);
        seat = seat % 4 + 1;  // nobody is out this early
    }
}

}  // namespace
}  // namespace tzserver
