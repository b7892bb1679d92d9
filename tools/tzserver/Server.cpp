/*
 * Accepts TCP connections and turns each into a session whose requests come back to the server by
 * callback. A request's numeric id is looked up in the message map; heartbeats are answered on the
 * spot, and other known commands go to the lobby first and to the scenario commands if the lobby
 * declines. The connection count rises on acceptance and falls in the session's close callback.
 */
#include "tools/tzserver/Server.h"

#include <cstdio>
#include <fstream>

#include "tools/tzserver/ScenarioCommands.h"
#include "tools/tzserver/ServerLog.h"

namespace tzserver {

bool loadMessageMap(const std::string& path, MessageMap& map) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    int32_t highest = 0;
    while (std::getline(in, line)) {
        char name[128] = {0};
        int id = 0;
        // Both the name and a nonzero number must be read, so blank or malformed lines are
        // skipped, as is a name longer than 127 characters, because the colon is then not where
        // sscanf expects it.
        if (std::sscanf(line.c_str(), "%127[^:]:%d", name, &id) == 2 && id != 0) {
            map.names.emplace(id, name);
            if (id > highest) highest = id;
        }
    }
    // With ids 3 and 7 in the file this gives 8.
    map.unknownId = highest + 1;
    return true;
}

Server::Server(asio::io_context& io, const LobbySettings& settings, MessageMap map,
               const ServerLimits& limits)
    : m_acceptor(io),
      m_acceptRetry(io),
      m_lobby(io, settings),
      m_map(std::move(map)),
      m_limits(limits) {}

bool Server::listen(const std::string& host, int port, uint16_t& bound) {
    asio::error_code error;
    const auto address = asio::ip::make_address(host, error);
    if (error) return false;
    const asio::ip::tcp::endpoint endpoint(address, static_cast<uint16_t>(port));
    m_acceptor.open(endpoint.protocol(), error);
    // Must come before bind, so that a restarted server can take a port whose old connections
    // still linger.
    if (!error) m_acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) m_acceptor.bind(endpoint, error);
    if (!error) m_acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) return false;
    bound = m_acceptor.local_endpoint().port();
    acceptNext();
    return true;
}

void Server::stop() {
    asio::error_code ignored;
    m_acceptor.close(ignored);
    m_acceptRetry.cancel();
}

void Server::acceptNext() {
    m_acceptor.async_accept([this](asio::error_code error, asio::ip::tcp::socket socket) {
        // After stop() the acceptor is closed; returning here ends the accept chain instead of
        // starting a retry.
        if (error == asio::error::operation_aborted || !m_acceptor.is_open()) return;
        if (!error) {
            accepted(std::move(socket));
            return acceptNext();
        }
        // Accepting again at once would fail the same way in a busy loop.
        logWarning("accept failed: %s; retrying in %d ms", error.message().c_str(),
                   m_limits.acceptRetryMilliseconds);
        m_acceptRetry.expires_after(std::chrono::milliseconds(m_limits.acceptRetryMilliseconds));
        m_acceptRetry.async_wait([this](asio::error_code timer) {
            if (!timer) acceptNext();
        });
    });
}

void Server::accepted(asio::ip::tcp::socket socket) {
    // With a cap of 512, the 513th socket is closed here without a session, so neither the count
    // nor the lobby sees it.
    if (m_connections >= m_limits.maxConnections) {
        if (!m_refusing) logWarning("%d connections: refusing more", m_connections);
        m_refusing = true;
        asio::error_code ignored;
        socket.close(ignored);
        return;
    }
    if (m_refusing) std::printf("tzserver: accepting connections again\n");
    m_refusing = false;
    ++m_connections;
    // The callbacks hold a bare pointer to the server, which must therefore outlive its sessions.
    auto session = std::make_shared<Session>(
        std::move(socket), m_limits.session,
        [this](Session& s, int32_t msgId, const Json::Value& args) { handle(s, msgId, args); },
        [this](Session& s) {
            // Balances the increment above, since a session runs its close callback once.
            --m_connections;
            m_lobby.drop(s);
        });
    session->start();
}

void Server::handle(Session& session, int32_t msgId, const Json::Value& args) {
    auto named = m_map.names.find(msgId);
    if (named == m_map.names.end()) return session.send(msgId, 404, "{}");
    const std::string& command = named->second;
    if (command == "loginServiceImpl.heartBeat") {
        // Answered, so that a client that hears nothing back knows the server is gone.
        ++session.heartbeats;
        return session.send(msgId, 0, "{}");
    }
    ++session.requests;
    if (!m_lobby.handle(session, msgId, command, args))
        handleScenarioCommand(session, msgId, command, args, m_map.unknownId);
}

}  // namespace tzserver
