/*
 * Runs the HTTP client against a local test server and checks the events it raises, the files it
 * leaves and the text it returns. Calls such as getFile only queue work: a worker does the
 * transfer, and its events wait in the shared main queue until the test's thread drains it. Most
 * tests therefore start a request, pump until the recorder has counted the expected endings, and
 * only then look at results. The download tests also watch the ".part" file beside the target,
 * which exists during a transfer and must be gone after it, whatever the outcome.
 */
#include "core/TzHttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/unit/core/TempFolder.h"
#include "tests/support/HttpTestServer.h"
#include "core/TzSha256.h"
#include "engine/base/MainQueue.h"

namespace {

using tz_http_test::HttpTestServer;
using tz_http_test::pumpUntil;
using TzEngine::TzHttpClient;

// Every event as one line ("begin <url>", "getting <total> <current>", ...), in order.
class Recorder : public TzEngine::TzHttpClientDelegate {
public:
    void onHttpGetError(TzHttpClient*, const char* file) override { add("error", file); }
    void onHttpGetBegin(TzHttpClient*, const char* file) override { add("begin", file); }
    void onHttpGetting(TzHttpClient*, const char* file, int total, int current) override {
        lastTotal = total;
        lastCurrent = current;
        add("getting", file);
    }
    void onHttpSpeed(TzHttpClient*, const char* file, int) override { add("speed", file); }
    void onHttpGetCompleted(TzHttpClient*, const char* file) override { add("completed", file); }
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
        files.push_back(file ? file : "(null)");
        // Downloads and text requests share one counter of endings, so a test can wait for
        // "finished == n" without knowing whether they succeed. Begin, progress and speed do not
        // count.
        if (events.back() == "error" || events.back() == "completed") ++finished;
        if (std::this_thread::get_id() != mainThread) allOnMainThread = false;
    }

    std::vector<std::string> events, files, replies, errors;
    int lastTotal = -1, lastCurrent = -1, finished = 0;
    bool allOnMainThread = true;
    // Taken when the recorder is constructed, so it must be constructed on the thread that drains
    // the queue.
    std::thread::id mainThread = std::this_thread::get_id();
};

// A file that cannot be opened reads as an empty string, so a lost target fails the comparison
// with "old" instead of passing unnoticed.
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
        // The queue is shared by the whole process. Draining it before the delegate is set keeps
        // leftovers of an earlier test out of this one.
        engine::MainQueue::shared().drain();
        client.setDelegate(&recorder);
    }

    // The order of these members matters: the server's initialiser reads big, and the client,
    // declared last, is destroyed first, while its delegate, the folder and the server still
    // exist. The body is 300 * 1024 + 3 = 307203 bytes, and its distinct ending shows up a
    // truncated file.
    std::string big = std::string(300 * 1024, 'x') + "end";
    HttpTestServer server{{{"/pack.bin", big}, {"/motd", "hello from the server"}}};
    TempFolder folder;
    Recorder recorder;
    TzHttpClient client;
};

TEST_F(TzHttpClientTest, DownloadsIntoNewFoldersWithProgressOnTheMainThread) {
    const std::string target = folder / "update/sub/pack.bin";
    ASSERT_TRUE(client.getFile(server.url("/pack.bin").c_str(), target.c_str()));
    ASSERT_TRUE(pumpUntil([&] { return recorder.finished == 1; }));

    ASSERT_GE(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events.front(), "begin");
    EXPECT_EQ(recorder.events.back(), "completed");
    // Skips the first and last event, checked above. Writing i + 1 < size() avoids subtracting
    // from an unsigned size.
    for (size_t i = 1; i + 1 < recorder.events.size(); ++i)
        EXPECT_TRUE(recorder.events[i] == "getting" || recorder.events[i] == "speed");
    for (const std::string& file : recorder.files) EXPECT_EQ(file, server.url("/pack.bin"));
    EXPECT_EQ(recorder.lastTotal, static_cast<int>(big.size()));
    EXPECT_EQ(recorder.lastCurrent, static_cast<int>(big.size()));
    EXPECT_TRUE(recorder.allOnMainThread);
    EXPECT_EQ(readFile(target), big);
    EXPECT_FALSE(std::filesystem::exists(target + ".part"));
    EXPECT_FALSE(client.isBusy());
}

// Failed downloads report Begin then Error, leave no part file and keep an older file:
// the refusals of the client (schemes, redirects) and the ways a server fails.
TEST_F(TzHttpClientTest, FailedDownloadsReportAnErrorAndKeepTheOldFile) {
    tz_http_test::UnansweredPort unanswered;
    TzHttpClient::Limits quick;
    // One second each, so that the port that never answers and the body that stalls fail soon
    // instead of holding up the wait below.
    quick.connectSeconds = 1;
    quick.stallSeconds = 1;
    client.setLimits(quick);
    const std::string local = "http://127.0.0.1:";
    const std::vector<std::string> urls = {
        server.url("/missing.bin"),                                     // a 404
        local + std::to_string(tz_http_test::closedPort()) + "/p.bin",  // refused
        local + std::to_string(unanswered.port()) + "/p.bin",           // never answers
        "ftp://127.0.0.1/pack.bin",                                     // not HTTP(S)
        server.url("/redirect-to?url=ftp://127.0.0.1/pack.bin"),        // redirected off HTTP(S)
        server.url("/redirect-to?url=file:///etc/hostname"),
        server.url("/redirect/6/pack.bin"),  // one redirect too many
        server.url("/cut/pack.bin"),         // closed before the announced end
        server.url("/stall/pack.bin"),       // stops sending
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        // Assigning keeps the object's address, so the delegate pointer given to the client in
        // SetUp stays valid while the counters start again from zero.
        recorder = Recorder();
        const std::string target = folder.write("old.bin", "old");
        // Even an ftp address is accepted here: a bad URL is reported through the error event, not
        // through the return value.
        ASSERT_TRUE(client.getFile(url.c_str(), target.c_str()));
        ASSERT_TRUE(pumpUntil([&] { return recorder.finished == 1; }));
        ASSERT_GE(recorder.events.size(), 2u);
        EXPECT_EQ(recorder.events.front(), "begin");
        EXPECT_EQ(recorder.events.back(), "error");
        // For the redirected cases this means that events name the URL that was asked for, not the
        // one it led to.
        EXPECT_EQ(recorder.files.back(), url);
        EXPECT_EQ(readFile(target), "old");
        EXPECT_FALSE(std::filesystem::exists(target + ".part"));
    }
}

// An update is code: with an expected SHA-256 only a body of that digest is kept; any
// other leaves the old file as it was and says why.
TEST_F(TzHttpClientTest, AnExpectedSha256KeepsOnlyTheFileThatHasIt) {
    const std::string motd = "395fbde1ff24ffd401dbf7c220bd1fe743bcc72017c20beae2f57a35329b70e7";
    std::string upper = motd, wrong = motd;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    // Swaps one digit for another, here the '2' at index 10 for '0'. The digest stays well formed,
    // so it passes the check at the call and can fail only against the downloaded body.
    wrong[10] = wrong[10] == '0' ? '1' : '0';
    struct Case {
        const char* name;
        std::string digest;
        bool kept;
    } cases[] = {{"matching", motd, true},
                 {"matching in capitals", upper, true},
                 {"one digit off", wrong, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder = Recorder();
        const std::string target = folder.write("motd.txt", "old");
        ASSERT_TRUE(client.getFile(server.url("/motd").c_str(), target.c_str(), c.digest.c_str()));
        ASSERT_TRUE(pumpUntil([&] { return recorder.finished == 1; }));
        EXPECT_EQ(recorder.events.back(), c.kept ? "completed" : "error");
        EXPECT_EQ(readFile(target), c.kept ? "hello from the server" : "old");
        EXPECT_FALSE(std::filesystem::exists(target + ".part"));
        if (!c.kept) {
            // The message must give the digest the body really had, in small letters, not the one
            // that was expected.
            EXPECT_NE(client.getLastError().find("SHA-256 is " + motd), std::string::npos)
                << client.getLastError();
        }
    }
    // A digest that is none is refused before anything is fetched.
    for (const char* digest :
         {"", "abc", "zz5fbde1ff24ffd401dbf7c220bd1fe743bcc72017c20beae2f57a35329b70e7"}) {
        // Too short, or 64 characters that are not all hexadecimal. The empty string is refused as
        // well and does not mean "no check"; leaving out the argument does.
        EXPECT_FALSE(client.getFile(server.url("/motd").c_str(), (folder / "x").c_str(), digest));
    }
    EXPECT_FALSE(client.isBusy());
}

TEST(TzSha256Test, KnownDigestsInPieces) {
    TzEngine::TzSha256 sha;
    // Asking for a digest before any data must not spoil the object: the pieces "a" and "bc" added
    // afterwards still have to give the digest of "abc".
    EXPECT_EQ(sha.hexDigest(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    sha.update("a", 1);
    sha.update("bc", 2);
    EXPECT_EQ(sha.hexDigest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Together with the six redirects among the failed downloads this fixes the limit at exactly five.
TEST_F(TzHttpClientTest, FollowsFiveRedirects) {
    const std::string target = folder / "pack.bin";
    ASSERT_TRUE(client.getFile(server.url("/redirect/5/pack.bin").c_str(), target.c_str()));
    ASSERT_TRUE(pumpUntil([&] { return recorder.finished == 1; }));
    EXPECT_EQ(recorder.events.back(), "completed");
    EXPECT_EQ(readFile(target), big);
}

// A certificate the system does not trust ends the transfer: verification stays on.
TEST_F(TzHttpClientTest, RefusesAServerWhoseCertificateIsNotTrusted) {
    const std::string cert = folder / "cert.pem", key = folder / "key.pem";
    // The certificate is self-signed but names the address the server is reached at, so the
    // missing trust is what must end the transfer, not a wrong name. With -nodes the key has no
    // passphrase.
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
        " -addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";
    HttpTestServer secure({{"/pack.bin", big}}, cert, key);
    ASSERT_TRUE(secure.listening());
    const std::string target = folder / "pack.bin";
    ASSERT_TRUE(client.getFile(secure.url("/pack.bin").c_str(), target.c_str()));
    ASSERT_TRUE(pumpUntil([&] { return recorder.finished == 1; }));
    EXPECT_EQ(recorder.events.front(), "begin");
    EXPECT_EQ(recorder.events.back(), "error");
    // Either no progress was reported, which leaves the initial -1, or a progress of 0.
    EXPECT_LE(recorder.lastCurrent, 0);  // not a byte of the body
    EXPECT_FALSE(std::filesystem::exists(target));
    // The client has to give up during the TLS handshake, before it sends a request.
    EXPECT_EQ(secure.requests(), 0);
}

// A slow body: progress at most about ten times a second, the speed once a second.
TEST_F(TzHttpClientTest, ReportsProgressAndSpeedAtTheirPace) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.getFile(server.url("/slow/pack.bin").c_str(), (folder / "p").c_str()));
    ASSERT_TRUE(pumpUntil([&] { return recorder.finished == 1; }));
    // Elapsed time in whole tenths of a second, started before the request so that it covers the
    // entire transfer. After 2350 ms it is 23, which allows at most 23 / 10 + 1 = 3 speed events
    // and 23 + 2 = 25 progress events.
    const auto tenths = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count() /
                        100;
    const auto count = [&](const char* event) {
        return std::count(recorder.events.begin(), recorder.events.end(), event);
    };
    EXPECT_EQ(recorder.events.back(), "completed");
    EXPECT_GE(count("speed"), 1);
    EXPECT_LE(count("speed"), tenths / 10 + 1);
    EXPECT_GE(count("getting"), 2);
    EXPECT_LE(count("getting"), tenths + 2);  // and the last one with the final size
    EXPECT_EQ(recorder.lastCurrent, static_cast<int>(big.size()));
}

// A client that goes mid-download takes its part file with it and leaves the target alone.
TEST_F(TzHttpClientTest, ADestroyedClientRemovesItsPartFile) {
    const std::string target = folder.write("pack.bin", "old");
    {
        TzHttpClient leaving;
        leaving.setDelegate(&recorder);
        leaving.getFile(server.url("/stall/pack.bin").c_str(), target.c_str());
        // Waits for the first byte to be reported, so the part file exists and the transfer is
        // under way when the client is destroyed.
        ASSERT_TRUE(pumpUntil([&] { return recorder.lastCurrent == 1; }));
        EXPECT_TRUE(std::filesystem::exists(target + ".part"));
    }
    // Checked right after the scope ends, so the destructor must have removed the file by the time
    // it returns.
    EXPECT_FALSE(std::filesystem::exists(target + ".part"));
    EXPECT_EQ(readFile(target), "old");
}

// Text replies up to 16 MiB are handed back; one byte more is an error.
TEST_F(TzHttpClientTest, TextRepliesAreCappedAtSixteenMebibytes) {
    // 16 * 1048576 = 16777216 bytes, the largest reply accepted. Both requests are queued at once,
    // so the counter has to reach 2.
    const size_t cap = 16u << 20;
    ASSERT_TRUE(client.requestSrvMsg(server.url("/large/" + std::to_string(cap)).c_str()));
    ASSERT_TRUE(client.requestSrvMsg(server.url("/large/" + std::to_string(cap + 1)).c_str()));
    ASSERT_TRUE(pumpUntil([&] { return recorder.finished == 2; }));
    ASSERT_EQ(recorder.replies.size(), 1u);
    EXPECT_EQ(recorder.replies[0].size(), cap);
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0], "the reply is longer than 16 MiB");
}

TEST_F(TzHttpClientTest, RequestsRunInOrderAndHandBackTheReplyText) {
    ASSERT_TRUE(client.requestSrvMsg(server.url("/motd").c_str()));
    // The server has no such page. The 404 in the middle must not stop the request queued behind
    // it.
    ASSERT_TRUE(client.requestSrvMsg(server.url("/nothing").c_str()));
    ASSERT_TRUE(client.requestSrvMsg(server.url("/motd").c_str()));
    ASSERT_TRUE(pumpUntil([&] { return recorder.finished == 3; }));
    EXPECT_EQ(recorder.replies,
              (std::vector<std::string>{"hello from the server", "hello from the server"}));
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_NE(recorder.errors[0].find("404"), std::string::npos) << recorder.errors[0];
    // Text requests answer only through their own two callbacks and raise none of the download
    // events.
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(TzHttpClientTest, RefusesMissingArgumentsWithoutEvents) {
    EXPECT_FALSE(client.getFile(nullptr, (folder / "a").c_str()));
    EXPECT_FALSE(client.getFile(server.url("/motd").c_str(), nullptr));
    EXPECT_FALSE(client.getFile("", (folder / "a").c_str()));
    EXPECT_FALSE(client.requestSrvMsg(nullptr));
    EXPECT_FALSE(client.isBusy());
    // Delivers whatever might have been queued, so that a stray event would be counted below.
    engine::MainQueue::shared().drain();
    EXPECT_EQ(recorder.finished, 0);
    EXPECT_EQ(server.requests(), 0);
}

// Events still queued when the client dies are dropped, not delivered to a dead object.
TEST_F(TzHttpClientTest, EventsOfADestroyedClientAreDropped) {
    // Declared outside the block so that it outlives the client.
    Recorder other;
    {
        TzHttpClient shortLived;
        shortLived.setDelegate(&other);
        shortLived.getFile(server.url("/pack.bin").c_str(), (folder / "p.bin").c_str());
        // Wait for the worker without draining, so every event is still queued.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (shortLived.isBusy() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The client stops being busy once the worker is done, even though none of its events has
        // been delivered yet.
        ASSERT_FALSE(shortLived.isBusy());
    }
    engine::MainQueue::shared().drain();
    EXPECT_TRUE(other.events.empty());
    // The download itself still counts: the file is in place without any event having been
    // delivered.
    EXPECT_EQ(readFile(folder / "p.bin"), big);
}

}  // namespace
