/*
 * Calls the processor's HTTP callbacks directly, with a null client, and checks the download
 * record they leave and how often the named Lua function runs. A callback first updates the record
 * and the script side is then observed through a Lua counter named calls. The last test goes
 * through the request methods instead, and looks at the client they create. The processor is a
 * singleton, so the fixture purges it after each test to keep records and function names from
 * leaking into the next one.
 */
#include "net/TzHttpProcessor.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/script/ScriptFixture.h"

namespace {

using TzEngine::TzHttpProcessor;

class TzHttpProcessorTest : public ScriptFixture {
protected:
    // The base goes first, so that a script engine is installed before the processor is fetched.
    void SetUp() override {
        ScriptFixture::SetUp();
        processor = TzHttpProcessor::getSingleton();
    }
    // Reverse order of SetUp: the processor goes while the script engine still exists.
    void TearDown() override {
        TzHttpProcessor::purgeSingleton();
        ScriptFixture::TearDown();
    }
    TzHttpProcessor* processor = nullptr;
};

// Each callback's record update, and whether it calls the script.
TEST_F(TzHttpProcessorTest, CallbacksUpdateTheRecordAndCallTheNamedFunction) {
    // The counter lives in a Lua global, which number() reads back after the events.
    ASSERT_TRUE(scripts->executeString("calls = 0 function onDown() calls = calls + 1 end"));
    processor->setDownRecallFun("onDown");
    processor->setDownRecallFun(nullptr);  // ignored
    EXPECT_EQ(processor->getDownRecallFun(), "onDown");

    // The record's errorType names the latest event: 2 for begin, 3 for progress, 5 for speed, 4
    // for completed and 1 for an error.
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
    EXPECT_EQ(info.speed, 4096);
    // A speed event changes only its own field and the type; the totals are still those of the
    // progress event before it.
    EXPECT_EQ(info.total, 1000);
    EXPECT_EQ(info.current, 250);
    EXPECT_EQ(info.usrlFile, "http://h/a.zip");

    processor->onHttpGetCompleted(nullptr, "http://h/b.zip");
    EXPECT_EQ(processor->getDownLoadInfo().errorType, 4);
    EXPECT_EQ(processor->getDownLoadInfo().usrlFile, "http://h/b.zip");
    processor->onHttpGetError(nullptr, "http://h/c.zip");
    EXPECT_EQ(processor->getDownLoadInfo().errorType, 1);
    // One call each for begin, progress, speed, completed and get error.
    EXPECT_EQ(number("calls"), 5);

    // A request error sets the same type 1 but does not call the script, so the count stays at 5.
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
    // An empty name clears the function, whereas a null one is ignored. The first event came
    // before the name was set and the second after it was cleared, so neither calls the script.
    processor->setDownRecallFun("");
    processor->onHttpGetCompleted(nullptr, "u");
    EXPECT_EQ(number("calls"), 0);
}

TEST_F(TzHttpProcessorTest, RequestsCreateTheClientEvenWithoutArguments) {
    EXPECT_EQ(processor->getHttpClient(), nullptr);
    // With a null second argument the client is still created and wired to the processor, but no
    // transfer starts.
    processor->downLoad("http://127.0.0.1:1/x", nullptr);
    ASSERT_NE(processor->getHttpClient(), nullptr);
    EXPECT_EQ(processor->getHttpClient()->getDelegate(), processor);
    EXPECT_FALSE(processor->getHttpClient()->isBusy());
    // Kept to show that the next request reuses this client instead of making another.
    TzEngine::TzHttpClient* client = processor->getHttpClient();
    processor->requestFromWeb(nullptr);
    EXPECT_EQ(processor->getHttpClient(), client);
    EXPECT_FALSE(client->isBusy());
}

}  // namespace
