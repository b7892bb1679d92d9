// tzserver: the reference game server, for the sample game, local runs and end-to-end tests.
//
//   tzserver --map <remote.txt> [--host 127.0.0.1] [--port 0] [--port-file <path>]
//            [--max-seconds 120] [--password-file <path>] [--seed N] [--rooms 4]
//            [--move-seconds 20] [--bot-ms 800] [--move-limit 100]
//            [--idle-seconds 90] [--max-connections 512]
//
// Rooms without a seed of their own play --seed + the number of matches started before;
// without --seed the base is drawn afresh each run (and logged).
//
// It speaks the client's wire protocol over TCP (see core/PacketCodec.h):
//   client -> server: L (4) | message id (4) | JSON argument array + "\n\n"
//   server -> client: L (4) | message id (4) | error code (4) | body
// A body sent with message id 0 and error code 0 is a text envelope
// {"srId": command, "statusCode": 0, "date": server ms, ...payload}.
//
// The sample game's commands (login, rooms, matches of the flip game) are the lobby's
// (Lobby.h; the conversation is docs/demo-protocol.md). The message map gives every other
// request's command name, and the test scenarios use these:
//   loginServiceImpl.heartBeat  counts it; reply {} under its id (the client waits for
//                               something after a heartbeat)
//   *.envelope                  text envelope {"srId": command, "args": [...]} (id 0)
//   *.fail                      text envelope with statusCode args[0] and
//                               statusMessage args[1]
//   *.error                     reply under the request's id with error code args[0] and
//                               the body args[1] sent as it is (it need not parse)
//   *.unknownId                 reply under an id the map does not hold
//   *.stats                     text envelope {"srId": command, "heartbeats": n,
//                               "requests": n} counted over this connection
//   *.close                     the server closes the connection
//   PKService.move              (outside a room) text envelope of srId "PKService.result"
//                               whose "obj" is a game string: args[0] relayed as given when
//                               it holds a "|"; else ["open", pos] ->
//                               "a|pos:data|k:box,lev|k:turn", ["move", from, to] ->
//                               "b|from:to:data|k:box,lev|k:turn", ["fire", lev, from, to]
//                               -> "c|lev|from:to,to:data-money|k:box,lev|k:turn", ["end"]
//                               -> "result:1@2,hostExp:30,hostGold:100,oppExp:10,oppGold:50"
//                               (piece data from a fixed per-connection board, the turn
//                               alternating 1, 2)
//   anything else               echo: reply under the request's id, error code 0,
//                               body {"cmd": command, "args": [...]}
//   an id not in the map        reply under that id with error code 404, body "{}"
//
// One Asio loop on one thread serves every connection and room. It exits by itself after
// --max-seconds (0: never) so that a test that loses track of it leaves nothing behind.
// The login password comes from --password-file or the TZSERVER_PASSWORD environment
// variable, never from the command line; without either every password is taken.
// A connection that sends nothing for --idle-seconds (0: never) is closed, and so is one
// whose unread replies pass 1 MiB; connections beyond --max-connections are closed when
// accepted. Failures go to standard error as "tzserver: warning: ..." or "... error: ...".
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "tools/tzserver/Server.h"
#include "tools/tzserver/ServerLog.h"

namespace {

using tzserver::LobbySettings;
using tzserver::MessageMap;
using tzserver::Server;
using tzserver::ServerLimits;

struct Options {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string portFile;
    std::string mapFile;
    std::string passwordFile;
    int maxSeconds = 120;
    std::optional<uint64_t> seed;  // none: a fresh base seed every run
    LobbySettings lobby;
    ServerLimits limits;
};

bool parseNumber(const char* text, long long low, long long high, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && out >= low && out <= high;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        long long n = 0;
        if (flag == "--host")
            options.host = value;
        else if (flag == "--map")
            options.mapFile = value;
        else if (flag == "--port-file")
            options.portFile = value;
        else if (flag == "--password-file")
            options.passwordFile = value;
        else if (flag == "--port" && parseNumber(value, 0, 65535, n))
            options.port = static_cast<int>(n);
        else if (flag == "--max-seconds" && parseNumber(value, 0, 1 << 30, n))
            options.maxSeconds = static_cast<int>(n);
        else if (flag == "--seed" && parseNumber(value, 0, 1LL << 62, n))
            options.seed = static_cast<uint64_t>(n);
        else if (flag == "--rooms" && parseNumber(value, 0, 100, n))
            options.lobby.rooms = static_cast<int>(n);
        else if (flag == "--move-seconds" && parseNumber(value, 1, 3600, n))
            options.lobby.moveMilliseconds = static_cast<int>(n) * 1000;
        else if (flag == "--bot-ms" && parseNumber(value, 0, 60000, n))
            options.lobby.botMilliseconds = static_cast<int>(n);
        else if (flag == "--move-limit" && parseNumber(value, 1, 10000, n))
            options.lobby.moveLimit = static_cast<int>(n);
        else if (flag == "--idle-seconds" && parseNumber(value, 0, 86400, n))
            options.limits.session.idleMilliseconds = static_cast<int>(n) * 1000;
        else if (flag == "--max-connections" && parseNumber(value, 1, 1 << 20, n))
            options.limits.maxConnections = static_cast<int>(n);
        else
            return false;
    }
    return !options.mapFile.empty();
}

bool loadPassword(Options& options) {
    if (!options.passwordFile.empty()) {
        std::ifstream in(options.passwordFile);
        std::string line;
        if (!in || !std::getline(in, line)) return false;
        options.lobby.password = line;
    } else if (const char* fromEnvironment = std::getenv("TZSERVER_PASSWORD")) {
        options.lobby.password = fromEnvironment;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: tzserver --map <remote.txt> [--host 127.0.0.1] [--port 0] "
                     "[--port-file <path>] [--max-seconds 120] [--password-file <path>] "
                     "[--seed N] [--rooms 4] [--move-seconds 20] [--bot-ms 800] [--move-limit 100] "
                     "[--idle-seconds 90] [--max-connections 512]\n");
        return 2;
    }
    MessageMap map;
    if (!tzserver::loadMessageMap(options.mapFile, map)) {
        tzserver::logError("cannot read the message map %s", options.mapFile.c_str());
        return 2;
    }
    if (!loadPassword(options)) {
        tzserver::logError("cannot read the password file %s", options.passwordFile.c_str());
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    // Without --seed every run deals other boards; the base is logged so a run can be repeated.
    options.lobby.seed = options.seed ? *options.seed : std::random_device{}() % 1000000000u;

    asio::io_context io;
    Server server(io, options.lobby, std::move(map), options.limits);
    uint16_t port = 0;
    if (!server.listen(options.host, options.port, port)) {
        tzserver::logError("cannot listen on %s:%d", options.host.c_str(), options.port);
        return 1;
    }
    if (!options.portFile.empty()) {
        // Written then renamed, so a reader never sees a half-written number.
        const std::string temp = options.portFile + ".tmp";
        std::ofstream(temp) << port << "\n";
        std::rename(temp.c_str(), options.portFile.c_str());
    }
    std::printf("tzserver: listening on %s:%u, base seed %llu%s\n", options.host.c_str(), port,
                static_cast<unsigned long long>(options.lobby.seed),
                options.lobby.password ? "" : " (no password set: every login is taken)");
    std::fflush(stdout);

    asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([&io](asio::error_code, int) { io.stop(); });
    asio::steady_timer deadline(io);
    if (options.maxSeconds > 0) {
        deadline.expires_after(std::chrono::seconds(options.maxSeconds));
        deadline.async_wait([&io](asio::error_code error) {
            if (!error) io.stop();
        });
    }
    io.run();
    server.stop();
    return 0;
}
