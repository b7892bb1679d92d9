// tzserver: a reference game server for local runs and end-to-end tests.
//
//   tzserver --map <remote.txt> [--host 127.0.0.1] [--port 0] [--port-file <path>]
//            [--max-seconds 120]
//
// It speaks the client's wire protocol over TCP (see net/PacketCodec.h):
//   client -> server: L (4) | message id (4) | JSON argument array + "\n\n"
//   server -> client: L (4) | message id (4) | error code (4) | body
// A body sent with message id 0 and error code 0 is a text envelope
// {"srId": command, "statusCode": 0, "date": server ms, ...payload}.
//
// The message map gives each request's command name. What the server does with it:
//   loginServiceImpl.heartBeat  counts it; no reply (the client never waits for one)
//   *.envelope                  text envelope {"srId": command, "args": [...]} (id 0)
//   *.fail                      text envelope with statusCode args[0] and
//                               statusMessage args[1]
//   *.error                     reply under the request's id with error code args[0] and
//                               the body args[1] sent as it is (it need not parse)
//   *.unknownId                 reply under an id the map does not hold
//   *.stats                     text envelope {"srId": command, "heartbeats": n,
//                               "requests": n} counted over this connection
//   *.close                     the server closes the connection
//   PKService.move              text envelope of srId "PKService.result" whose "obj" is a
//                               game string: args[0] relayed as given when it holds a
//                               "|"; else ["open", pos] -> "a|pos:data|k:box,lev|k:turn",
//                               ["move", from, to] -> "b|from:to:data|k:box,lev|k:turn",
//                               ["fire", lev, from, to] -> "c|lev|from:to,to:data-money|
//                               k:box,lev|k:turn", ["end"] -> the result string
//                               "result:1@2,hostExp:30,hostGold:100,oppExp:10,oppGold:50"
//                               (piece data comes from a fixed per-connection board, the
//                               turn alternates 1, 2)
//   anything else               echo: reply under the request's id, error code 0,
//                               body {"cmd": command, "args": [...]}
//   an id not in the map        reply under that id with error code 404, body "{}"
//
// Single-threaded on poll(); any number of clients; it exits by itself after
// --max-seconds so that a test that loses track of it leaves nothing behind. Only for
// loopback use: it trusts its clients.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "net/PacketCodec.h"

namespace {

using TzEngine::PacketCodec;
using TzEngine::PacketDecoder;

struct Options {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string portFile;
    std::string mapFile;
    int maxSeconds = 120;
};

struct Client {
    int fd = -1;
    PacketDecoder decoder;
    std::string out;
    bool closing = false;
    int heartbeats = 0;
    int requests = 0;
    std::map<int, int> board;  // position -> piece data, filled on first look
    int turn = 1;
};

std::map<int32_t, std::string> g_names;
int32_t g_unknownId = 0;

// Piece data of a cell: fixed by the position, so runs are repeatable.
int pieceAt(Client& client, int pos) {
    auto it = client.board.find(pos);
    if (it == client.board.end()) it = client.board.emplace(pos, (pos * 7) % 24 + 1).first;
    return it->second;
}

std::string gameString(Client& client, const Json::Value& args) {
    auto arg = [&args](unsigned i) {
        return args.isArray() && i < args.size() ? args[i] : Json::Value();
    };
    auto num = [&arg](unsigned i) { return arg(i).isInt() ? arg(i).asInt() : 0; };
    const std::string kind = arg(0).isString() ? arg(0).asString() : "";
    if (kind.find('|') != std::string::npos) return kind;
    if (kind == "end") return "result:1@2,hostExp:30,hostGold:100,oppExp:10,oppGold:50";
    const int turn = client.turn;
    client.turn = turn == 1 ? 2 : 1;
    const std::string tail = "|k:0,0|k:" + std::to_string(turn);
    if (kind == "open") {
        const int pos = num(1);
        return "a|" + std::to_string(pos) + ":" + std::to_string(pieceAt(client, pos)) + tail;
    }
    if (kind == "move") {
        const int from = num(1), to = num(2);
        const int piece = pieceAt(client, from);
        client.board[to] = piece;
        client.board[from] = 0;
        return "b|" + std::to_string(from) + ":" + std::to_string(to) + ":" +
               std::to_string(piece) + tail;
    }
    if (kind == "fire") {
        const int lev = num(1), from = num(2), to = num(3);
        const int hit = pieceAt(client, to);
        client.board[to] = 0;
        return "c|" + std::to_string(lev) + "|" + std::to_string(from) + ":" + std::to_string(to) +
               "," + std::to_string(to) + ":" + std::to_string(hit) + "-" +
               std::to_string(hit * 5) + tail;
    }
    return "";
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool loadMap(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    int32_t highest = 0;
    while (std::getline(in, line)) {
        char name[128] = {0};
        int id = 0;
        if (std::sscanf(line.c_str(), "%127[^:]:%d", name, &id) == 2 && id != 0) {
            if (!g_names.count(id)) g_names[id] = name;
            if (id > highest) highest = id;
        }
    }
    g_unknownId = highest + 1;
    return true;
}

std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

double nowMs() {
    using namespace std::chrono;
    return static_cast<double>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void queuePacket(Client& client, int32_t msgId, int32_t errorCode, const std::string& body) {
    uint8_t head[12];
    PacketCodec::writeBigEndian32(static_cast<uint32_t>(8 + body.size()), head);
    PacketCodec::writeBigEndian32(static_cast<uint32_t>(msgId), head + 4);
    PacketCodec::writeBigEndian32(static_cast<uint32_t>(errorCode), head + 8);
    client.out.append(reinterpret_cast<const char*>(head), sizeof head);
    client.out.append(body);
}

void queueEnvelope(Client& client, Json::Value envelope) {
    envelope["date"] = nowMs();  // a real number, as the client's clock expects
    queuePacket(client, 0, 0, compact(envelope));
}

void handleRequest(Client& client, const uint8_t* frame, size_t size) {
    if (size < 4) return;
    const int32_t msgId = static_cast<int32_t>(PacketCodec::readBigEndian32(frame));
    const std::string text(reinterpret_cast<const char*>(frame + 4), size - 4);
    Json::Value args;
    Json::CharReaderBuilder readerBuilder;
    std::unique_ptr<Json::CharReader> reader(readerBuilder.newCharReader());
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &args, &errors))
        args = Json::Value();

    auto named = g_names.find(msgId);
    if (named == g_names.end()) {
        queuePacket(client, msgId, 404, "{}");
        return;
    }
    const std::string& command = named->second;
    if (command == "loginServiceImpl.heartBeat") {
        ++client.heartbeats;
        return;
    }
    ++client.requests;
    auto arg = [&args](unsigned i) {
        return args.isArray() && i < args.size() ? args[i] : Json::Value();
    };

    if (endsWith(command, ".close")) {
        client.closing = true;
    } else if (endsWith(command, ".envelope")) {
        Json::Value envelope;
        envelope["srId"] = command;
        envelope["statusCode"] = 0;
        envelope["args"] = args;
        queueEnvelope(client, envelope);
    } else if (endsWith(command, ".fail")) {
        Json::Value envelope;
        envelope["srId"] = command;
        envelope["statusCode"] = arg(0).isInt() ? arg(0).asInt() : 1;
        envelope["statusMessage"] = arg(1).isString() ? arg(1).asString() : "failed";
        queueEnvelope(client, envelope);
    } else if (endsWith(command, ".error")) {
        const int32_t code = arg(0).isInt() ? arg(0).asInt() : 1;
        queuePacket(client, msgId, code, arg(1).isString() ? arg(1).asString() : "{}");
    } else if (endsWith(command, ".unknownId")) {
        queuePacket(client, g_unknownId, 0, "{}");
    } else if (endsWith(command, ".stats")) {
        Json::Value envelope;
        envelope["srId"] = command;
        envelope["statusCode"] = 0;
        envelope["heartbeats"] = client.heartbeats;
        envelope["requests"] = client.requests;
        queueEnvelope(client, envelope);
    } else if (command == "PKService.move") {
        Json::Value envelope;
        envelope["srId"] = "PKService.result";
        envelope["statusCode"] = 0;
        envelope["obj"] = gameString(client, args);
        queueEnvelope(client, envelope);
    } else {
        Json::Value body;
        body["cmd"] = command;
        body["args"] = args;
        queuePacket(client, msgId, 0, compact(body));
    }
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (flag == "--host")
            options.host = value;
        else if (flag == "--port")
            options.port = std::atoi(value);
        else if (flag == "--port-file")
            options.portFile = value;
        else if (flag == "--map")
            options.mapFile = value;
        else if (flag == "--max-seconds")
            options.maxSeconds = std::atoi(value);
        else
            return false;
    }
    return !options.mapFile.empty();
}

int openListener(const Options& options, uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(options.port));
    if (::inet_pton(AF_INET, options.host.c_str(), &address.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: tzserver --map <remote.txt> [--host 127.0.0.1] [--port 0] "
                     "[--port-file <path>] [--max-seconds 120]\n");
        return 2;
    }
    if (!loadMap(options.mapFile)) {
        std::fprintf(stderr, "tzserver: cannot read the message map %s\n", options.mapFile.c_str());
        return 2;
    }
    ::signal(SIGPIPE, SIG_IGN);
    uint16_t port = 0;
    const int listener = openListener(options, port);
    if (listener < 0) {
        std::fprintf(stderr, "tzserver: cannot listen on %s:%d\n", options.host.c_str(),
                     options.port);
        return 1;
    }
    if (!options.portFile.empty()) {
        // Written then renamed, so a reader never sees a half-written number.
        const std::string temp = options.portFile + ".tmp";
        std::ofstream(temp) << port << "\n";
        std::rename(temp.c_str(), options.portFile.c_str());
    }
    std::printf("tzserver: listening on %s:%u\n", options.host.c_str(), port);
    std::fflush(stdout);

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(options.maxSeconds);
    std::vector<std::unique_ptr<Client>> clients;
    while (std::chrono::steady_clock::now() < deadline) {
        std::vector<pollfd> fds;
        fds.push_back({listener, POLLIN, 0});
        for (auto& client : clients) {
            short events = POLLIN;
            if (!client->out.empty()) events |= POLLOUT;
            fds.push_back({client->fd, events, 0});
        }
        if (::poll(fds.data(), fds.size(), 200) < 0) continue;
        if (fds[0].revents & POLLIN) {
            int fd = ::accept(listener, nullptr, nullptr);
            if (fd >= 0) {
                auto client = std::make_unique<Client>();
                client->fd = fd;
                clients.push_back(std::move(client));
            }
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            Client& client = *clients[i - 1];
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                uint8_t buffer[4096];
                ssize_t got = ::recv(client.fd, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    client.closing = true;
                    client.out.clear();
                } else if (!client.decoder.feed(buffer, static_cast<size_t>(got),
                                                [&client](const uint8_t* body, size_t size) {
                                                    handleRequest(client, body, size);
                                                })) {
                    client.closing = true;
                    client.out.clear();
                }
            }
            if (!client.out.empty()) {
                ssize_t sent =
                    ::send(client.fd, client.out.data(), client.out.size(), MSG_NOSIGNAL);
                if (sent > 0)
                    client.out.erase(0, static_cast<size_t>(sent));
                else if (sent < 0 && errno != EAGAIN)
                    client.out.clear(), client.closing = true;
            }
        }
        for (auto it = clients.begin(); it != clients.end();) {
            if ((*it)->closing && (*it)->out.empty()) {
                ::close((*it)->fd);
                it = clients.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& client : clients) ::close(client->fd);
    ::close(listener);
    return 0;
}
