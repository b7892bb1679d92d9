// Round trips over loopback, timed at the server: it sends a packet and waits for the
// client's reply. The client is either a raw single-threaded socket client (blocking
// reads, TCP_NODELAY, no parsing: the floor) or the library itself: the connection thread,
// the main-thread hand-off, the dispatcher, a Lua handler and the message writer, with a
// main loop that sleeps until the connection posts.
//
//   echo: the handler answers with one request;
//   two requests: the handler sends two requests; the time until the second arrives.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/NetLoopback.h"
#include "bench/support/Rows.h"
#include "bench/support/Timing.h"
#include "core/TzDataTransThread.h"
#include "core/TzPath.h"
#include "engine/base/Ref.h"
#include "engine/lua/ScriptEngine.h"
#include "net/BusinessMsg.h"
#include "script/ScriptExport.h"

namespace {

using bench::Bytes;

constexpr int32_t kEchoId = 2001;
constexpr int32_t kTwoId = 2002;
constexpr int kWarmUp = 300;
constexpr int kRounds = 5000;
constexpr int kTwoRounds = 300;

struct Timings {
    std::vector<double> echo;    // µs until the reply
    std::vector<double> second;  // µs until the second of two requests
};

// The server side of one client: warm-up, then the rounds of each exchange.
void serve(int client, Timings& timings) {
    Bytes reply;
    for (int i = 0; i < kWarmUp + kRounds; ++i) {
        const Bytes echo = bench::serverFrame(kEchoId, "{\"n\":" + std::to_string(i) + "}");
        double start = bench::now();
        if (!bench::sendAll(client, echo.data(), echo.size()) || !bench::recvFrame(client, reply))
            return;
        if (i >= kWarmUp) timings.echo.push_back((bench::now() - start) * 1e6);
    }
    for (int i = 0; i < kTwoRounds; ++i) {
        const Bytes two = bench::serverFrame(kTwoId, "{\"n\":" + std::to_string(i) + "}");
        double start = bench::now();
        if (!bench::sendAll(client, two.data(), two.size()) || !bench::recvFrame(client, reply) ||
            !bench::recvFrame(client, reply))
            return;
        timings.second.push_back((bench::now() - start) * 1e6);
    }
}

// The request the raw client answers with: length, id, "[n]" and two line feeds.
void rawRequest(int fd, int32_t msgId) {
    static const char text[] = "[1]\n\n";
    uint8_t packet[64];
    size_t size =
        TzEngine::PacketCodec::encode(msgId, text, sizeof text - 1, packet, sizeof packet);
    bench::sendAll(fd, packet, size);
}

Timings runRaw() {
    bench::Listener listener;
    Timings timings;
    std::thread client([port = listener.port()] {
        int fd = bench::connectRaw(port);
        Bytes frame;
        while (bench::recvFrame(fd, frame)) {
            const int32_t id =
                static_cast<int32_t>(TzEngine::PacketCodec::readBigEndian32(frame.data()));
            rawRequest(fd, id);
            if (id == kTwoId) rawRequest(fd, id);
        }
        ::close(fd);
    });
    int server = listener.accept();
    serve(server, timings);
    ::close(server);
    client.join();
    return timings;
}

const char* const kHandlers =
    "function onEcho()\n"
    "  local n = BusinessMsg:getSingleton():getData():getGroupInt('', 'n')\n"
    "  local w = DataWriter:new_local('testService.echo')\n"
    "  w:addInt(n)\n"
    "  w:send(false)\n"
    "end\n"
    "function onTwo()\n"
    "  for i = 1, 2 do\n"
    "    local w = DataWriter:new_local('testService.two')\n"
    "    w:addInt(i)\n"
    "    w:send(false)\n"
    "  end\n"
    "end\n";

Timings runOurs(const std::string& dataDir) {
    engine::ScriptEngineManager::shared().setScriptEngine(engine::ScriptEngine::create());
    engine::ScriptEngine* scripts = engine::ScriptEngineManager::shared().getScriptEngine();
    tolua_scriptexport_open(scripts->getLuaState());
    scripts->executeString(kHandlers);
    TzEngine::TzPath::setDataPath(dataDir.c_str());
    TzEngine::BusinessMsg* dispatcher = TzEngine::BusinessMsg::getSingleton();
    dispatcher->luaRCMD("testService.echo", "onEcho");
    dispatcher->luaRCMD("testService.two", "onTwo");

    bench::Listener listener;
    bench::WakingMainLoop mainLoop;
    Timings timings;
    bool done = false;
    std::mutex doneMutex;
    dispatcher->connect("127.0.0.1", listener.port());
    std::thread server([&] {
        int client = listener.accept();
        serve(client, timings);
        ::close(client);
        std::lock_guard<std::mutex> lock(doneMutex);
        done = true;
    });
    mainLoop.runUntil([&] {
        std::lock_guard<std::mutex> lock(doneMutex);
        return done;
    });
    server.join();
    dispatcher->disConnect();
    TzEngine::BusinessMsg::purgeSingleton();
    TzEngine::TzDataTransThread::purgeSingleton();
    engine::ScriptEngineManager::shared().removeScriptEngine();
    engine::AutoreleasePool::shared().drain();
    return timings;
}

std::string makeDataFolder() {
    char pattern[] = "/tmp/tz-echo-bench-XXXXXX";
    std::string dir = ::mkdtemp(pattern);
    ::mkdir((dir + "/data").c_str(), 0755);
    std::ofstream(dir + "/data/remote.txt") << "testService.echo:2001\ntestService.two:2002\n";
    return dir;
}

void printRows(Timings ours, Timings raw) {
    if (ours.second.size() < size_t(kTwoRounds) || raw.second.size() < size_t(kTwoRounds)) {
        std::fprintf(stderr, "a run ended early: ours %zu, raw %zu rounds\n", ours.echo.size(),
                     raw.echo.size());
        return;
    }
    auto row = [](const char* name, double o, double r) { bench::printRow(name, o, r, "us"); };
    row("echo round trip p50", bench::percentile(ours.echo, 0.5), bench::percentile(raw.echo, 0.5));
    row("echo round trip p99", bench::percentile(ours.echo, 0.99),
        bench::percentile(raw.echo, 0.99));
    row("echo round trip max", bench::percentile(ours.echo, 1), bench::percentile(raw.echo, 1));
    row("second of two requests p50", bench::percentile(ours.second, 0.5),
        bench::percentile(raw.second, 0.5));
    row("second of two requests max", bench::percentile(ours.second, 1),
        bench::percentile(raw.second, 1));
}

}  // namespace

int main() {
    const std::string dataDir = makeDataFolder();
    Timings raw = runRaw();
    Timings ours = runOurs(dataDir);
    printRows(std::move(ours), std::move(raw));
    std::filesystem::remove_all(dataDir);
    return 0;
}
