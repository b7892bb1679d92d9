/*
 * Drives the message dispatcher end to end: a loopback server writes a framed packet, the
 * connection signals a wake-up, the test waits for it and then steps one Director frame, in which
 * the packet reaches a Lua function or a native method. Outgoing requests are checked the other
 * way round, by reading them off the server's socket. The dispatcher, the connection, the message
 * center and the indicator are singletons, so the fixture purges them around each test. Time comes
 * from a manual clock, which lets the thirty-second heartbeat be tested without waiting.
 */
#include "net/BusinessMsg.h"

#include <cmath>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "ui/Game/src/TzActivityIndicator.h"
#include "core/TzDataTransThread.h"
#include "core/TzMessageCenter.h"
#include "core/TzPath.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Director.h"
#include "net/DataReader.h"
#include "net/DataWriter.h"
#include "net/NetException.h"
#include "core/PacketCodec.h"
#include "tests/support/LoopbackServer.h"
#include "tests/unit/core/TempFolder.h"
#include "tests/unit/script/ScriptFixture.h"
#include "tests/support/CapturedLog.h"

namespace {

using Bytes = std::vector<uint8_t>;
using tz_net_test::LoopbackServer;
using TzEngine::BusinessMsg;
using TzEngine::DataReader;
using TzEngine::DataWriter;

const char* const kMap =
    "loginServiceImpl.heartBeat:1000\n"
    "testService.echo:2001\n"
    "\n"
    "noColonHere\n"
    "testService.echo:2999\n"
    "testService.other:2002\n";

// One frame as the server sends it: L, message id, error code, body.
Bytes serverPacket(int32_t id, int32_t errorCode, const std::string& body) {
    // The eight header bytes hold the id at offset 0 and the error code at offset 4, both
    // big-endian. Id 2001 (0x7D1) becomes 00 00 07 D1, and with the body "{}" the payload is 10
    // bytes. The casts keep the bits of a negative code, so -1 travels as FF FF FF FF.
    Bytes payload(8);
    TzEngine::PacketCodec::writeBigEndian32(static_cast<uint32_t>(id), payload.data());
    TzEngine::PacketCodec::writeBigEndian32(static_cast<uint32_t>(errorCode), payload.data() + 4);
    payload.insert(payload.end(), body.begin(), body.end());
    return LoopbackServer::frame(payload);
}

// A handler that records each call of a native route.
class NativeTarget : public engine::Ref {
public:
    void onMessage(DataReader* reader) {
        ++calls;
        lastA = reader->getGroupInt("", "a");
    }
    int calls = 0;
    // Starts at a value the reader does not return for a missing integer, which is 0, so "never
    // called" and "called without the member" stay distinguishable.
    int lastA = -1;
};

// The dispatcher over a data folder holding data/remote.txt, a script engine whose global
// functions append their names to `trace`, and a loopback server the dispatcher connects to.
class BusinessMsgTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        ASSERT_TRUE(
            scripts->executeString("trace = ''\n"
                                   "function note(name) trace = trace .. name .. ';' end\n"
                                   "function onEcho() note('onEcho') end\n"
                                   "function onOther() note('onOther') end\n"
                                   "function gErrorCodeRecall() note('gErrorCodeRecall') end\n"
                                   "function gDisConnect() note('gDisConnect') end\n"));
        // The map file and the data path must be in place before the dispatcher is created further
        // down, because the tests find its map filled without calling loadMsgMap themselves.
        data.write("data/remote.txt", kMap);
        TzEngine::TzPath::setDataPath(data.path().c_str());
        engine::Director::shared().reset();
        // With the manual clock, time moves only by what the tests pass to step(), so half a
        // minute of heartbeat time takes no real waiting.
        engine::Director::shared().useManualClock(true);
        TzEngine::TzActivityIndicator::purgeSingleton();
        // Counting the wake-ups, rather than only signalling them, means that one arriving before
        // the test starts to wait is not lost.
        TzEngine::TzDataTransThread::setWakeUp([this] {
            std::lock_guard<std::mutex> lock(mutex);
            ++posts;
            posted.notify_all();
        });
        // Earlier tests (the game scene) may have left these over another data folder and
        // another connection thread.
        BusinessMsg::purgeSingleton();
        TzEngine::NetException::purgeSingleton();
        dispatcher = BusinessMsg::getSingleton();
    }
    // Undoes SetUp, starting with the objects that use the connection and then the connection
    // itself. The wake-up captures this fixture, so it must be replaced before the fixture is
    // destroyed. The main queue is drained after that, so that nothing queued here is left for a
    // later test.
    void TearDown() override {
        BusinessMsg::purgeSingleton();
        TzEngine::NetException::purgeSingleton();
        TzEngine::TzDataTransThread::purgeSingleton();
        TzEngine::TzDataTransThread::setWakeUp({});
        engine::MainQueue::shared().drain();
        TzEngine::TzMessageCenter::purgeSingleton();
        TzEngine::TzActivityIndicator::purgeSingleton();
        engine::Director::shared().reset();
        engine::Director::shared().useManualClock(false);
        TzEngine::TzPath::purgeSingleton();
        ScriptFixture::TearDown();
    }

    // The assertions leave only this helper when they fail, not the calling test, which runs on
    // with the failure recorded. Tests may call it again after a connection has ended.
    void connect() {
        ASSERT_TRUE(server.listening());
        dispatcher->connect("127.0.0.1", server.port());
        ASSERT_TRUE(server.accept());
    }
    // Sends one packet and runs the frame that delivers it.
    void deliver(int32_t id, int32_t errorCode, const std::string& body) {
        // The count is taken before the write. Read afterwards, it could already include this
        // packet's wake-up, and the wait for one more would time out. The zero-length step
        // delivers the packet without moving the clock.
        const int before = postCount();
        ASSERT_TRUE(server.write(serverPacket(id, errorCode, body)));
        ASSERT_TRUE(waitForPosts(before + 1));
        step(0);
    }
    int postCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return posts;
    }
    // Returns false after five real seconds. It tests for "at least", so extra wake-ups do not
    // make it miss its count.
    bool waitForPosts(int count) {
        std::unique_lock<std::mutex> lock(mutex);
        return posted.wait_for(lock, std::chrono::seconds(5), [&] { return posts >= count; });
    }
    void step(double seconds) { engine::Director::shared().stepFrame(seconds); }
    // Steps n frames of one second instead of one long frame, so scheduled callbacks get their
    // turn within the span.
    void stepSeconds(int n) {
        for (int i = 0; i < n; ++i) step(1.0);
    }
    // The message id of the next request the server reads.
    int32_t nextRequestId() {
        // Reads exactly one packet: a four-byte length that does not count itself, then that many
        // bytes, of which the first four are the id. Taking the whole packet leaves the stream at
        // the start of the next one. Returns -1 when a read fails or the packet is too short for
        // an id.
        Bytes head;
        if (!server.read(4, head)) return -1;
        const uint32_t length = TzEngine::PacketCodec::readBigEndian32(head.data());
        Bytes rest;
        if (!server.read(length, rest) || rest.size() < 4) return -1;
        return static_cast<int32_t>(TzEngine::PacketCodec::readBigEndian32(rest.data()));
    }
    std::string trace() {
        lua_getglobal(scripts->getLuaState(), "trace");
        // Copied into a std::string before the stack is cleared, since Lua guarantees the pointer
        // only while the value is on the stack.
        std::string text = lua_tostring(scripts->getLuaState(), -1);
        lua_settop(scripts->getLuaState(), 0);
        return text;
    }
    TempFolder data;
    LoopbackServer server;
    // Not owned. A test that purges the singleton must fetch it again before using this pointer.
    BusinessMsg* dispatcher = nullptr;
    testing_support::CapturedLog log;
    // Guards posts, which the wake-up callback raises and the test thread reads.
    std::mutex mutex;
    std::condition_variable posted;
    int posts = 0;
};

TEST_F(BusinessMsgTest, MessageMapKeepsEveryLineInFileOrder) {
    const auto& map = dispatcher->getMsgMap();
    ASSERT_EQ(map.size(), 6u);
    EXPECT_EQ(map[2].msgId, 0) << "a blank line adds an empty entry";
    EXPECT_TRUE(map[2].cmdName.isEmpty());
    EXPECT_EQ(map[3].cmdName, "noColonHere");
    EXPECT_EQ(map[3].msgId, 0);

    ASSERT_NE(dispatcher->getHeadInfoByName("testService.echo"), nullptr);
    EXPECT_EQ(dispatcher->getHeadInfoByName("testService.echo")->msgId, 2001) << "first wins";
    // The second echo line is hidden from lookups by name but can still be found by its own id.
    EXPECT_EQ(dispatcher->getHeadInfoById(2999)->cmdName, "testService.echo");
    EXPECT_EQ(dispatcher->getHeadInfoById(4242), nullptr);
    // Comparing addresses shows that the lookup returns the map's own entry and not a copy.
    EXPECT_EQ(dispatcher->getHeadInfoById(0), &map[2]) << "first of the two id-0 entries";
    EXPECT_EQ(dispatcher->getHeadInfoByName(nullptr), nullptr);

    // The writer resolves through the map while the dispatcher lives.
    EXPECT_EQ(DataWriter("testService.other").getMsgID(), 2002);
    EXPECT_EQ(DataWriter("not.mapped").getMsgID(), 0);

    // A map that no longer resolves keeps the current one; a changed file replaces it.
    std::filesystem::remove(data / "data/remote.txt");
    dispatcher->loadMsgMap();
    EXPECT_EQ(dispatcher->getMsgMap().size(), 6u);
    // The last line has no newline and still counts. Ids 1 and 1 collide here, so the lookup by id
    // is checked for duplicates as the lookup by name was above.
    data.write("data/remote.txt", "a:1\nb:2\nc:1");
    dispatcher->loadMsgMap();
    ASSERT_EQ(dispatcher->getMsgMap().size(), 3u);
    EXPECT_EQ(dispatcher->getHeadInfoByName("b")->msgId, 2);
    EXPECT_EQ(dispatcher->getHeadInfoById(1)->cmdName, "a") << "first wins";
    EXPECT_EQ(dispatcher->getHeadInfoById(2001), nullptr) << "the old map's ids are gone";

    BusinessMsg::purgeSingleton();
    EXPECT_EQ(DataWriter("a").getMsgID(), 0) << "the purge takes the resolver away";
    EXPECT_EQ(TzEngine::TzMessageCenter::getSingleton()->getDelegate(), nullptr);
    dispatcher = BusinessMsg::getSingleton();
    EXPECT_EQ(TzEngine::TzMessageCenter::getSingleton()->getDelegate(), dispatcher);
}

TEST_F(BusinessMsgTest, CommandTableReplacesAndRemovesEntries) {
    NativeTarget target;
    dispatcher->luaRCMD("testService.echo", "first");
    // Registering a command again overwrites it, so the last one wins, unlike the message map,
    // where the first does.
    dispatcher->luaRCMD("testService.echo", "onEcho");
    // A null command or a null function name registers nothing.
    dispatcher->luaRCMD(nullptr, "x");
    dispatcher->luaRCMD("y", nullptr);
    ASSERT_NE(dispatcher->getCmdInfo("testService.echo"), nullptr);
    EXPECT_EQ(dispatcher->getCmdInfo("testService.echo")->funcName, "onEcho");
    EXPECT_EQ(dispatcher->getCmdInfo("y"), nullptr);

    dispatcher->registStrCommand("testService.echo", &target,
                                 datareader_selector(NativeTarget::onMessage));
    const TzEngine::stCmdInfo* info = dispatcher->getCmdInfo("testService.echo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->target, &target);
    EXPECT_TRUE(info->funcName.isEmpty()) << "the native route replaces the script one";

    dispatcher->unregistStrCommand("testService.echo");
    // Removing an unknown or null command has no result to check; the calls only have to return
    // without harm.
    dispatcher->unregistStrCommand("never.registered");
    dispatcher->unregistStrCommand(nullptr);
    EXPECT_EQ(dispatcher->getCmdInfo("testService.echo"), nullptr);
}

TEST_F(BusinessMsgTest, PacketsReachScriptAndNativeHandlers) {
    connect();
    NativeTarget target;
    dispatcher->luaRCMD("testService.echo", "onEcho");
    dispatcher->registStrCommand("testService.other", &target,
                                 datareader_selector(NativeTarget::onMessage));
    EXPECT_EQ(dispatcher->getData(), nullptr);

    deliver(2001, 0, R"({"a":1})");
    EXPECT_EQ(trace(), "onEcho;");
    DataReader* first = dispatcher->getData();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getGroupInt("", "a"), 1);
    EXPECT_EQ(first->getMsgInfo().msgId, 2001);
    EXPECT_EQ(first->getMsgInfo().cmdName, "testService.echo");

    // A body that does not parse still dispatches when the error code is 0.
    first->retain();
    deliver(2001, 0, "not json");
    EXPECT_EQ(trace(), "onEcho;onEcho;");
    // The test still holds the first reader, so its address cannot have been reused and comparing
    // pointers is sound.
    EXPECT_NE(dispatcher->getData(), first);
    EXPECT_EQ(first->retainCount(), 1u) << "the replaced reader is released";
    first->release();

    deliver(2002, 0, R"({"a":5})");
    EXPECT_EQ(target.calls, 1);
    EXPECT_EQ(target.lastA, 5);
    EXPECT_EQ(trace(), "onEcho;onEcho;") << "native handlers do not touch the scripts";
    // Only the script route replaces the reader behind getData(), so it is still the one from the
    // previous 2001 packet.
    EXPECT_EQ(dispatcher->getData()->getMsgInfo().msgId, 2001) << "nor the kept reader";

    // A kept reader goes with the dispatcher.
    DataReader* kept = dispatcher->getData();
    kept->retain();
    BusinessMsg::purgeSingleton();
    EXPECT_EQ(kept->retainCount(), 1u);
    kept->release();
    dispatcher = BusinessMsg::getSingleton();
}

TEST_F(BusinessMsgTest, TextEnvelopeInPacketZeroRoutesBySrId) {
    connect();
    dispatcher->luaRCMD("testService.other", "onOther");
    // Id 0 is routed by the srId in the body, even though the message map itself holds two entries
    // with id 0.
    deliver(0, 0, R"({"srId":"testService.other","statusCode":0,"v":"x"})");
    EXPECT_EQ(trace(), "onOther;");
    ASSERT_NE(dispatcher->getData(), nullptr);
    EXPECT_STREQ(dispatcher->getData()->getGroupString("", "v"), "x");
    EXPECT_TRUE(dispatcher->getData()->isReturnMsg());

    deliver(0, 0, R"({"srId":"nobody.listens"})");
    EXPECT_TRUE(log.contains("ignore net message with command:nobody.listens"));
    EXPECT_EQ(trace(), "onOther;");
    EXPECT_FALSE(engine::Director::shared().getScheduler()->isScheduled(
        schedule_selector(BusinessMsg::onHeartbeat), dispatcher))
        << "text messages do not start the heartbeat";

    // A failed reply is not dispatched; the same text reaches the handler through the
    // text-message entry exactly as through packet 0.
    deliver(0, 0, R"({"srId":"testService.other","statusCode":3,"statusMessage":"no"})");
    EXPECT_EQ(trace(), "onOther;");
    const std::string text = R"({"srId":"testService.other"})";
    // The length covers only the 28 bytes of the JSON text. Reading on to the terminator would
    // take in "trailing" and break the parse.
    dispatcher->dealOldMsg((text + "trailing").c_str(), static_cast<int>(text.size()));
    EXPECT_EQ(trace(), "onOther;onOther;");
}

// The server's JSON library of old wrote and read comments and took 1e400 as infinity.
TEST_F(BusinessMsgTest, EnvelopesWithCommentsAndHugeNumbersReachTheirHandler) {
    connect();
    dispatcher->luaRCMD("testService.other", "onOther");
    // The newline after "// id" ends that comment; without it the rest of the text, with "v" and
    // the closing brace, would be part of the comment.
    deliver(0, 0, "/* reply */ {\"srId\" : \"testService.other\", // id\n \"v\": 1e400 }");
    EXPECT_EQ(trace(), "onOther;");
    ASSERT_NE(dispatcher->getData(), nullptr);
    EXPECT_EQ(dispatcher->getData()->getGroupDouble("", "v"), HUGE_VAL);
    deliver(0, 0, "{\"srId\":\"testService.other\",\"v\":-1e400} /* trailing */");
    EXPECT_EQ(trace(), "onOther;onOther;");
    EXPECT_EQ(dispatcher->getData()->getGroupDouble("", "v"), -HUGE_VAL);
}

TEST_F(BusinessMsgTest, ErrorCodesReachTheScriptsBeforeDispatch) {
    connect();
    dispatcher->luaRCMD("testService.echo", "onEcho");
    struct Case {
        int32_t errorCode;
        const char* body;
        const char* trace;
    };
    // A non-zero code calls gErrorCodeRecall first, and the handler follows only if the body
    // parses. "{broken" therefore stops after the recall, while "[1]" goes on, since any valid
    // JSON will do, not just an object.
    const Case cases[] = {
        {7, "{broken", "gErrorCodeRecall;"},
        {7, R"({"a":2})", "gErrorCodeRecall;onEcho;"},
        {-1, R"([1])", "gErrorCodeRecall;onEcho;"},
        {0, R"({"a":3})", "onEcho;"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(scripts->executeString("trace = ''"));
        deliver(2001, c.errorCode, c.body);
        EXPECT_EQ(trace(), c.trace) << c.errorCode << " " << c.body;
    }
    // The last case carried code 0, which did not overwrite the -1 from the case before it.
    EXPECT_EQ(dispatcher->getErrorCode(), -1) << "the last non-zero code stays";
}

TEST_F(BusinessMsgTest, UnknownIdRestartsTheHeartbeatAndIsDropped) {
    connect();
    TzEngine::TzActivityIndicator* indicator = TzEngine::TzActivityIndicator::getSingleton();
    engine::Scene* scene = engine::Scene::create();
    engine::Director::shared().runWithScene(scene);
    // Runs a frame with the new scene before the indicator is shown, so that there is a scene for
    // it to be attached to.
    step(0);
    indicator->showWithText("temp", 10);
    ASSERT_NE(indicator->getParent(), nullptr);

    // The map has no entry for 4242, so no handler can run, yet the packet still has the side
    // effects checked below.
    deliver(4242, 0, "{}");
    EXPECT_EQ(indicator->getParent(), nullptr) << "any packet closes the indicator";
    EXPECT_TRUE(engine::Director::shared().getScheduler()->isScheduled(
        schedule_selector(BusinessMsg::onHeartbeat), dispatcher));
    EXPECT_EQ(trace(), "");
}

TEST_F(BusinessMsgTest, HeartbeatAfterThirtySecondsWithoutPackets) {
    connect();
    deliver(2001, 0, "{}");  // starts the heartbeat and notes the time

    // 29 s on: a marker request comes first, so no heartbeat went before it.
    stepSeconds(29);
    // Requests reach the server in the order they were sent. If a heartbeat had gone out earlier,
    // the next id read would be 1000 instead of the marker's 2002.
    DataWriter marker("testService.other");
    marker.send(false);
    EXPECT_EQ(nextRequestId(), 2002);

    stepSeconds(2);
    EXPECT_EQ(nextRequestId(), 1000) << "one heartbeat by 31 s";

    // The heartbeat resets the clock: the next is 30 s away, and a packet pushes it on.
    stepSeconds(20);
    deliver(2002, 0, "{}");
    // Counted from the first packet, the last heartbeat went out by 31 s and the packet came at 51
    // s. This step reaches 76 s, past the 61 s at which a heartbeat would have been due without
    // that packet. The six seconds further down reach 82 s, 31 s after it.
    stepSeconds(25);
    marker.send(false);
    EXPECT_EQ(nextRequestId(), 2002);
    stepSeconds(6);
    EXPECT_EQ(nextRequestId(), 1000);
}

TEST_F(BusinessMsgTest, UnansweredHeartbeatDropsTheConnectionWithItsReason) {
    // Hooks the interrupt, without which a lost connection would not reach gDisConnect.
    TzEngine::NetException::getSingleton()->init();
    TzEngine::TzDataTransThread::Timeouts timeouts;
    // This timeout runs in real time, not on the manual clock, so it is cut to 100 ms to end well
    // within the five seconds waitForPosts allows.
    timeouts.replyMs = 100;
    TzEngine::TzDataTransThread::getSingleton()->setTimeouts(timeouts);
    connect();
    deliver(2001, 0, "{}");
    stepSeconds(31);
    // Taken after the heartbeat has been sent, so the next wake-up to arrive is the one for the
    // lost connection.
    const int before = postCount();
    EXPECT_EQ(nextRequestId(), 1000);  // and the server says nothing
    ASSERT_TRUE(waitForPosts(before + 1));
    step(0);
    EXPECT_EQ(trace(), "gDisConnect;");
    EXPECT_STREQ(dispatcher->getDisConnectReason(), "no-reply");
    EXPECT_TRUE(log.contains("lost (no-reply)"));
    EXPECT_TRUE(server.waitClientClosed());

    connect();
    EXPECT_STREQ(dispatcher->getDisConnectReason(), "") << "a new connection starts clean";
}

TEST_F(BusinessMsgTest, DroppedConnectionCallsTheDisconnectScript) {
    // Only the process's first init() hooks the interrupt (the game scene may have made it).
    TzEngine::NetException* exception = TzEngine::NetException::getSingleton();
    // The result is ignored because another test in the same process may already have made the
    // first call; the second call must return false either way.
    exception->init();
    EXPECT_FALSE(exception->init()) << "only the first call hooks the interrupt";

    connect();
    dispatcher->disConnect();
    step(0);
    EXPECT_EQ(trace(), "") << "closing it ourselves is no interruption";

    connect();
    // As in deliver(), the count is read before the event that raises it.
    const int before = postCount();
    server.closeClient();
    ASSERT_TRUE(waitForPosts(before + 1));
    step(0);
    EXPECT_EQ(trace(), "gDisConnect;");
    EXPECT_FALSE(TzEngine::TzDataTransThread::getSingleton()->isRunning());

    // After a purge a new instance still reports the drop.
    TzEngine::NetException::purgeSingleton();
    // init() is deliberately not called again: the hook outlives the purged instance, and a new
    // instance is enough for the drop to reach the script.
    TzEngine::NetException::getSingleton();
    connect();
    const int again = postCount();
    server.closeClient();
    ASSERT_TRUE(waitForPosts(again + 1));
    step(0);
    EXPECT_EQ(trace(), "gDisConnect;gDisConnect;");
}

}  // namespace
