/*
 * Checks the exact bytes that DataWriter builds from its arguments, the compact JSON text behind
 * them, and what send() does with and without a running connection. The first fixture installs a
 * resolver that knows a single command, so message ids need no map file. The second adds a
 * loopback server and clears the connection and the busy indicator after each test. The resolver
 * and the autorelease pool are shared by the process, so TearDown resets both.
 */
#include "net/DataWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/Game/src/TzActivityIndicator.h"
#include "core/TzDataTransThread.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "core/PacketCodec.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/LoopbackServer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using TzEngine::DataWriter;

// The length is passed in rather than computed, so each test states the value it expects. It
// counts the 4 id bytes and the text but not itself: the 10 characters of [5,"ab"] with two line
// feeds give 14.
Bytes packet(uint32_t length, int32_t id, const std::string& text) {
    Bytes out(8 + text.size());
    TzEngine::PacketCodec::writeBigEndian32(length, out.data());
    TzEngine::PacketCodec::writeBigEndian32(static_cast<uint32_t>(id), out.data() + 4);
    std::copy(text.begin(), text.end(), out.begin() + 8);
    return out;
}

class DataWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataWriter::setMessageIdResolver([](const char* command) {
            // Building a std::string from null is undefined, so this resolver relies on the writer
            // not passing it a null command.
            return std::string(command) == "pkService.move" ? 1001 : 0;
        });
    }
    void TearDown() override {
        DataWriter::setMessageIdResolver({});
        // Frees the strings that getObjStr() left in the pool; pointers it returned are invalid
        // from here on.
        engine::AutoreleasePool::shared().drain();
    }
};

TEST_F(DataWriterTest, ArgumentsGoOutAfterTheMappedId) {
    DataWriter writer("pkService.move");
    writer.addInt(5);
    writer.addStr("ab");
    writer.setSrId("pkService.move");  // kept in the root, never sent
    writer.setRqId("r1");
    EXPECT_EQ(writer.buildPacket(), packet(14, 1001, "[5,\"ab\"]\n\n"));

    // The second argument leaves no mark on the packet, which matches the first writer's byte for
    // byte.
    DataWriter copy = DataWriter::createDW("pkService.move", "ignored");
    copy.addInt(5);
    copy.addStr("ab");
    EXPECT_EQ(copy.buildPacket(), writer.buildPacket());
}

TEST_F(DataWriterTest, NoArgumentsSendNull) {
    EXPECT_EQ(DataWriter().buildPacket(), packet(10, 0, "null\n\n"));
    EXPECT_EQ(DataWriter::createDW().buildPacket(), packet(10, 0, "null\n\n"));
    DataWriter named("pkService.move");
    // An srId alone is not an argument, so the text is still null.
    named.setSrId("x");
    EXPECT_EQ(named.buildPacket(), packet(10, 1001, "null\n\n"));
    EXPECT_EQ(DataWriter("not.in.map").getMsgID(), 0);
    EXPECT_EQ(DataWriter(nullptr).getMsgID(), 0);
    // The id is looked up when a writer is constructed, so only writers made after this line are
    // affected.
    DataWriter::setMessageIdResolver({});
    EXPECT_EQ(DataWriter("pkService.move").getMsgID(), 0) << "no map, no id";
    DataWriter withId;
    // A negative id is sent as its 32-bit two's complement pattern.
    withId.setMsgID(-2);
    EXPECT_EQ(withId.buildPacket(), packet(10, -2, "null\n\n"));
}

TEST_F(DataWriterTest, AddOperationsAppendTypedArguments) {
    DataWriter writer;
    // A null string adds no element, whereas the empty string below becomes "".
    writer.addStr(nullptr);  // ignored
    writer.addStr("", "name is ignored");
    // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    writer.addInt(-2147483647 - 1);
    writer.addUint(4294967295u);
    writer.addBool(true);
    writer.addBool(false);
    writer.addDouble(2.5);
    writer.addDouble(3);
    const std::string text = "[\"\",-2147483648,4294967295,true,false,2.50,3.0]\n\n";
    EXPECT_EQ(writer.buildPacket(), packet(4 + text.size(), 0, text));
}

// The data object is separate from the argument list and comes out with its keys sorted, whatever
// order they were set in. Its text ends in one line feed, where a packet ends in two.
TEST_F(DataWriterTest, DataObjectTextIsCompactAndAutoreleased) {
    DataWriter writer;
    EXPECT_STREQ(writer.getObjStr(), "null\n");
    writer.setStrData("s", "x");
    writer.setIntData("i", -3);
    writer.setUintData("u", 7);
    writer.setBoolData("b", true);
    writer.setDoubleData("d", 0.5);
    // A null key or a null string value adds no member, as the expected text shows.
    writer.setStrData(nullptr, "x");
    writer.setStrData("n", nullptr);
    writer.setIntData(nullptr, 1);
    writer.setDoubleData(nullptr, 1);
    const size_t pending = engine::AutoreleasePool::shared().pendingCount();
    const char* text = writer.getObjStr();
    EXPECT_STREQ(text, "{\"b\":true,\"d\":0.50,\"i\":-3,\"s\":\"x\",\"u\":7}\n");
    // The returned text belongs to one new autoreleased object, so the caller frees nothing but
    // must use it before the pool drains.
    EXPECT_EQ(engine::AutoreleasePool::shared().pendingCount(), pending + 1);
    EXPECT_EQ(writer.buildPacket(), packet(10, 0, "null\n\n")) << "the data object is not sent";

    // The composite-argument idiom: the object's text as one string argument.
    writer.addStr(writer.getObjStr());
    // The arguments are kept under "array" in the root. Inside a string argument the object's
    // quotes and its line feed are escaped.
    EXPECT_EQ(
        DataWriter::writeCompact(writer.getRoot()["array"]),
        "[\"{\\\"b\\\":true,\\\"d\\\":0.50,\\\"i\\\":-3,\\\"s\\\":\\\"x\\\",\\\"u\\\":7}\\n\"]\n");
}

TEST_F(DataWriterTest, CompactTextFollowsTheOldWriter) {
    struct Case {
        Json::Value value;
        const char* text;
    };
    Json::Value object(Json::objectValue);
    // Inserted as b, a, A but written as A, a, b, since keys are sorted by byte value and capitals
    // come first.
    object["b"] = 1;
    object["a"][0] = true;
    object["A"] = Json::Value(Json::objectValue);
    Json::Value nested(Json::arrayValue);
    nested.append(Json::Value(Json::arrayValue));
    nested.append(Json::Value());
    // Doubles show up to 16 significant digits, with trailing zeros cut back to one: 1.5 becomes
    // 1.50 and 2.0 stays 2.0. Exponent forms such as 1e20 keep all their zeros. Control characters
    // are escaped, 0x7F and UTF-8 bytes pass unchanged, and a string stops at its first zero byte.
    const Case cases[] = {
        {Json::Value(), "null"},
        {Json::Value(0), "0"},
        {Json::Value(1.5), "1.50"},
        {Json::Value(2.0), "2.0"},
        {Json::Value(0.0), "0.0"},
        {Json::Value(0.1), "0.10"},
        {Json::Value(-123.456), "-123.4560"},
        {Json::Value(1.0 / 3), "0.3333333333333333"},
        {Json::Value(1e20), "1.000000000000000e+20"},
        {Json::Value(1e-5), "1.000000000000000e-05"},
        {Json::Value(1e16), "1.000000000000000e+16"},
        {Json::Value(123456789012.0), "123456789012.0"},
        {Json::Value("a\"b\\c/\b\f\n\r\t\x01\x1f\x7f\xc3\xa9"),
         "\"a\\\"b\\\\c/\\b\\f\\n\\r\\t\\u0001\\u001F\x7f\xc3\xa9\""},
        {Json::Value(std::string("cut\0here", 8)), "\"cut\""},
        {Json::Value(Json::arrayValue), "[]"},
        {nested, "[[],null]"},
        {object, "{\"A\":{},\"a\":[true],\"b\":1}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataWriter::writeCompact(c.value), std::string(c.text) + "\n");
    }
}

TEST_F(DataWriterTest, TextLongerThanTheBufferIsNotSent) {
    // ["x...x"] plus two line feeds: n + 6 bytes of text.
    DataWriter fits;
    // With n at kMaxTextLength - 6 the text is exactly kMaxTextLength long, and with the 8 header
    // bytes the packet fills the buffer. One more character makes buildPacket() return nothing.
    fits.addStr(std::string(DataWriter::kMaxTextLength - 6, 'x').c_str());
    EXPECT_EQ(fits.buildPacket().size(), size_t(DataWriter::kBufferSize));
    DataWriter tooLong;
    tooLong.addStr(std::string(DataWriter::kMaxTextLength - 5, 'x').c_str());
    EXPECT_TRUE(tooLong.buildPacket().empty());

    testing_support::CapturedLog log;
    // This fixture starts no connection, so the message about the length appears without one.
    tooLong.send(false);
    EXPECT_EQ(log.lines(), 1) << log.text();
    EXPECT_TRUE(log.contains("not sent")) << log.text();
}

// The connection's part: what send hands the running connection, and the busy indicator.
class DataWriterSendTest : public DataWriterTest {
protected:
    void SetUp() override {
        DataWriterTest::SetUp();
        engine::Director::shared().reset();
        TzEngine::TzActivityIndicator::purgeSingleton();
        ASSERT_TRUE(server.listening());
    }
    void TearDown() override {
        // The connection goes first, while the server member still exists, since members are
        // destroyed only after TearDown.
        TzEngine::TzDataTransThread::purgeSingleton();
        TzEngine::TzActivityIndicator::purgeSingleton();
        DataWriterTest::TearDown();
    }
    tz_net_test::LoopbackServer server;
};

TEST_F(DataWriterSendTest, StoppedConnectionDropsTheRequestSilently) {
    DataWriter writer("pkService.move");
    writer.addInt(1);
    // Asks for the indicator, so the empty key text below shows that the connection is checked
    // before anything is displayed.
    writer.send(true);
    EXPECT_STREQ(TzEngine::TzActivityIndicator::getSingleton()->getKeyText(), "")
        << "no indicator without a connection";
    EXPECT_FALSE(server.hasPendingClient());
}

TEST_F(DataWriterSendTest, RunningConnectionGetsThePacketAndTheIndicatorShows) {
    auto* connection = TzEngine::TzDataTransThread::getSingleton();
    // The address has to be set before run(), which opens the connection.
    connection->setParams("127.0.0.1", server.port());
    ASSERT_TRUE(connection->run());
    ASSERT_TRUE(server.accept());

    DataWriter first("pkService.move");
    first.addInt(5);
    first.addStr("ab");
    first.send(false);
    EXPECT_STREQ(TzEngine::TzActivityIndicator::getSingleton()->getKeyText(), "");
    DataWriter second;
    second.send(true);
    EXPECT_STREQ(TzEngine::TzActivityIndicator::getSingleton()->getKeyText(), "temp");

    Bytes expected = packet(14, 1001, "[5,\"ab\"]\n\n");
    Bytes secondPacket = packet(10, 0, "null\n\n");
    // Both packets are read as one block of 18 + 14 = 32 bytes, which checks their order and that
    // nothing is sent between them.
    expected.insert(expected.end(), secondPacket.begin(), secondPacket.end());
    Bytes received;
    ASSERT_TRUE(server.read(expected.size(), received));
    EXPECT_EQ(received, expected);
}

}  // namespace
