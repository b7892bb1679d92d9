#include "game/DataKeeper.h"

#include <cstring>

#include <json/value.h>

namespace TzEngine {
namespace {

// The split keeps empty pieces; a piece it did not produce reads as empty text.
TzString piece(const TzStringMap& pieces, int index) {
    auto found = pieces.find(index);
    return found == pieces.end() ? TzString() : found->second;
}

int pieceInt(const TzStringMap& pieces, int index) {
    return piece(pieces, index).toInt();
}

int pieceCount(const TzStringMap& pieces) {
    return static_cast<int>(pieces.size());
}

// The value of `key` in a game string: from just after the key to the next ",". False
// when the key is absent or no "," follows, unless toEnd lets the value run to the end.
bool keyValue(const TzString& text, const char* key, bool toEnd, TzString& value) {
    int at = text.find(key);
    if (at < 0) return false;
    int start = at + static_cast<int>(std::strlen(key));
    int end = text.find(",", start);
    if (end < 0) {
        if (!toEnd) return false;
        value = text.substr(start);
        return true;
    }
    value = text.substr(start, end - start);
    return true;
}

void readKeyInt(const TzString& text, const char* key, bool toEnd, int& field) {
    TzString value;
    if (keyValue(text, key, toEnd, value)) field = value.toInt();
}

}  // namespace

DataKeeper::DataKeeper() = default;

// The base copy brings the root and the command id; the message head belongs to the
// reader's own packet, so it is not carried over.
DataKeeper::DataKeeper(const DataReader* reader) : DataReader(reader ? *reader : DataReader()) {
    setMsgInfo(MsgHeadInfo());
}

DataKeeper::~DataKeeper() = default;

bool DataKeeper::readSpeJson(const char* text) {
    if (!text) return false;
    return readJsonEx(text, static_cast<int>(std::strlen(text)));
}

bool DataKeeper::parserCmd() {
    if (getStrCmdID() != kGameCommand) return false;
    const Json::Value& root = dataValue();
    if (!root.isObject()) return false;
    const Json::Value& obj = root["obj"];
    if (!obj.isString()) return false;

    const TzString game(obj.asString());
    const bool resultMark = game.find("result") >= 0;
    const TzStringMap sections = game.split("|", true);
    if (pieceCount(sections) <= 2) {
        if (resultMark) parserResult(game);
        return false;
    }

    const TzString kind = piece(sections, 0);
    if (kind == "a") {
        m_nCmd = 1;
        parserOpen(piece(sections, 1));
        if (!resultMark) {
            parserBox(piece(sections, 2));
            parserFirst(piece(sections, 3));
        }
    } else if (kind == "b") {
        m_nCmd = 2;
        parserMove(piece(sections, 1));
        if (!resultMark) {
            parserBox(piece(sections, 2));
            parserFirst(piece(sections, 3));
        }
    } else if (kind == "c" && pieceCount(sections) > 3) {
        m_nCmd = 3;
        parserLev(piece(sections, 1));
        parserFired(piece(sections, 2));
        if (!resultMark) {
            parserBox(piece(sections, 3));
            parserFirst(piece(sections, 4));
        }
    }

    // The result keys are spread over sections that also hold other items, so they are
    // searched in the whole string.
    if (resultMark) parserResult(game);
    return true;
}

void DataKeeper::parserOpen(const TzString& section) {
    const TzStringMap pieces = section.split(":", true);
    if (pieceCount(pieces) > 1) {
        m_nOpenPos = pieceInt(pieces, 0);
        m_nOpendata = pieceInt(pieces, 1);
    }
}

void DataKeeper::parserMove(const TzString& section) {
    const TzStringMap pieces = section.split(":", true);
    if (pieceCount(pieces) > 2) {
        m_nMoveBeginPos = pieceInt(pieces, 0);
        m_nMoveEndPos = pieceInt(pieces, 1);
        m_nEndPosData = pieceInt(pieces, 2);
    }
}

void DataKeeper::parserFired(const TzString& section) {
    const TzStringMap items = section.split(",", true);
    for (const auto& [index, item] : items) {
        if (index == 0) {
            const TzStringMap positions = item.split(":", true);
            if (pieceCount(positions) == 2) {
                m_nArtilleryPos = pieceInt(positions, 0);
                m_nArtilleryTargetPos = pieceInt(positions, 1);
            }
        }
        const TzStringMap moneyParts = item.split("-", true);
        int money = 0;
        if (pieceCount(moneyParts) == 2) {
            money = pieceInt(moneyParts, 1);
            // Server values are not trusted to stay in range: wrap instead of overflowing.
            m_nMoney =
                static_cast<int>(static_cast<unsigned>(m_nMoney) + static_cast<unsigned>(money));
        }
        if (index > 0 && pieceCount(moneyParts) >= 1) {
            const TzStringMap chess = piece(moneyParts, 0).split(":", true);
            if (pieceCount(chess) > 1)
                m_firedChess.push_back({pieceInt(chess, 0), pieceInt(chess, 1), money});
        }
    }
}

void DataKeeper::parserBox(const TzString& section) {
    const TzStringMap pieces = section.split(":", true);
    if (pieceCount(pieces) <= 1) return;
    const TzStringMap box = piece(pieces, 1).split(",", true);
    if (pieceCount(box) > 1) {
        m_nBoxPos = pieceInt(box, 0);
        m_nBoxLev = pieceInt(box, 1);
    }
}

void DataKeeper::parserFirst(const TzString& section) {
    const TzStringMap pieces = section.split(":", true);
    if (pieceCount(pieces) > 1) m_nFirst = pieceInt(pieces, 1);
}

void DataKeeper::parserLev(const TzString& section) {
    m_nArtilleryLev = section.toInt();
}

void DataKeeper::parserResult(const TzString& text) {
    TzString types;
    if (keyValue(text, "result:", false, types)) {
        for (const auto& entry : types.split("@", true))
            m_resultTypes.push_back(entry.second.toInt());
    }

    // One working record for all four players: a player whose keys are missing repeats
    // the values read for the one before.
    UserResult record;
    struct Keys {
        const char* exp;
        const char* gold;
        bool goldToEnd;
    };
    static const Keys kPlayers[] = {
        {"hostExp:", "hostGold:", false},
        {"oppExp:", "oppGold:", true},
        {"threeExp:", "threeGold:", false},
        {"fourExp:", "fourGold:", false},
    };
    for (const Keys& keys : kPlayers) {
        readKeyInt(text, keys.exp, false, record.exp);
        readKeyInt(text, keys.gold, keys.goldToEnd, record.gold);
        m_resultData.push_back(record);
    }
    m_bResult = true;
}

int DataKeeper::getResultType(int index) const {
    if (static_cast<unsigned>(index) >= m_resultTypes.size()) return kNoResultType;
    return m_resultTypes[static_cast<unsigned>(index)];
}

UserResult DataKeeper::getResultData(int index) const {
    if (static_cast<unsigned>(index) >= m_resultData.size()) return UserResult();
    return m_resultData[static_cast<unsigned>(index)];
}

ChesData DataKeeper::chessDataByIndex(int index) const {
    if (static_cast<unsigned>(index) >= m_firedChess.size()) return ChesData();
    return m_firedChess[static_cast<unsigned>(index)];
}

}  // namespace TzEngine
