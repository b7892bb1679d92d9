/*
 * Runs the HTTP client against a small local server and checks downloads, text requests, refused
 * calls and teardown. The client works in the background and its events arrive through the main
 * queue. A test therefore starts a call, pumps the queue until the recorder has counted the
 * expected number of endings, and then compares events, replies and files. The recorder is the
 * client's delegate, and its finished counter is what ends each of those waits.
 */
#include "core/TzHttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/unit/core/TempFolder.h"
#include "tests/support/HttpTestServer.h"
#include "engine/base/MainQueue.h"

namespace {

using tz_http_test::pumpUntil;
using tz_http_test::TinyHttpServer;
using TzEngine::TzHttpClient;

// Every event as one line ("begin <url>", "getting <total> <current>", ...), in order.
class Recorder : public TzEngine::TzHttpClientDelegate {
public:
    void onHttpGetError(TzHttpClient*, const char* file) override { add("error", file); }
    void onHttpGetBegin(TzHttpClient*, const char* file) override { add("begin", file); }
    void onHttpGetting(TzHttpClient*, const char* file, int total, int current) override {
        // Overwritten by each progress event, so after a full download both values must equal the
        // file size.
        lastTotal = total;
        lastCurrent = current;
        add("getting", file);
    }
    void onHttpSpeed(TzHttpClient*, const char* file, int) override { add("speed", file); }
    void onHttpGetCompleted(TzHttpClient*, const char* file) override { add("completed", file); }
    // Replies and request errors bypass add, so they leave events and files empty and are not
    // covered by the thread check.
    void onHttpRequestCompleted(TzHttpClient*, const TzEngine::TzString& reply) override {
        replies.push_back(reply.str());
        ++finished;
    }
    void onHttpRequestError(TzHttpClient*, const char* detail) override {
        errors.push_back(detail);
        ++finished;
    }

    void add(const char* event, const char* file) {
        events.push_back(event);
        // Building a std::string from a null pointer is undefined, so null gets a marker text.
        files.push_back(file ? file : "(null)");
        // Just these two events end a download; begin, getting and speed leave the counter alone.
        if (events.back() == "error" || events.back() == "completed") ++finished;
        if (std::this_thread::get_id() != mainThread) allOnMainThread = false;
    }

    std::vector<std::string> events, files, replies, errors;
    int lastTotal = -1, lastCurrent = -1, finished = 0;
    bool allOnMainThread = true;
    // Taken at construction, so a recorder has to be created on the thread that drains the queue.
    std::thread::id mainThread = std::this_thread::get_id();
};

// A file that cannot be opened gives an empty text, so a match with non-empty content also proves
// that the file exists.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TzHttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listening());
        // Clears events left by an earlier test before this client gets its delegate.
        engine::MainQueue::shared().drain();
        client.setDelegate(&recorder);
    }

    // Member order matters here. The server's initialiser reads big, so big comes first; the
    // client comes last, so it is destroyed before the recorder, folder and server it works with.
    // The text is 300 * 1024 + 3 = 307203 bytes long, and its distinct tail shows that the end
    // arrived.
    std::string big = std::string(300 * 1024, 'x') + "end";
    TinyHttpServer server{{{"/pack.bin", big}, {"/motd", "hello from the server"}}};
    TempFolder folder;
    Recorder recorder;
    TzHttpClient client;
};

TEST_F(TzHttpClientTest, DownloadsIntoNewFoldersWithProgressOnTheMainThread) {
    // Neither update nor sub exists yet, so the client has to create both.
    const std::string target = folder / "update/sub/pack.bin";
    ASSERT_TRUE(client.getFile(server.url("/pack.bin").c_str(), target.c_str()));
    ASSERT_TRUE(pumpUntil([&] { return recorder.finished == 1; }));

    ASSERT_GE(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events.front(), "begin");
    EXPECT_EQ(recorder.events.back(), "completed");
    // Checks the events between the first and the last. Writing i + 1 < size avoids the unsigned
    // wrap that size - 1 has on an empty list.
    for (size_t i = 1; i + 1 < recorder.events.size(); ++i)
        EXPECT_TRUE(recorder.events[i] == "getting" || recorder.events[i] == "speed");
    // Events name the requested URL, not the target path.
    for (const std::string& file : recorder.files) EXPECT_EQ(file, server.url("/pack.bin"));
    EXPECT_EQ(recorder.lastTotal, static_cast<int>(big.size()));
    EXPECT_EQ(recorder.lastCurrent, static_cast<int>(big.size()));
    EXPECT_TRUE(recorder.allOnMainThread);
    EXPECT_EQ(readFile(target), big);
    EXPECT_FALSE(std::filesystem::exists(target + ".part"));
    EXPECT_FALSE(client.isBusy());
}

// Failed downloads report Begin then Error, leave no part file and keep an older file.
TEST_F(TzHttpClientTest, FailedDownloadsReportAnErrorAndKeepTheOldFile) {
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(tz_http_test::closedPort()) + "/pack.bin";
    // A path the server does not have, a closed port and an ftp address. In all three cases
    // getFile accepts the call and the failure arrives later as an event.
    const std::vector<std::string> urls = {server.url("/missing.bin"), refused,
                                           "ftp://127.0.0.1/pack.bin"};
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        // Assigning in place resets the counter to 0 while the delegate pointer held by the client
        // stays valid.
        recorder = Recorder();
        const std::string target = folder.write("old.bin", "old");
        ASSERT_TRUE(client.getFile(url.c_str(), target.c_str()));
        ASSERT_TRUE(pumpUntil([&] { return recorder.finished == 1; }));
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin", "error"}));
        EXPECT_EQ(recorder.files.back(), url);
        EXPECT_EQ(readFile(target), "old");
        EXPECT_FALSE(std::filesystem::exists(target + ".part"));
    }
}

TEST_F(TzHttpClientTest, RequestsRunInOrderAndHandBackTheReplyText) {
    ASSERT_TRUE(client.requestSrvMsg(server.url("/motd").c_str()));
    ASSERT_TRUE(client.requestSrvMsg(server.url("/nothing").c_str()));
    ASSERT_TRUE(client.requestSrvMsg(server.url("/motd").c_str()));
    // Three endings are two replies and one error: the failed request in the middle must not stop
    // the one behind it.
    ASSERT_TRUE(pumpUntil([&] { return recorder.finished == 3; }));
    EXPECT_EQ(recorder.replies,
              (std::vector<std::string>{"hello from the server", "hello from the server"}));
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_NE(recorder.errors[0].find("404"), std::string::npos) << recorder.errors[0];
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(TzHttpClientTest, RefusesMissingArgumentsWithoutEvents) {
    EXPECT_FALSE(client.getFile(nullptr, (folder / "a").c_str()));
    EXPECT_FALSE(client.getFile(server.url("/motd").c_str(), nullptr));
    EXPECT_FALSE(client.getFile("", (folder / "a").c_str()));
    EXPECT_FALSE(client.requestSrvMsg(nullptr));
    EXPECT_FALSE(client.isBusy());
    // Draining first makes a wrongly queued event show up in the counter below.
    engine::MainQueue::shared().drain();
    EXPECT_EQ(recorder.finished, 0);
    EXPECT_EQ(server.requests(), 0);
}

// Events still queued when the client dies are dropped, not delivered to a dead object.
TEST_F(TzHttpClientTest, EventsOfADestroyedClientAreDropped) {
    // Declared outside the block so that it outlives the client and can still be checked after the
    // drain.
    Recorder other;
    {
        TzHttpClient shortLived;
        shortLived.setDelegate(&other);
        shortLived.getFile(server.url("/pack.bin").c_str(), (folder / "p.bin").c_str());
        // Wait for the worker without draining, so every event is still queued.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The deadline keeps a stuck worker from hanging the test run.
        while (shortLived.isBusy() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_FALSE(shortLived.isBusy());
    }
    engine::MainQueue::shared().drain();
    EXPECT_TRUE(other.events.empty());
    // The download itself was finished; it is just the reports that are dropped.
    EXPECT_EQ(readFile(folder / "p.bin"), big);
}

}  // namespace
