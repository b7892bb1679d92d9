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

class Server {
public:
    Server(asio::io_context& io, const LobbySettings& settings, MessageMap map);

    // Listens on host:port (0: an ephemeral port) and starts accepting; the bound port goes
    // to `bound`. False when the address is bad or taken.
    bool listen(const std::string& host, int port, uint16_t& bound);
    void stop();

private:
    void acceptNext();
    void handle(Session& session, int32_t msgId, const Json::Value& args);

    asio::ip::tcp::acceptor m_acceptor;
    Lobby m_lobby;
    MessageMap m_map;
};

}  // namespace tzserver
