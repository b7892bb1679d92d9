/*
 * Serves logins, rooms and matches: it reads client commands, seats people and bots, runs a
 * FlipMatch in a room and tells the people there what happened. handle() sends a command to its
 * method, enter() fills seats and starts the match once none is free, and ready() sets the clock
 * going. From then on a move, asked for by a client or made by the timer, goes through the match
 * into report(), which credits accounts, broadcasts and calls schedule() for the next turn. Rooms
 * hold sessions by weak pointers, so a session that is gone reads as an empty seat.
 */
#include "tools/tzserver/Lobby.h"

#include <algorithm>
#include <cstdio>

namespace tzserver {

namespace {

enum ErrorCode {
    kWrongPassword = 101,
    kBadName = 102,
    kNotLoggedIn = 103,
    kNoRoom = 104,
    kRoomTaken = 105,
    kNotYourTurn = 201,
    kIllegalMove = 202,
};

constexpr size_t kMaxNameBytes = 16;
constexpr int kMaxRooms = 200;  // so that no client can make rooms without end

// A missing or wrongly typed argument reads as 0. Board positions start at 1, so the match refuses
// such a move, and a seat count of 0 gives two seats.
int intArg(const Json::Value& args, unsigned i) {
    return args.isArray() && i < args.size() && args[i].isInt() ? args[i].asInt() : 0;
}

std::string textArg(const Json::Value& args, unsigned i) {
    return args.isArray() && i < args.size() && args[i].isString() ? args[i].asString() : "";
}

std::string stateOf(bool hasMatch, bool over) {
    return !hasMatch ? "waiting" : over ? "over" : "playing";
}

}  // namespace

Lobby::Lobby(asio::io_context& io, LobbySettings settings)
    : m_io(io), m_settings(std::move(settings)) {
    for (int i = 1; i <= m_settings.rooms; ++i) newRoom("Room " + std::to_string(i));
}

Lobby::~Lobby() = default;

Lobby::Room& Lobby::newRoom(const std::string& name, int seats) {
    auto room = std::make_unique<Room>(m_io);
    room->id = m_nextRoom++;
    room->name = name;
    room->seats.resize(seats == 4 ? 4 : 2);
    // Taken before the pointer is moved into m_rooms; the Room itself stays where it is, so the
    // reference remains valid.
    Room& made = *room;
    m_rooms.emplace(made.id, std::move(room));
    return made;
}

// "Bot" against one person, numbered by seat in a watch room or a room of four.
std::string Lobby::botName(const Room& room, const Seat& seat) const {
    if (room.mode != "watch" && room.seats.size() == 2) return "Bot";
    // The number comes from the element's address, so `seat` must refer into room.seats and not to
    // a copy.
    return "Bot " + std::to_string(&seat - room.seats.data() + 1);
}

Lobby::Room* Lobby::roomOf(const Session& session) {
    auto it = m_rooms.find(session.roomId);
    return it == m_rooms.end() ? nullptr : it->second.get();
}

void Lobby::fail(Session& session, int32_t msgId, const std::string& command, int code) {
    Json::Value body;
    body["srId"] = command;
    body["error"] = code;
    body["tip"] = "tip" + std::to_string(code);
    session.send(msgId, code, compactJson(body));
}

// True means the command was dealt with here, even if it was refused; false leaves it to the
// caller. Login goes first because the other commands need a user name.
bool Lobby::handle(Session& session, int32_t msgId, const std::string& command,
                   const Json::Value& args) {
    if (command == "loginServiceImpl.login") {
        login(session, msgId, args);
        return true;
    }
    const bool lobbyCommand = command.rfind("roomService.", 0) == 0 ||
                              command == "PKService.ready" || command == "PKService.giveUp";
    // Outside a room PKService.move keeps serving the test scenarios.
    const bool matchMove = command == "PKService.move" && roomOf(session);
    if (!lobbyCommand && !matchMove) return false;
    if (session.userName.empty()) {
        fail(session, msgId, command, kNotLoggedIn);
        return true;
    }
    if (command == "roomService.list") {
        Json::Value reply = envelopeOf(command);
        reply["rooms"] = Json::arrayValue;
        for (const auto& entry : m_rooms) reply["rooms"].append(describe(*entry.second));
        session.sendEnvelope(reply);
    } else if (command == "roomService.enter" || command == "roomService.create") {
        Room* room = nullptr;
        if (command == "roomService.create") {
            if (static_cast<int>(m_rooms.size()) >= kMaxRooms) {
                fail(session, msgId, command, kRoomTaken);
                return true;
            }
            std::string name = textArg(args, 0).substr(0, 32);
            // The default name is built before newRoom() raises m_nextRoom, so name and id agree:
            // "Room 7" gets id 7.
            room = &newRoom(name.empty() ? "Room " + std::to_string(m_nextRoom) : name,
                            intArg(args, 3));
            room->created = true;
            if (args.isArray() && args.size() > 2 && args[2].isUInt64())
                room->seed = args[2].asUInt64();
        } else {
            auto it = m_rooms.find(intArg(args, 0));
            if (it == m_rooms.end()) {
                fail(session, msgId, command, kNoRoom);
                return true;
            }
            room = it->second.get();
        }
        enter(session, msgId, command, *room, textArg(args, 1));
    } else if (command == "roomService.leave") {
        // Kept for the reply, because leave() sets roomId to 0.
        const int id = session.roomId;
        leave(session);
        Json::Value reply = envelopeOf(command);
        reply["room"] = id;
        session.sendEnvelope(reply);
    } else if (command == "PKService.ready") {
        ready(session);
    } else if (command == "PKService.giveUp") {
        Room* room = roomOf(session);
        if (!room || !room->match || room->match->over() || !session.seat ||
            room->mode == "watch") {
            fail(session, msgId, command, kNotYourTurn);
            return true;
        }
        report(*room, room->match->giveUp(session.seat), false);
    } else {
        move(session, msgId, args);
    }
    return true;
}

void Lobby::login(Session& session, int32_t msgId, const Json::Value& args) {
    const std::string command = "loginServiceImpl.login";
    const std::string name = textArg(args, 0);
    if (name.empty() || name.size() > kMaxNameBytes) return fail(session, msgId, command, kBadName);
    if (m_settings.password && textArg(args, 1) != *m_settings.password) {
        std::printf("login refused: %s\n", name.c_str());
        std::fflush(stdout);
        return fail(session, msgId, command, kWrongPassword);
    }
    session.userName = name;
    // A name's first login creates its account; later ones find the gold and experience that
    // report() added. With 250 experience the level is 1 + 250 / 100 = 3.
    const Account& account = m_accounts[name];
    Json::Value reply = envelopeOf(command);
    reply["user"]["name"] = name;
    reply["user"]["gold"] = account.gold;
    reply["user"]["exp"] = account.exp;
    reply["user"]["level"] = 1 + account.exp / 100;
    session.sendEnvelope(reply);
    std::printf("login: %s\n", name.c_str());
    std::fflush(stdout);
}

Json::Value Lobby::describe(const Room& room) const {
    Json::Value value;
    value["id"] = room.id;
    value["name"] = room.name;
    value["seats"] = static_cast<int>(room.seats.size());
    value["players"] =
        static_cast<int>(std::count_if(room.seats.begin(), room.seats.end(), [](const Seat& seat) {
            return seat.bot || !seat.person.expired();
        }));
    value["mode"] = room.mode;
    value["state"] = stateOf(room.match != nullptr, room.match && room.match->over());
    return value;
}

// Returns owning pointers, so the sessions live on while a caller sends to them. Nobody appears
// twice: in a watch room the seats hold bots and the people are in watchers.
std::vector<std::shared_ptr<Session>> Lobby::people(const Room& room) const {
    std::vector<std::shared_ptr<Session>> result;
    for (const Seat& seat : room.seats)
        if (auto person = seat.person.lock()) result.push_back(person);
    for (const auto& watcher : room.watchers)
        if (auto person = watcher.lock()) result.push_back(person);
    return result;
}

void Lobby::broadcast(Room& room, const Json::Value& message) {
    for (const auto& person : people(room)) person->sendEnvelope(message);
}

void Lobby::enter(Session& session, int32_t msgId, const std::string& command, Room& room,
                  const std::string& mode) {
    // Must come before leave(), which can erase a player-made room: if that were this same room,
    // `room` would refer to a destroyed object.
    if (session.roomId == room.id) return fail(session, msgId, command, kRoomTaken);
    if (session.roomId) leave(session);
    // A finished match still blocks the room, until the last person has left and reset() clears it
    // or the room is erased.
    if (room.match) return fail(session, msgId, command, kRoomTaken);
    auto free = std::find_if(room.seats.begin(), room.seats.end(),
                             [](const Seat& seat) { return !seat.bot && seat.person.expired(); });
    if (free == room.seats.end()) return fail(session, msgId, command, kRoomTaken);

    auto self = session.shared_from_this();
    // Read before the newcomer is added, or the room would never look empty. The first person in
    // chooses the mode; a later choice is ignored, and an unknown word means "bot".
    const bool firstIn = people(room).empty();
    if (firstIn) room.mode = mode == "watch" || mode == "wait" ? mode : "bot";
    session.roomId = room.id;
    if (room.mode == "watch") {
        room.watchers.push_back(self);
        for (Seat& seat : room.seats) seat = Seat{{}, botName(room, seat), true, true};
        session.seat = 1;  // watchers see the board as seat 1 does
    } else {
        *free = Seat{self, session.userName, false, false};
        session.seat = static_cast<int>(free - room.seats.begin()) + 1;
        // In bot mode the free seats are filled at once, so the match starts with the first
        // person; in wait mode they stay open. Bots are made ready, so ready() waits for people
        // alone.
        if (room.mode == "bot")
            for (Seat& seat : room.seats)
                if (seat.person.expired()) seat = Seat{{}, botName(room, seat), true, true};
    }
    Json::Value reply = envelopeOf(command);
    reply["room"] = describe(room);
    reply["seat"] = session.seat;
    session.sendEnvelope(reply);
    std::printf("room %d: %s enters (%s)\n", room.id, session.userName.c_str(), room.mode.c_str());
    std::fflush(stdout);

    const bool full = std::all_of(room.seats.begin(), room.seats.end(), [](const Seat& seat) {
        return seat.bot || !seat.person.expired();
    });
    // Comes after the reply above, so a client learns its seat before the start message arrives.
    if (full) startMatch(room);
}

void Lobby::startMatch(Room& room) {
    // Uses m_matches before it grows: with a settings seed of 100 and no seed in the room, the
    // third match gets 100 + 2 = 102 and serial 3. Serials do not repeat, which lets schedule()
    // recognise a timer of an earlier match.
    room.matchSeed = room.seed ? *room.seed : m_settings.seed + m_matches;
    room.serial = ++m_matches;
    room.match = std::make_unique<FlipMatch>(room.matchSeed, m_settings.moveLimit,
                                             static_cast<int>(room.seats.size()));
    // Nothing moves by itself in a watch room, so it needs nobody's ready.
    room.started = room.mode == "watch";
    Json::Value start = envelopeOf("PKService.start");
    start["room"] = room.id;
    start["first"] = room.match->firstSeat();
    start["seed"] = Json::UInt64(room.matchSeed);
    start["rows"] = FlipMatch::kRows;
    start["cols"] = FlipMatch::kColumns;
    start["cell"] = 74;
    start["seconds"] = m_settings.moveSeconds();
    start["mode"] = room.mode;
    // Arrays of objects: the client's reader looks members up by name only.
    start["board"] = Json::arrayValue;
    // Cells go out as -1 and not with their pieces; a piece's data follows in the "a|pos:data"
    // text of the move that opens it.
    for (int pos = 1; pos <= FlipMatch::kCells; ++pos) {
        Json::Value cell;
        cell["pos"] = pos;
        cell["data"] = -1;
        start["board"].append(cell);
    }
    start["players"] = Json::arrayValue;
    for (size_t i = 0; i < room.seats.size(); ++i) {
        Json::Value player;
        player["seat"] = static_cast<int>(i) + 1;
        player["name"] = room.seats[i].name;
        player["bot"] = room.seats[i].bot;
        start["players"].append(player);
    }
    // One message serves all, with the receiver's own seat written in before each send.
    for (const auto& person : people(room)) {
        start["seat"] = person->seat;
        person->sendEnvelope(start);
    }
    std::printf("room %d starts: seed %llu, seat %d first\n", room.id,
                static_cast<unsigned long long>(room.matchSeed), room.match->firstSeat());
    std::fflush(stdout);
}

void Lobby::ready(Session& session) {
    Room* room = roomOf(session);
    // A second ready after the start is ignored; otherwise schedule() would restart the timer and
    // give the seat to move its full time again.
    if (!room || !room->match || room->started) return;
    for (Seat& seat : room->seats)
        if (seat.person.lock().get() == &session) seat.ready = true;
    room->started = std::all_of(room->seats.begin(), room->seats.end(),
                                [](const Seat& seat) { return seat.ready; });
    schedule(*room);
}

void Lobby::move(Session& session, int32_t msgId, const Json::Value& args) {
    const std::string command = "PKService.move";
    Room* room = roomOf(session);
    FlipMatch* match = room ? room->match.get() : nullptr;
    if (!match || match->over() || !room->started)
        return fail(session, msgId, command, kNotYourTurn);
    const std::string kind = textArg(args, 0);
    const bool watching = room->mode == "watch";
    if (kind == "auto") {
        if (!watching && session.seat != match->turn())
            return fail(session, msgId, command, kNotYourTurn);
        // botMove() needs at least one legal move. A match that is not over has one: the board
        // starts face down, and checkEnd() puts stuck seats out after a move.
        return play(*room, match->botMove(), false);
    }
    // A watcher carries seat 1 for the view, which would pass the turn test when seat 1 is to
    // move, so watching is refused separately.
    if (watching || session.seat != match->turn())
        return fail(session, msgId, command, kNotYourTurn);
    Move wanted;
    if (kind == "open")
        wanted = {Move::Open, intArg(args, 1), 0};
    else if (kind == "move")
        wanted = {Move::Step, intArg(args, 1), intArg(args, 2)};
    else if (kind == "fire")
        wanted = {Move::Fire, intArg(args, 1), intArg(args, 2)};
    else
        return fail(session, msgId, command, kIllegalMove);
    // The match refuses an illegal move with an empty game string.
    const MoveReport result = match->play(wanted);
    if (result.gameString.empty()) return fail(session, msgId, command, kIllegalMove);
    report(*room, result, false);
}

void Lobby::play(Room& room, const Move& move, bool timeout) {
    const MoveReport result = room.match->play(move);
    if (!result.gameString.empty()) report(room, result, timeout);
}

void Lobby::report(Room& room, const MoveReport& result, bool timeout) {
    // The match has already changed, so the values read here are those after the move. A finished
    // match refuses further moves and is not given up again, so the accounts below are credited
    // once per match.
    const FlipMatch& match = *room.match;
    Json::Value message = envelopeOf("PKService.result");
    message["obj"] = result.gameString;
    message["room"] = room.id;
    message["move"] = match.movesPlayed();
    message["seat"] = result.seat;
    message["action"] = result.action;
    message["seconds"] = result.over ? 0 : m_settings.moveSeconds();
    message["timeout"] = timeout;
    message["over"] = result.over;
    message["seats"] = Json::arrayValue;
    for (int seat = 1; seat <= match.seats(); ++seat) {
        Json::Value entry;
        entry["seat"] = seat;
        entry["gold"] = match.gold(seat);
        entry["pieces"] = match.piecesLeft(seat);
        entry["out"] = match.isOut(seat);
        if (result.over) entry["exp"] = match.experience(seat);
        message["seats"].append(entry);
    }
    if (result.bonusGold) {
        message["bonus"]["seat"] = result.seat;
        message["bonus"]["gold"] = result.bonusGold;
    }
    if (result.stepsPos) {
        message["steps"]["pos"] = result.stepsPos;
        message["steps"]["left"] = result.stepsLeft;
    }
    if (result.over) {
        message["winner"] = match.winner();
        message["reason"] = match.endReason();
        for (int seat = 1; seat <= match.seats(); ++seat) {
            const Seat& player = room.seats[seat - 1];
            // The account is found by the name in the seat, so the seat must still be filled. The
            // gold includes the winner's bonus from finish().
            if (!player.bot) {
                Account& account = m_accounts[player.name];
                account.gold += match.gold(seat);
                account.exp += match.experience(seat);
            }
        }
    }
    broadcast(room, message);
    std::printf("room %d move %d seat %d %s%s: %s\n", room.id, match.movesPlayed(), result.seat,
                result.action.c_str(), timeout ? " (time out)" : "", result.gameString.c_str());
    if (result.over) {
        std::string totals;
        for (int seat = 1; seat <= match.seats(); ++seat)
            totals += ", seat " + std::to_string(seat) + " exp " +
                      std::to_string(match.experience(seat)) + " gold " +
                      std::to_string(match.gold(seat)) + " captures " +
                      std::to_string(match.captures(seat));
        std::printf("room %d over after %d moves: winner %d%s\n", room.id, match.movesPlayed(),
                    match.winner(), totals.c_str());
    }
    std::fflush(stdout);
    schedule(room);
}

// Arms the timer of the seat to move: a bot's move after a short pause, a person's time
// limit (the bot then moves for them). Watch rooms move only when asked.
void Lobby::schedule(Room& room) {
    room.moveTimer.cancel();
    if (!room.match || room.match->over() || !room.started || room.mode == "watch") return;
    const bool botTurn = room.seats[room.match->turn() - 1].bot;
    room.moveTimer.expires_after(botTurn ? std::chrono::milliseconds(m_settings.botMilliseconds)
                                         : std::chrono::milliseconds(m_settings.moveMilliseconds));
    // The handler keeps plain values and looks the room up again by id, because the room may be
    // erased before the timer fires.
    const int id = room.id;
    const int moves = room.match->movesPlayed();
    const uint64_t serial = room.serial;
    // cancel() cannot call back a handler already queued without an error, hence the checks
    // inside. One armed for serial 3 at 12 moves does nothing once that match is at 13 moves or
    // serial 4 is running.
    room.moveTimer.async_wait([this, id, moves, serial, botTurn](asio::error_code error) {
        auto it = m_rooms.find(id);
        if (error || it == m_rooms.end()) return;
        Room& current = *it->second;
        // A stale wake-up: the match moved on or was replaced since.
        if (!current.match || current.serial != serial || current.match->over() ||
            current.match->movesPlayed() != moves)
            return;
        // Serves a bot's turn and a person's expired time alike; !botTurn marks the second. The
        // report that follows arms the next timer.
        play(current, current.match->botMove(), !botTurn);
    });
}

void Lobby::leave(Session& session) {
    Room* room = roomOf(session);
    if (!room) return;
    const bool watcher = room->mode == "watch";
    // Leaving a running match gives it up. This comes before the seat is cleared, so the leaver
    // still gets the result and the account credit.
    if (room->match && !room->match->over() && !watcher && session.seat)
        report(*room, room->match->giveUp(session.seat), false);
    for (Seat& seat : room->seats)
        if (seat.person.lock().get() == &session) seat = Seat{};
    room->watchers.erase(std::remove_if(room->watchers.begin(), room->watchers.end(),
                                        [&session](const std::weak_ptr<Session>& w) {
                                            auto p = w.lock();
                                            return !p || p.get() == &session;
                                        }),
                         room->watchers.end());
    std::printf("room %d: %s leaves\n", room->id, session.userName.c_str());
    std::fflush(stdout);
    session.roomId = 0;
    session.seat = 0;
    // Rooms made by players go when the last person leaves; the server's own stay open.
    if (!people(*room).empty()) return;
    // Bots do not keep a room alive. erase() destroys the Room, so `room` must not be used after
    // it.
    if (room->created)
        m_rooms.erase(room->id);
    else
        reset(*room);
}

void Lobby::drop(Session& session) {
    // For a session in no room this does nothing, so calling it after a leave is harmless.
    leave(session);
}

void Lobby::reset(Room& room) {
    // A handler that is already queued finds no match and returns. With the match gone and the
    // seats emptied, bots included, enter() accepts people again.
    room.moveTimer.cancel();
    room.match.reset();
    room.started = false;
    room.mode = "bot";
    room.watchers.clear();
    for (Seat& seat : room.seats) seat = Seat{};
}

}  // namespace tzserver
