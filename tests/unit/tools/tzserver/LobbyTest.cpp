// The lobby over real loopback connections: the server's loop on a thread of its own,
// clients as plain blocking sockets speaking the wire format.
#include "tools/tzserver/Server.h"

#include <gtest/gtest.h>

#include "tests/unit/tools/tzserver/WireClient.h"

namespace tzserver {
namespace {

using testing_support::Reply;

// These numbers go out on the wire, and start() maps the same ones to service names. A number
// changed here needs no edit there, but 1004, 1102 and 1103 are written out in the map.
enum : int32_t { kMove = 1001, kLogin = 1002, kReady = 1003, kEnter = 1101, kCreate = 1104 };

class Client : public testing_support::WireClient {
public:
    using WireClient::WireClient;

    // Waits for the reply, so the connection is logged in before the test sends anything else.
    void login(const std::string& name) {
        send(kLogin, args({name, "x"}));
        envelope("loginServiceImpl.login");
    }
};

class LobbyTest : public testing_support::LoopbackServerTest {
protected:
    void start(LobbySettings settings) {
        MessageMap map;
        map.names = {{kMove, "PKService.move"},     {kLogin, "loginServiceImpl.login"},
                     {kReady, "PKService.ready"},   {1004, "PKService.giveUp"},
                     {kEnter, "roomService.enter"}, {1102, "roomService.leave"},
                     {1103, "roomService.list"},    {kCreate, "roomService.create"}};
        startServer(settings, map);
    }
};

// Ann creates the room and holds seat 1; Bob's entry fills seat 2 and starts the match for both.
// Cat then finds no seat and gets error 105.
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
    // Either seat may be drawn to begin, so the clients are sorted by turn, not by name.
    Client& first = start["first"] == 1 ? ann : bob;
    Client& second = start["first"] == 1 ? bob : ann;
    second.send(kMove, Client::args({"open", 1}));
    // Moving out of turn gives the same code as moving before both are ready.
    EXPECT_EQ(second.errorCode(), 201);
    first.send(kMove, Client::args({"open", 1}));
    const Json::Value seen = first.envelope("PKService.result");
    // Both seats must receive the same game string for one move.
    EXPECT_EQ(second.envelope("PKService.result")["obj"], seen["obj"]);
    EXPECT_EQ(seen["obj"].asString().rfind("a|1:", 0), 0u) << seen["obj"];
    // One move uses up the turn, so a second in a row is refused.
    first.send(kMove, Client::args({"open", 2}));
    EXPECT_EQ(first.errorCode(), 201);

    // A dropped connection counts as giving up: seat 1 wins, and the result opens with its win and
    // seat 2's loss.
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
    // Bob's connection is closed and Cat never got in, so Ann was the last one in the room. Only
    // the server's four own rooms remain.
    EXPECT_EQ(rooms.size(), 4u);
    for (const Json::Value& listed : rooms) EXPECT_NE(listed["name"], "duel");
}

// Ann never sends a move. After 50 ms the server plays one for seat 1 and marks it as a timeout,
// while the bot on seat 2 moves without delay.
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
    // If the bot begins, its move arrives first and must be read off, or it would be taken for
    // Ann's late one.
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
    // The last argument is the number of seats, and bots fill them all.
    ann.send(kCreate, Client::args({"four", "watch", 3, 4}));
    const Json::Value start = ann.envelope("PKService.start");
    ASSERT_EQ(start["players"].size(), 4u);
    EXPECT_EQ(start["players"][3]["name"], "Bot 4");
    int seat = start["first"].asInt();
    for (int n = 0; n < 4; ++n) {
        // Each "auto" advances the match by one move, so one result is read per message.
        ann.send(kMove, Client::args({"auto"}));
        const Json::Value result = ann.envelope("PKService.result");
        EXPECT_EQ(result["seat"], seat);
        EXPECT_EQ(result["seats"].size(), 4u);
        // Seats wrap round: 3 gives 4, and 4 gives 4 % 4 + 1 = 1.
        seat = seat % 4 + 1;  // nobody is out this early
    }
}

}  // namespace
}  // namespace tzserver
