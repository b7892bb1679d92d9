/*
 * Drives the HTTP processor singleton in two ways: by calling its event callbacks directly with a
 * null client, and by downloading from a loopback server. Each event writes a record whose
 * errorType names the latest one: 2 begin, 3 progress, 5 speed, 4 completed, 1 error. The tests
 * read that record back after an event, and a counter in the script shows whether the named
 * function was called. The fixture purges the singleton after each test, so the record, the
 * function name and the client do not carry over.
 */
#include "net/TzHttpProcessor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/CapturedLog.h"
#include "tests/support/HttpTestServer.h"
#include "tests/unit/core/TempFolder.h"

#include "tests/unit/script/ScriptFixture.h"

namespace {

using TzEngine::TzHttpProcessor;

class TzHttpProcessorTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        processor = TzHttpProcessor::getSingleton();
    }
    void TearDown() override {
        // The processor goes first, while the script environment it calls into still stands.
        TzHttpProcessor::purgeSingleton();
        ScriptFixture::TearDown();
    }
    TzHttpProcessor* processor = nullptr;
};

// Each callback's record update, and whether it calls the script.
TEST_F(TzHttpProcessorTest, CallbacksUpdateTheRecordAndCallTheNamedFunction) {
    ASSERT_TRUE(scripts->executeString("calls = 0 function onDown() calls = calls + 1 end"));
    processor->setDownRecallFun("onDown");
    processor->setDownRecallFun(nullptr);  // ignored
    EXPECT_EQ(processor->getDownRecallFun(), "onDown");

    processor->onHttpGetBegin(nullptr, "http://h/a.zip");
    EXPECT_EQ(processor->getDownLoadInfo().errorType, 2);
    EXPECT_EQ(processor->getDownLoadInfo().usrlFile, "http://h/a.zip");

    processor->onHttpGetting(nullptr, "http://h/a.zip", 1000, 250);
    TzEngine::DownLoadInfo info = processor->getDownLoadInfo();
    EXPECT_EQ(info.errorType, 3);
    EXPECT_EQ(info.total, 1000);
    EXPECT_EQ(info.current, 250);

    processor->onHttpSpeed(nullptr, nullptr, 4096);  // a null file keeps the last one
    info = processor->getDownLoadInfo();
    EXPECT_EQ(info.errorType, 5);
    // A speed event brings only the speed, so the totals of the progress event before it must
    // survive.
    EXPECT_EQ(info.speed, 4096);
    EXPECT_EQ(info.total, 1000);
    EXPECT_EQ(info.current, 250);
    EXPECT_EQ(info.usrlFile, "http://h/a.zip");

    processor->onHttpGetCompleted(nullptr, "http://h/b.zip");
    EXPECT_EQ(processor->getDownLoadInfo().errorType, 4);
    EXPECT_EQ(processor->getDownLoadInfo().usrlFile, "http://h/b.zip");
    processor->onHttpGetError(nullptr, "http://h/c.zip");
    EXPECT_EQ(processor->getDownLoadInfo().errorType, 1);
    // One call each for begin, progress, speed, completed and error. The request error below
    // updates the record without calling the script, so the count stays at 5.
    EXPECT_EQ(number("calls"), 5);

    processor->onHttpRequestError(nullptr, "refused");
    EXPECT_EQ(processor->getDownLoadInfo().errorType, 1);
    EXPECT_EQ(number("calls"), 5);
}

TEST_F(TzHttpProcessorTest, WithoutAFunctionNameEventsOnlyUpdateTheRecord) {
    ASSERT_TRUE(scripts->executeString("calls = 0 function onDown() calls = calls + 1 end"));
    EXPECT_EQ(processor->getDownLoadInfo().errorType, 0);
    EXPECT_TRUE(processor->getDownLoadInfo().usrlFile.isEmpty());
    processor->onHttpGetBegin(nullptr, "u");
    EXPECT_EQ(processor->getDownLoadInfo().errorType, 2);
    processor->setDownRecallFun("onDown");
    // An empty name clears the function, whereas null leaves the old one in place.
    processor->setDownRecallFun("");
    processor->onHttpGetCompleted(nullptr, "u");
    EXPECT_EQ(number("calls"), 0);
}

// A null target starts no transfer, yet the client is already created and has the processor as its
// delegate. The second request must reuse that client.
TEST_F(TzHttpProcessorTest, RequestsCreateTheClientEvenWithoutArguments) {
    EXPECT_EQ(processor->getHttpClient(), nullptr);
    processor->downLoad("http://127.0.0.1:1/x", nullptr);
    ASSERT_NE(processor->getHttpClient(), nullptr);
    EXPECT_EQ(processor->getHttpClient()->getDelegate(), processor);
    EXPECT_FALSE(processor->getHttpClient()->isBusy());
    TzEngine::TzHttpClient* client = processor->getHttpClient();
    processor->requestFromWeb(nullptr);
    EXPECT_EQ(processor->getHttpClient(), client);
    EXPECT_FALSE(client->isBusy());
}

// A download with an expected SHA-256 from the game's server: kept when it matches, else an
// error event whose errorText says why, with nothing written. Plain HTTP is warned about.
TEST_F(TzHttpProcessorTest, AnExpectedSha256DecidesWhetherTheDownloadIsKept) {
    tz_http_test::HttpTestServer server{{{"/update.zip", "PK-not-really"}}};
    ASSERT_TRUE(server.listening());
    TempFolder folder;
    const std::string url = server.url("/update.zip");
    // Digest of the body served above; changing one means recomputing the other.
    const std::string digest = "6eb5ab586bffef7bf12f262244da0e58d41125405854fe9e24f7524b4e774609";
    struct Case {
        const char* name;
        const char* sha256;
        int event;
        const char* errorText;  // a part of it
    } cases[] = {
        {"matching", nullptr, 4, ""},  // filled in below
        {"one digit off", "0eb5ab586bffef7bf12f262244da0e58d41125405854fe9e24f7524b4e774609", 1,
         "SHA-256 is "},
        {"not a digest", "update-1.2", 1, "'update-1.2' is not a SHA-256"},
    };
    cases[0].sha256 = digest.c_str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own target, so a file kept by an earlier case cannot satisfy the
        // existence check.
        const std::string target = folder / (std::string(c.name) + ".zip");
        testing_support::CapturedLog log;
        processor->downLoad(url.c_str(), target.c_str(), c.sha256);
        // The transfer finishes while events are pumped. Begin, progress and speed are passed
        // over; only 1 and 4 end the wait.
        ASSERT_TRUE(tz_http_test::pumpUntil([&] {
            const int event = processor->getDownLoadInfo().errorType;
            return event == 1 || event == 4;
        }));
        const TzEngine::DownLoadInfo info = processor->getDownLoadInfo();
        EXPECT_EQ(info.errorType, c.event);
        EXPECT_NE(info.errorText.str().find(c.errorText), std::string::npos)
            << info.errorText.str();
        EXPECT_EQ(std::filesystem::exists(target), c.event == 4);
        EXPECT_EQ(log.count("comes over plain HTTP"), 1) << log.text();
        processor->onHttpGetBegin(nullptr, "");  // the next case starts from another event
        // A begin event also clears the reason left by a failed download.
        EXPECT_TRUE(processor->getDownLoadInfo().errorText.isEmpty());
    }
}

}  // namespace
