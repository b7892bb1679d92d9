/*
 * Answers test commands chosen by the end of their name, so that they work under any service
 * prefix, and echoes what it does not recognise. Scripted moves build game strings from a small
 * board and a turn kept in the session, so each connection has its own game. No rules are checked
 * there: the strings follow from the arguments and the earlier moves.
 */
#include "tools/tzserver/ScenarioCommands.h"

namespace tzserver {

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    // The length test comes first because the subtraction below would wrap around for a text
    // shorter than the tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Gives a null value for a missing argument, so callers can test its type without checking the
// count.
Json::Value argAt(const Json::Value& args, unsigned i) {
    return args.isArray() && i < args.size() ? args[i] : Json::Value();
}

int intAt(const Json::Value& args, unsigned i) {
    const Json::Value value = argAt(args, i);
    return value.isInt() ? value.asInt() : 0;
}

// Piece data of a cell: fixed by the position, so runs are repeatable.
int pieceAt(Session& session, int pos) {
    // The formula applies only until the cell is first stored; moves and shots then overwrite it.
    // Position 5 starts as 35 % 24 + 1 = 12.
    auto it = session.scenarioBoard.find(pos);
    if (it == session.scenarioBoard.end())
        it = session.scenarioBoard.emplace(pos, (pos * 7) % 24 + 1).first;
    return it->second;
}

std::string scriptedGameString(Session& session, const Json::Value& args) {
    const std::string kind = argAt(args, 0).isString() ? argAt(args, 0).asString() : "";
    // Ready-made strings and "end" return before the turn is switched, so they do not disturb the
    // sequence of scripted moves.
    if (kind.find('|') != std::string::npos) return kind;
    if (kind == "end") return "result:1@2,hostExp:30,hostGold:100,oppExp:10,oppGold:50";
    const int turn = session.scenarioTurn;
    session.scenarioTurn = turn == 1 ? 2 : 1;
    const std::string tail = "|k:0,0|k:" + std::to_string(turn);
    // On turn 1, opening position 5 gives "a|5:12|k:0,0|k:1", and the next move carries turn 2.
    if (kind == "open") {
        const int pos = intAt(args, 1);
        return "a|" + std::to_string(pos) + ":" + std::to_string(pieceAt(session, pos)) + tail;
    }
    if (kind == "move") {
        const int from = intAt(args, 1), to = intAt(args, 2);
        // Read before the cells are overwritten. An emptied cell is stored as 0 rather than
        // removed, or pieceAt would fill it again by the formula.
        const int piece = pieceAt(session, from);
        session.scenarioBoard[to] = piece;
        session.scenarioBoard[from] = 0;
        return "b|" + std::to_string(from) + ":" + std::to_string(to) + ":" +
               std::to_string(piece) + tail;
    }
    if (kind == "fire") {
        const int lev = intAt(args, 1), from = intAt(args, 2), to = intAt(args, 3);
        // The string needs the piece that was hit, so it is fetched before the cell is cleared.
        // Firing with 1, 2, 5 on an untouched board at turn 1 gives "c|1|2:5,5:12-60|k:0,0|k:1",
        // where 60 is 12 * 5.
        const int hit = pieceAt(session, to);
        session.scenarioBoard[to] = 0;
        return "c|" + std::to_string(lev) + "|" + std::to_string(from) + ":" + std::to_string(to) +
               "," + std::to_string(to) + ":" + std::to_string(hit) + "-" +
               std::to_string(hit * 5) + tail;
    }
    return "";
}

}  // namespace

void handleScenarioCommand(Session& session, int32_t msgId, const std::string& command,
                           const Json::Value& args, int32_t unknownId) {
    if (endsWith(command, ".close")) {
        session.closeAfterWrites();
    } else if (endsWith(command, ".envelope")) {
        Json::Value envelope = envelopeOf(command);
        envelope["args"] = args;
        session.sendEnvelope(envelope);
    } else if (endsWith(command, ".fail")) {
        Json::Value envelope = envelopeOf(command);
        // Here the failure is inside the envelope, while the packet's own error code stays 0;
        // ".error" does the reverse and sets the code in the packet header.
        envelope["statusCode"] = argAt(args, 0).isInt() ? argAt(args, 0).asInt() : 1;
        envelope["statusMessage"] =
            argAt(args, 1).isString() ? argAt(args, 1).asString() : "failed";
        session.sendEnvelope(envelope);
    } else if (endsWith(command, ".error")) {
        const int32_t code = argAt(args, 0).isInt() ? argAt(args, 0).asInt() : 1;
        session.send(msgId, code, argAt(args, 1).isString() ? argAt(args, 1).asString() : "{}");
    } else if (endsWith(command, ".unknownId")) {
        session.send(unknownId, 0, "{}");
    } else if (endsWith(command, ".stats")) {
        Json::Value envelope = envelopeOf(command);
        envelope["heartbeats"] = session.heartbeats;
        // Includes this request, which the server counted before passing it on. Heartbeats are
        // counted apart.
        envelope["requests"] = session.requests;
        session.sendEnvelope(envelope);
    } else if (command == "PKService.move") {
        Json::Value envelope = envelopeOf("PKService.result");
        envelope["obj"] = scriptedGameString(session, args);
        session.sendEnvelope(envelope);
    } else {
        Json::Value body;
        body["cmd"] = command;
        body["args"] = args;
        session.send(msgId, 0, compactJson(body));
    }
}

}  // namespace tzserver
