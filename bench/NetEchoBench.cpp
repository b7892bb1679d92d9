// Round trips over loopback, timed at the server: it sends a packet and waits for the
// client's reply. The client is either a raw single-threaded socket client (blocking
// reads, TCP_NODELAY, no parsing: the floor) or the library itself: the connection thread,
// the main-thread hand-off, the dispatcher, a Lua handler and the message writer, with a
// main loop that sleeps until work arrives. Both are connected at once and one server
// thread serves them in alternating blocks of rounds, so that a change in the machine's
// load or power state during the run weighs on both alike.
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
constexpr int kBlocks = 20;  // each client's rounds come in this many blocks

struct Timings {
    std::vector<double> echo;    // µs until the reply
    std::vector<double> second;  // µs until the second of two requests
};

// `rounds` exchanges of message `id` with one client, each answered by `replies` frames;
// their times go to `out` (none for a warm-up). False when the client went away.
bool exchange(int client, int32_t id, int rounds, int replies, std::vector<double>* out) {
    Bytes reply;
    for (int i = 0; i < rounds; ++i) {
        const Bytes packet = bench::serverFrame(id, "{\"n\":" + std::to_string(i) + "}");
        const double start = bench::now();
        if (!bench::sendAll(client, packet.data(), packet.size())) return false;
        for (int r = 0; r < replies; ++r) {
            if (!bench::recvFrame(client, reply)) return false;
        }
        if (out) out->push_back((bench::now() - start) * 1e6);
    }
    return true;
}

// Warms both clients up, then serves them block by block, the first of each block taking
// turns.
void serve(const int clients[2], Timings timings[2]) {
    for (int c = 0; c < 2; ++c) {
        if (!exchange(clients[c], kEchoId, kWarmUp, 1, nullptr)) return;
    }
    for (int block = 0; block < kBlocks; ++block) {
        for (int turn = 0; turn < 2; ++turn) {
            const int c = (block + turn) % 2;
            if (!exchange(clients[c], kEchoId, kRounds / kBlocks, 1, &timings[c].echo) ||
                !exchange(clients[c], kTwoId, kTwoRounds / kBlocks, 2, &timings[c].second))
                return;
        }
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

// The raw client: answers every frame until the server closes.
void rawClient(int fd) {
    Bytes frame;
    while (bench::recvFrame(fd, frame)) {
        const int32_t id =
            static_cast<int32_t>(TzEngine::PacketCodec::readBigEndian32(frame.data()));
        rawRequest(fd, id);
        if (id == kTwoId) rawRequest(fd, id);
    }
    ::close(fd);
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

// Index 0: the library, 1: the raw client.
void run(const std::string& dataDir, Timings timings[2]) {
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
    bool done = false;
    std::mutex doneMutex;
    // The raw client connects first, so the first accepted client is the raw one.
    std::thread raw(rawClient, bench::connectRaw(listener.port()));
    const int rawServer = listener.accept();
    dispatcher->connect("127.0.0.1", listener.port());
    std::thread server([&] {
        const int clients[2] = {listener.accept(), rawServer};
        serve(clients, timings);
        for (int client : clients) ::close(client);
        std::lock_guard<std::mutex> lock(doneMutex);
        done = true;
    });
    mainLoop.runUntil([&] {
        std::lock_guard<std::mutex> lock(doneMutex);
        return done;
    });
    server.join();
    raw.join();
    dispatcher->disConnect();
    TzEngine::BusinessMsg::purgeSingleton();
    TzEngine::TzDataTransThread::purgeSingleton();
    engine::ScriptEngineManager::shared().removeScriptEngine();
    engine::AutoreleasePool::shared().drain();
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
    Timings timings[2];
    run(dataDir, timings);
    printRows(std::move(timings[0]), std::move(timings[1]));
    std::filesystem::remove_all(dataDir);
    return 0;
}
