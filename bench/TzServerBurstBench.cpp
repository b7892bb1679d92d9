// The reference server under bursts of 1,000 connections: each connects, sends one request,
// reads its reply and goes, all at once. Figures: the time of one burst, and how much the
// server process's resident memory grew between the first burst and the last (flat: the
// sessions, their buffers and timers are all given back).
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/NetLoopback.h"
#include "bench/support/Rows.h"
#include "bench/support/Timing.h"
#include "core/PacketCodec.h"
#include "tools/tzserver/Server.h"

namespace {

constexpr int kConnections = 1000;
constexpr int kBursts = 20;
constexpr int32_t kEcho = 2001;

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

std::string echoRequest() {
    const std::string text = "[\"burst\"]\n\n";
    std::string packet(8, '\0');
    auto* head = reinterpret_cast<uint8_t*>(&packet[0]);
    TzEngine::PacketCodec::writeBigEndian32(static_cast<uint32_t>(4 + text.size()), head);
    TzEngine::PacketCodec::writeBigEndian32(kEcho, head + 4);
    return packet + text;
}

// One burst; false when a connection was refused or got no reply.
bool burst(asio::io_context& io, uint16_t port, const std::string& request) {
    std::vector<std::unique_ptr<asio::ip::tcp::socket>> sockets;
    const asio::ip::tcp::endpoint server(asio::ip::make_address("127.0.0.1"), port);
    asio::error_code error;
    for (int i = 0; i < kConnections && !error; ++i) {
        sockets.push_back(std::make_unique<asio::ip::tcp::socket>(io));
        sockets.back()->connect(server, error);
        if (!error) asio::write(*sockets.back(), asio::buffer(request), error);
    }
    for (auto& socket : sockets) {
        uint8_t head[12];
        if (!error) asio::read(*socket, asio::buffer(head), error);
        if (error) break;
        std::vector<uint8_t> body(TzEngine::PacketCodec::readBigEndian32(head) - 8);
        asio::read(*socket, asio::buffer(body), error);
    }
    return !error;
}

}  // namespace

int main() {
    // Both ends of every connection live in this process.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    asio::io_context serverIo;
    tzserver::MessageMap map;
    map.names = {{kEcho, "bench.echo"}};
    tzserver::ServerLimits limits;
    limits.maxConnections = kConnections;
    tzserver::Server server(serverIo, tzserver::LobbySettings{}, map, limits);
    uint16_t port = 0;
    if (!server.listen("127.0.0.1", 0, port)) return 1;
    std::thread loop([&] { serverIo.run(); });

    asio::io_context clientIo;
    const std::string request = echoRequest();
    bool served = burst(clientIo, port, request);
    // Closed connections leave the server when it reads their end; let it catch up.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const long afterFirst = residentKiB();
    std::vector<double> seconds;
    for (int i = 1; i < kBursts && served; ++i) {
        const double start = bench::now();
        served = burst(clientIo, port, request);
        seconds.push_back(bench::now() - start);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const long afterLast = residentKiB();
    serverIo.stop();
    loop.join();
    if (!served) {
        std::fprintf(stderr, "TzServerBurstBench: a connection of a burst was not served\n");
        return 1;
    }
    std::fprintf(stderr, "resident memory: %ld KiB after the first burst, %ld KiB after %d\n",
                 afterFirst, afterLast, kBursts);
    bench::printRow("tzserver burst of 1,000 connections", bench::percentile(seconds, 0.5) * 1e3,
                    bench::kNoReference, "ms");
    bench::printRow("tzserver memory growth, burst 1 to 20",
                    static_cast<double>(afterLast - afterFirst), bench::kNoReference, "KiB");
    return 0;
}
