// Login, the rooms and the matches played in them: the sample game's side of the server.
// The conversation is written down in docs/demo-protocol.md.
#pragma once

#include <json/json.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/tzserver/FlipMatch.h"
#include "tools/tzserver/Session.h"

namespace tzserver {

struct LobbySettings {
    std::optional<std::string> password;  // none: every password is taken
    uint64_t seed = 1;                    // rooms without their own seed use seed + match count
    int rooms = 4;
    int moveMilliseconds = 20000;  // a person's time limit; clients see whole seconds
    int botMilliseconds = 800;
    int moveLimit = FlipMatch::kMoveLimit;

    int moveSeconds() const { return (moveMilliseconds + 999) / 1000; }
};

class Lobby {
public:
    Lobby(asio::io_context& io, LobbySettings settings);
    ~Lobby();

    // Handles the request when it is one of the lobby's commands; false otherwise.
    bool handle(Session& session, int32_t msgId, const std::string& command,
                const Json::Value& args);
    // The connection is gone: it leaves its room (giving up a running match).
    void drop(Session& session);

private:
    struct Seat {
        std::weak_ptr<Session> person;  // expired for a bot
        std::string name;
        bool bot = false;
        bool ready = false;
    };
    struct Room {
        explicit Room(asio::io_context& io) : moveTimer(io) {}
        int id = 0;
        std::string name;
        std::string mode = "bot";
        std::optional<uint64_t> seed;
        bool created = false;  // made by a player, removed once empty
        uint64_t matchSeed = 0;
        uint64_t serial = 0;  // which match of the server runs here
        std::vector<Seat> seats;
        std::vector<std::weak_ptr<Session>> watchers;  // people of a watch room
        std::unique_ptr<FlipMatch> match;
        bool started = false;
        asio::steady_timer moveTimer;  // a bot's next move or a person's time limit
    };
    struct Account {
        int gold = 0;
        int exp = 0;
    };

    void login(Session& session, int32_t msgId, const Json::Value& args);
    void enter(Session& session, int32_t msgId, const std::string& command, Room& room,
               const std::string& mode);
    void leave(Session& session);
    void move(Session& session, int32_t msgId, const Json::Value& args);
    void ready(Session& session);

    Room& newRoom(const std::string& name, int seats = 2);
    std::string botName(const Room& room, const Seat& seat) const;
    Room* roomOf(const Session& session);
    Json::Value describe(const Room& room) const;
    std::vector<std::shared_ptr<Session>> people(const Room& room) const;
    void broadcast(Room& room, const Json::Value& envelope);
    void startMatch(Room& room);
    void play(Room& room, const Move& move, bool timeout);
    void report(Room& room, const MoveReport& report, bool timeout);
    void schedule(Room& room);
    void reset(Room& room);
    void fail(Session& session, int32_t msgId, const std::string& command, int code);

    asio::io_context& m_io;
    LobbySettings m_settings;
    std::map<int, std::unique_ptr<Room>> m_rooms;
    std::map<std::string, Account> m_accounts;
    int m_nextRoom = 1;
    uint64_t m_matches = 0;
};

}  // namespace tzserver
