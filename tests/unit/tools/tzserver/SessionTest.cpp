// The server's connections under clients that misbehave: hostile frames while a reply is
// being written, silence, readers that never read, more connections than it serves.
#include "tools/tzserver/Server.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "tests/unit/tools/tzserver/WireClient.h"

namespace tzserver {
namespace {

using testing_support::Reply;
using testing_support::WireClient;

constexpr int32_t kEcho = 2001;

class SessionTest : public testing_support::LoopbackServerTest {
protected:
    void start(const ServerLimits& limits) {
        MessageMap map;
        map.names = {{kEcho, "test.echo"}, {2002, "loginServiceImpl.heartBeat"}};
        startServer(LobbySettings{}, map, limits);
    }

    // The server still answers a well-behaved client.
    void expectServing() {
        WireClient client(port);
        client.send(kEcho, WireClient::args({"still here"}));
        Reply reply;
        ASSERT_TRUE(client.waitFor([](const Reply& r) { return r.id == kEcho; }, reply));
        EXPECT_EQ(reply.body["args"][0], "still here");
    }
};

// A request whose reply goes out at once, then a length no client of ours sends, in one
// segment: the server closes the connection while the reply's write is in flight.
TEST_F(SessionTest, HostileFrameWhileAReplyIsWrittenClosesThatConnectionOnly) {
    start(ServerLimits{});
    const std::string hostile =
        WireClient::frame(kEcho, WireClient::args({"x"})) + "\xff\xff\xff\xff";
    for (int round = 0; round < 200; ++round) {
        WireClient client(port);
        ASSERT_TRUE(client.sendBytes(hostile));
        Reply reply;
        while (client.waitFor([](const Reply&) { return true; }, reply)) {
        }
        EXPECT_TRUE(client.closedByServer()) << "round " << round;
    }
    expectServing();
}

TEST_F(SessionTest, SilentConnectionIsClosedAndOneThatTalksIsKept) {
    ServerLimits limits;
    limits.session.idleMilliseconds = 500;  // room for a loaded machine's scheduling gaps
    start(limits);
    WireClient silent(port), talking(port);
    for (int i = 0; i < 24; ++i) {  // 1,200 ms of heartbeats, over twice the limit
        talking.send(2002, WireClient::args({}));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(silent.closedByServer());
    talking.send(kEcho, WireClient::args({"alive"}));
    Reply reply;
    EXPECT_TRUE(talking.waitFor([](const Reply& r) { return r.id == kEcho; }, reply));
}

TEST_F(SessionTest, ReaderThatNeverReadsIsDroppedNotBuffered) {
    ServerLimits limits;
    limits.session.maxQueuedBytes = 64 * 1024;
    start(limits);
    WireClient slow(port);
    const int small = 4096;
    ::setsockopt(slow.socket().native_handle(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    // Echoes of 32 MiB, far more than the socket buffers between the two hold.
    const std::string request =
        WireClient::frame(kEcho, WireClient::args({std::string(8192, 'a')}));
    bool accepted = true;
    for (int i = 0; i < 4096 && accepted; ++i) accepted = slow.sendBytes(request);
    int replies = 0;
    Reply reply;
    while (slow.waitFor([](const Reply&) { return true; }, reply)) ++replies;
    EXPECT_LT(replies, 4096);
    expectServing();
}

TEST_F(SessionTest, ConnectionsBeyondTheCapAreClosedAtOnce) {
    ServerLimits limits;
    limits.maxConnections = 2;
    start(limits);
    auto first = std::make_unique<WireClient>(port);
    WireClient second(port), third(port);
    EXPECT_TRUE(third.closedByServer());
    first.reset();
    // The freed place is taken once the server has seen the first one go.
    for (int attempt = 0; attempt < 100; ++attempt) {
        WireClient next(port);
        next.sendBytes(WireClient::frame(kEcho, WireClient::args({})));
        Reply reply;
        if (next.waitFor([](const Reply& r) { return r.id == kEcho; }, reply)) return;
    }
    ADD_FAILURE() << "the place of a closed connection was never given again";
}

}  // namespace
}  // namespace tzserver
