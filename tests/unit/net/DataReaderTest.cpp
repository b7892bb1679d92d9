#include "net/DataReader.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "core/LanguageTextParser.h"
#include "tests/support/CapturedLog.h"
#include "tests/unit/core/TempFolder.h"
#include "tests/unit/script/ScriptFixture.h"

using TzEngine::DataReader;

namespace {

std::vector<std::string> g_shown;
void recordShown(const char* text) {
    g_shown.emplace_back(text);
}

// A reader with a script engine whose srvReturnCall counts its calls in `srvCalls`.
class DataReaderTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        ASSERT_TRUE(scripts->executeString(
            "srvCalls = 0 function srvReturnCall() srvCalls = srvCalls + 1 end"));
        g_shown.clear();
        m_previousSink = DataReader::setUserMessageSink(recordShown);
    }
    void TearDown() override {
        DataReader::setUserMessageSink(m_previousSink);
        ScriptFixture::TearDown();
    }
    double srvCalls() { return number("srvCalls"); }

    DataReader reader;
    DataReader::UserMessageSink m_previousSink = nullptr;
};

TEST_F(DataReaderTest, SuccessfulReplyTakesCommandIdAndSetsReturnFlag) {
    EXPECT_FALSE(reader.isReturnMsg());
    EXPECT_TRUE(reader.readJson(R"({"srId":"PKService.result","statusCode":0,"obj":"a|1"})"));
    EXPECT_STREQ(reader.getCStrCmdID(), "PKService.result");
    EXPECT_EQ(reader.getStrCmdID(), "PKService.result");
    EXPECT_TRUE(reader.isReturnMsg());
    EXPECT_STREQ(reader.getGroupString("", "obj"), "a|1");
    EXPECT_TRUE(g_shown.empty());
    EXPECT_STREQ(reader.getJsonStr(), "");

    // A push message without statusCode is not a reply: the flag goes back down.
    EXPECT_TRUE(reader.readJson(R"({"srId":"Push.notice"})"));
    EXPECT_FALSE(reader.isReturnMsg());
    EXPECT_STREQ(reader.getCStrCmdID(), "Push.notice");
    // The id lies in the parsed message; it stays readable when another root replaces it
    // and goes with the next message that has none.
    reader.setValue(Json::Value(7));
    EXPECT_STREQ(reader.getCStrCmdID(), "Push.notice");
    EXPECT_FALSE(reader.readJson(R"({"statusCode":0})"));
    EXPECT_STREQ(reader.getCStrCmdID(), "");
}

TEST_F(DataReaderTest, EnvelopeFailures) {
    struct Case {
        const char* text;
        bool returnFlag;
    };
    const Case cases[] = {
        {"{\"srId\":", false},                        // parse failure
        {"[\"srId\",\"x\"]", false},                  // root not an object
        {"\"srId\"", false},                          // scalar root
        {"{\"srId\":7}", false},                      // srId not a string
        {"{\"statusCode\":0}", true},                 // no srId at all
        {"{\"srId\":\"a\",\"statusCode\":3}", true},  // failed reply, no statusMessage
    };
    for (const Case& c : cases) {
        DataReader r;
        EXPECT_FALSE(r.readJson(c.text)) << c.text;
        EXPECT_EQ(r.isReturnMsg(), c.returnFlag) << c.text;
    }
    EXPECT_FALSE(reader.readJson(nullptr));
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(DataReaderTest, StatusCodeMustBeAnInteger) {
    // 1.5 and "5" are no integers: no return flag, no failure shown, and srId decides.
    EXPECT_TRUE(reader.readJson(R"({"srId":"a","statusCode":1.5,"statusMessage":"x"})"));
    EXPECT_FALSE(reader.isReturnMsg());
    EXPECT_TRUE(reader.readJson(R"({"srId":"a","statusCode":"5","statusMessage":"x"})"));
    EXPECT_FALSE(reader.isReturnMsg());
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(DataReaderTest, FailedReplyShowsLanguageTextOrMessage) {
    TempFolder folder;
    TzEngine::LanguageTextParser::getSingleton()->parse(
        folder.write("tip.txt", "\"tip12\" = \"Not enough gold\"\n").c_str());

    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"[12]", "Not enough gold"},
        {"failed [12] twice [13]", "Not enough gold"},  // first brackets only
        {"[99]", "tip99"},                              // no text: the key itself
        {"[]", "tip"},
        {"server busy", "server busy"},
        {"]12[", "]12["},  // "]" before "[": whole text
        {"[12", "[12"},
    };
    for (const Case& c : cases) {
        g_shown.clear();
        std::string text =
            std::string(R"({"srId":"x","statusCode":5,"statusMessage":")") + c.message + "\"}";
        DataReader r;
        EXPECT_FALSE(r.readJson(text.c_str())) << c.message;
        EXPECT_TRUE(r.isReturnMsg());
        EXPECT_STREQ(r.getCStrCmdID(), "x");
        ASSERT_EQ(g_shown.size(), 1u) << c.message;
        EXPECT_EQ(g_shown[0], c.shown);
    }

    // A statusMessage that is no string shows nothing.
    g_shown.clear();
    EXPECT_FALSE(reader.readJson(R"({"srId":"x","statusCode":5,"statusMessage":12})"));
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(DataReaderTest, FailedReplyWithNoSinkInstalledIsLogged) {
    DataReader::setUserMessageSink(nullptr);
    testing_support::CapturedLog log;
    EXPECT_FALSE(reader.readJson(R"({"srId":"x","statusCode":5,"statusMessage":"server busy"})"));
    EXPECT_EQ(log.count("no user message sink installed, not shown: server busy"), 1);
}

TEST_F(DataReaderTest, RealDateSetsServerClockAndCallsScript) {
    EXPECT_TRUE(reader.readJson(R"({"srId":"t","date":1350000000123.0})"));
    EXPECT_EQ(DataReader::getSrvTime(), 1350000000u);
    EXPECT_EQ(srvCalls(), 1);

    // A plain integer that fits 32 bits is no real number: clock and script untouched.
    EXPECT_TRUE(reader.readJson(R"({"srId":"t","date":1400000000})"));
    EXPECT_EQ(DataReader::getSrvTime(), 1350000000u);
    EXPECT_EQ(srvCalls(), 1);

    // An integer beyond 32 bits counts as real.
    EXPECT_TRUE(reader.readJson(R"({"srId":"t","date":1360000000999})"));
    EXPECT_EQ(DataReader::getSrvTime(), 1360000000u);
    EXPECT_EQ(srvCalls(), 2);

    // Without srId the read fails, but the clock still moves.
    EXPECT_FALSE(reader.readJson(R"({"date":1370000000000.0})"));
    EXPECT_EQ(DataReader::getSrvTime(), 1370000000u);
    EXPECT_EQ(srvCalls(), 3);

    // A failed reply stops before the date.
    EXPECT_FALSE(reader.readJson(
        R"({"srId":"t","statusCode":1,"statusMessage":"m","date":1380000000000.0})"));
    EXPECT_EQ(DataReader::getSrvTime(), 1370000000u);
    EXPECT_EQ(srvCalls(), 3);
}

TEST_F(DataReaderTest, RealDateWithoutScriptEngineStillSetsClock) {
    engine::ScriptEngineManager::shared().removeScriptEngine();
    EXPECT_TRUE(reader.readJson(R"({"srId":"t","date":1390000000500.0})"));
    EXPECT_EQ(DataReader::getSrvTime(), 1390000000u);
}

const char* kUserMessage = R"({
    "srId": "User.info",
    "user": {"name": "x", "lv": 3, "rate": 0.5, "vip": true, "coins": 3000000000,
             "big": 5000000000, "neg": -2147483648, "exp": 1e2, "bag": {"slots": 12}},
    "list": [{"id": 7, "item": {"k": 1}}, {"id": 9, "item": 4}],
    "a_b": 1
})";

TEST_F(DataReaderTest, TypedLookupsOnGroupObject) {
    ASSERT_TRUE(reader.readJson(kUserMessage));
    EXPECT_STREQ(reader.getGroupString("user", "name"), "x");
    EXPECT_STREQ(reader.getGroupCString("user", "name"), "x");
    EXPECT_EQ(reader.getGroupInt("user", "lv"), 3);
    EXPECT_EQ(reader.getGroupDouble("user", "lv"), 0);
    EXPECT_EQ(reader.getGroupUInt("user", "lv"), 0u);
    EXPECT_EQ(reader.getGroupDouble("user", "rate"), 0.5);
    EXPECT_EQ(reader.getGroupInt("user", "rate"), 0);
    EXPECT_TRUE(reader.getGroupBool("user", "vip"));
    EXPECT_FALSE(reader.getGroupBool("user", "lv"));
    EXPECT_STREQ(reader.getGroupString("user", "lv"), "");
    EXPECT_EQ(reader.getGroupInt("user", "name"), 0);
    EXPECT_EQ(reader.getGroupInt("user", "absent"), 0);
    EXPECT_EQ(reader.getGroupInt("user_bag", "slots"), 12);
    EXPECT_FALSE(reader.isGroupNull("user"));
    EXPECT_FALSE(reader.isGroupNull("user_bag"));
    EXPECT_TRUE(reader.isGroupNull("nobody"));
    EXPECT_TRUE(reader.isGroupNull("user_name_deeper"));  // walks into a string
    EXPECT_FALSE(reader.isGroupNull(nullptr));

    // Null key list or key: the default, even where the root holds the member.
    EXPECT_STREQ(reader.getGroupString(nullptr, "srId"), "");
    EXPECT_EQ(reader.getGroupInt("user", nullptr), 0);

    // An empty key list, or one that cannot be walked, reads the root itself (flagged).
    EXPECT_TRUE(reader.isGroupNull(""));
    EXPECT_STREQ(reader.getGroupString("", "srId"), "User.info");
    EXPECT_STREQ(reader.getGroupString("nobody", "srId"), "User.info");
    // "_" splits: a member whose name holds one cannot be reached as a group.
    EXPECT_TRUE(reader.isGroupNull("a_b"));
    EXPECT_EQ(reader.getGroupInt("", "a_b"), 1);
    EXPECT_FALSE(reader.isGroupNull("user__bag"));  // empty parts are skipped

    EXPECT_TRUE(reader.isMember("list"));
    EXPECT_FALSE(reader.isMember("name"));
    EXPECT_FALSE(reader.isMember(nullptr));
}

TEST_F(DataReaderTest, NumberClassesFollowTheOldLibrary) {
    ASSERT_TRUE(reader.readJson(kUserMessage));
    // 3000000000: above the int range, fits 32 bits unsigned.
    EXPECT_EQ(reader.getGroupUInt("user", "coins"), 3000000000u);
    EXPECT_EQ(reader.getGroupInt("user", "coins"), 0);
    EXPECT_EQ(reader.getGroupDouble("user", "coins"), 0);
    // 5000000000: beyond 32 bits, so real.
    EXPECT_EQ(reader.getGroupDouble("user", "big"), 5000000000.0);
    EXPECT_EQ(reader.getGroupUInt("user", "big"), 0u);
    EXPECT_EQ(reader.getGroupInt("user", "neg"), -2147483647 - 1);
    // An exponent makes a real number even when the value is whole.
    EXPECT_EQ(reader.getGroupDouble("user", "exp"), 100.0);
    EXPECT_EQ(reader.getGroupInt("user", "exp"), 0);

    struct Case {
        const char* number;
        int asInt;
        unsigned asUInt;
        double asDouble;
    };
    const Case cases[] = {
        {"2147483647", 2147483647, 0, 0},
        {"2147483648", 0, 2147483648u, 0},
        {"4294967295", 0, 4294967295u, 0},
        {"4294967296", 0, 0, 4294967296.0},
        {"-2147483649", 0, 0, -2147483649.0},
        {"-0", 0, 0, 0},
        {"3.0", 0, 0, 3.0},
        {"-1", -1, 0, 0},
    };
    for (const Case& c : cases) {
        DataReader r;
        ASSERT_TRUE(r.readJsonEx((std::string("{\"n\":") + c.number + "}").c_str(),
                                 static_cast<int>(std::strlen(c.number)) + 6));
        EXPECT_EQ(r.getGroupInt("", "n"), c.asInt) << c.number;
        EXPECT_EQ(r.getGroupUInt("", "n"), c.asUInt) << c.number;
        EXPECT_EQ(r.getGroupDouble("", "n"), c.asDouble) << c.number;
    }
}

TEST_F(DataReaderTest, ArrayElementLookups) {
    ASSERT_TRUE(reader.readJson(kUserMessage));
    EXPECT_EQ(reader.getArraySize("list"), 2);
    EXPECT_EQ(reader.getArraySize("user"), 0);
    EXPECT_EQ(reader.getArraySize(nullptr), 0);
    EXPECT_EQ(reader.getGroupInt("list", "id", 0), 7);
    EXPECT_EQ(reader.getGroupInt("list", "id", 1), 9);
    EXPECT_EQ(reader.getGroupInt("list", "id", 2), 0);
    EXPECT_EQ(reader.getGroupInt("list", "id", -1), 0);
    EXPECT_EQ(reader.getGroupInt("list", "id"), 0);  // 10000: the group as an object
    // A non-default index on an object group reads nothing.
    EXPECT_STREQ(reader.getGroupString("user", "name", 0), "");

    DataReader root;
    ASSERT_TRUE(root.readJsonEx("[{\"v\":1},{\"v\":2}]", 17));
    EXPECT_EQ(root.getArraySize(""), 2);
    EXPECT_EQ(root.getGroupInt("", "v", 1), 2);
}

TEST_F(DataReaderTest, SubReaderOnArrayElementObject) {
    ASSERT_TRUE(reader.readJson(kUserMessage));
    size_t before = engine::AutoreleasePool::shared().pendingCount();
    DataReader* item = reader.getDataReader("list", "item", 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(engine::AutoreleasePool::shared().pendingCount(), before + 1);
    EXPECT_EQ(item->getGroupInt("", "k"), 1);
    EXPECT_STREQ(item->getCStrCmdID(), "");

    EXPECT_EQ(reader.getDataReader("list", "item", 1), nullptr);  // member is no object
    EXPECT_EQ(reader.getDataReader("list", "item", 2), nullptr);
    EXPECT_EQ(reader.getDataReader("list", "item"), nullptr);
    EXPECT_EQ(reader.getDataReader("user", "bag"), nullptr);  // no group-object form
    EXPECT_EQ(reader.getDataReader(nullptr, "item", 0), nullptr);

    // The sub-reader owns a copy: replacing the parent's root leaves it intact.
    reader.setValue(Json::Value());
    EXPECT_EQ(item->getGroupInt("", "k"), 1);
}

TEST_F(DataReaderTest, ReplacingRootEmptiesKeylistCache) {
    ASSERT_TRUE(reader.readJsonEx(R"({"g":{"v":1}})", 13));
    EXPECT_EQ(reader.getGroupInt("g", "v"), 1);  // caches "g"
    ASSERT_TRUE(reader.readJsonEx(R"({"g":{"v":2}})", 13));
    EXPECT_EQ(reader.getGroupInt("g", "v"), 2);
    Json::Value other;
    other["h"]["v"] = 3;
    reader.setValue(other);
    EXPECT_TRUE(reader.isGroupNull("g"));
    EXPECT_EQ(reader.getGroupInt("h", "v"), 3);
    other["h"]["v"] = 4;  // setValue took a copy
    EXPECT_EQ(reader.getGroupInt("h", "v"), 3);
    EXPECT_EQ(reader.getDataValue()["h"]["v"].asInt(), 3);

    // A null root's comments do not outlive it into the next message.
    ASSERT_TRUE(reader.readJsonEx("/* old */ null", 14));
    ASSERT_TRUE(reader.readJsonEx("7", 1));
    EXPECT_FALSE(reader.dataValue().hasComment(Json::commentBefore));
}

TEST_F(DataReaderTest, ReadJsonExParsesExactlyLengthBytes) {
    const char* text = R"({"a":1}garbage)";
    EXPECT_TRUE(reader.readJsonEx(text, 7));
    EXPECT_EQ(reader.getGroupInt("", "a"), 1);
    EXPECT_FALSE(reader.readJsonEx(text, 6));
    EXPECT_TRUE(reader.dataValue().isNull());
    EXPECT_FALSE(reader.readJsonEx(nullptr, 3));
    EXPECT_FALSE(reader.readJsonEx(text, -1));
    // No envelope handling: srId and statusCode are plain members here.
    EXPECT_TRUE(reader.readJsonEx(R"({"srId":"s","statusCode":4})", 27));
    EXPECT_STREQ(reader.getCStrCmdID(), "");
    EXPECT_FALSE(reader.isReturnMsg());
    EXPECT_TRUE(g_shown.empty());
    // Any value may be the root.
    EXPECT_TRUE(reader.readJsonEx("42", 2));
}

TEST_F(DataReaderTest, CopiesCarryEveryFieldButShareNothing) {
    ASSERT_TRUE(reader.readJson(R"({"srId":"c","statusCode":0,"g":{"v":5}})"));
    EXPECT_EQ(reader.getGroupInt("g", "v"), 5);  // fills the cache of the original
    TzEngine::MsgHeadInfo head;
    head.msgId = 1201;
    head.cmdName = "User.login";
    reader.setMsgInfo(head);

    DataReader copy(reader);
    EXPECT_STREQ(copy.getCStrCmdID(), "c");
    EXPECT_TRUE(copy.isReturnMsg());
    EXPECT_EQ(copy.getMsgInfo().msgId, 1201);
    EXPECT_EQ(copy.getMsgInfo().cmdName, "User.login");
    EXPECT_EQ(copy.retainCount(), 1u);
    reader.setValue(Json::Value());  // the copy's lookups must not point into this root
    EXPECT_EQ(copy.getGroupInt("g", "v"), 5);

    DataReader made = DataReader::createDR();
    EXPECT_STREQ(made.getCStrCmdID(), "");
    EXPECT_TRUE(made.dataValue().isNull());
    EXPECT_FALSE(made.isGroupNull(nullptr));
}

}  // namespace
