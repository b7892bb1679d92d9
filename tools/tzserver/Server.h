// The reference server's listening side: accepts connections on one Asio loop and routes
// each request by its command name to the lobby or to the test scenarios' commands.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tools/tzserver/Lobby.h"
#include "tools/tzserver/Session.h"

namespace tzserver {

struct MessageMap {
    std::map<int32_t, std::string> names;
    int32_t unknownId = 0;  // an id the map does not hold
};

// Reads "name:id" lines; the first line of an id wins. False when the file cannot be read.
bool loadMessageMap(const std::string& path, MessageMap& map);

struct ServerLimits {
    SessionLimits session;
    // Connections served at once; one more is closed as soon as it is accepted.
    int maxConnections = 512;
    // Pause before accepting again after accept failed (out of file handles, say).
    int acceptRetryMilliseconds = 100;
};

class Server {
public:
    Server(asio::io_context& io, const LobbySettings& settings, MessageMap map,
           const ServerLimits& limits = ServerLimits());

    // Listens on host:port (0: an ephemeral port) and starts accepting; the bound port goes
    // to `bound`. False when the address is bad or taken.
    bool listen(const std::string& host, int port, uint16_t& bound);
    void stop();
    int connections() const { return m_connections; }

private:
    void acceptNext();
    void accepted(asio::ip::tcp::socket socket);
    void handle(Session& session, int32_t msgId, const Json::Value& args);

    asio::ip::tcp::acceptor m_acceptor;
    asio::steady_timer m_acceptRetry;
    Lobby m_lobby;
    MessageMap m_map;
    ServerLimits m_limits;
    int m_connections = 0;
    bool m_refusing = false;  // the cap was reached; logged once until it is free again
};

}  // namespace tzserver
