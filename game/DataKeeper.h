// DataKeeper: the message reader of one game move, with the parser of its game string.
//
// A "PKService.result" message carries the game string in its string member "obj". The
// string is split at "|" into sections; section 0 is the kind of move:
//
//   "a|P:D|k:BP,BL|k:F"            open:  the piece at P turns out to be D      (cmd 1)
//   "b|B:E:D|k:BP,BL|k:F"          move:  from B to E, D stands on E afterwards (cmd 2)
//   "c|L|AP:TP,P:D-M,...|k:BP,BL|k:F"
//                                  fire:  artillery of level L at AP aims at TP and hits
//                                         the listed pieces P (data D, money M)   (cmd 3)
//
// "k:BP,BL" is the bonus box (position, level) and "k:F" the next turn; the text before
// their ":" is not read. A game string that holds the word "result" anywhere ends the
// game: the box and turn sections are then skipped and the result keys ("result:T1@T2...",
// "hostExp:", "hostGold:", "oppExp:", "oppGold:", "threeExp:", "threeGold:", "fourExp:",
// "fourGold:", each value ending at the next ",") are read from the whole string.
//
// The keeper holds no game rules: it splits, converts (TzString::toInt, so an empty or
// non-numeric piece is 0) and stores. Missing sections or pieces leave the fields they
// would set unchanged; nothing is ever reset, so a second parse overwrites the single
// fields it reaches and appends to the lists. No operation fails loudly.
#pragma once

#include <vector>

#include "core/TzString.h"
#include "game/ChesData.h"
#include "net/DataReader.h"

namespace TzEngine {

class DataKeeper : public DataReader {
public:
    // The service identifier of a game move message.
    static constexpr const char* kGameCommand = "PKService.result";
    // getResultType of an index outside the result types list.
    static constexpr int kNoResultType = 888;

    // An empty keeper (empty service identifier, null root), one reference owned by the
    // caller (not auto-released).
    DataKeeper();
    // A keeper over a copy of the reader's JSON root and service identifier; a null reader
    // gives an empty keeper. The reader is not retained.
    explicit DataKeeper(const DataReader* reader);
    DataKeeper(const DataKeeper&) = delete;
    DataKeeper& operator=(const DataKeeper&) = delete;
    // Public so that the script engine's collector can delete a keeper it owns.
    ~DataKeeper() override;

    // Parses text as JSON into the root; the service identifier stays as it was. False for
    // null text or a parse failure.
    bool readSpeJson(const char* text);

    // Parses the "obj" game string of a "PKService.result" message into the fields.
    // False, changing nothing, for another service identifier or a missing or non-string
    // "obj". False also when the string has two sections or fewer (the result keys are
    // still read when it holds "result"). Otherwise true, even for an unknown kind letter
    // or a "c" string of exactly three sections, which parse nothing.
    bool parserCmd();

    // Section parsers; each takes one "|" section of the game string.
    // "P:D": openPos, opendata (needs at least 2 pieces).
    void parserOpen(const TzString& section);
    // "B:E:D": moveBeginPos, moveEndPos, endPosData (needs at least 3 pieces).
    void parserMove(const TzString& section);
    // "AP:TP[-M],P:D-M,P:D-M,...": item 0 sets artilleryPos and artilleryTargetPos when it
    // splits at ":" into exactly 2 pieces; every later item with at least 2 ":" pieces
    // appends a ChesData. Each item's money ("-M", counted only when the item splits at
    // "-" into exactly 2 pieces, else 0) is added to money, item 0's included. Appends and
    // adds; never clears. Money wraps around on overflow.
    void parserFired(const TzString& section);
    // "k:BP,BL": boxPos, boxLev.
    void parserBox(const TzString& section);
    // "k:F": first.
    void parserFirst(const TzString& section);
    // "L": artilleryLev.
    void parserLev(const TzString& section);
    // Reads the result keys from a whole game string: appends the "result:" types
    // (split at "@"), then exactly four UserResult records (host, opponent, third, fourth)
    // and sets the result flag. A missing key, or a value with no "," after it (except
    // "oppGold:", which then runs to the end), keeps the value last read, starting at 0.
    void parserResult(const TzString& text);

    int getCmd() const { return m_nCmd; }
    void setCmd(int value) { m_nCmd = value; }
    int getFirst() const { return m_nFirst; }
    void setFirst(int value) { m_nFirst = value; }
    int getBoxPos() const { return m_nBoxPos; }
    void setBoxPos(int value) { m_nBoxPos = value; }
    int getBoxLev() const { return m_nBoxLev; }
    void setBoxLev(int value) { m_nBoxLev = value; }
    int getOpendata() const { return m_nOpendata; }
    void setOpendata(int value) { m_nOpendata = value; }
    int getOpenPos() const { return m_nOpenPos; }
    void setOpenPos(int value) { m_nOpenPos = value; }
    int getEndPosData() const { return m_nEndPosData; }
    void setEndPosData(int value) { m_nEndPosData = value; }
    int getMoveBeginPos() const { return m_nMoveBeginPos; }
    void setMoveBeginPos(int value) { m_nMoveBeginPos = value; }
    int getMoveEndPos() const { return m_nMoveEndPos; }
    void setMoveEndPos(int value) { m_nMoveEndPos = value; }
    int getArtilleryLev() const { return m_nArtilleryLev; }
    void setArtilleryLev(int value) { m_nArtilleryLev = value; }
    int getArtilleryPos() const { return m_nArtilleryPos; }
    void setArtilleryPos(int value) { m_nArtilleryPos = value; }
    int getArtilleryTargetPos() const { return m_nArtilleryTargetPos; }
    void setArtilleryTargetPos(int value) { m_nArtilleryTargetPos = value; }
    int getMoney() const { return m_nMoney; }
    void setMoney(int value) { m_nMoney = value; }

    // Set once a result was parsed.
    bool isResult() const { return m_bResult; }
    // Entry `index` of the result types list; kNoResultType unless 0 <= index < size.
    int getResultType(int index) const;
    // Entry `index` of the result data list; gold 0, exp 0 unless 0 <= index < size.
    UserResult getResultData(int index) const;
    // Number of pieces hit, in the order of the game string.
    int getFiredChessSize() const { return static_cast<int>(m_firedChess.size()); }
    // Entry `index` of the fired pieces list; all zeros unless 0 <= index < size.
    ChesData chessDataByIndex(int index) const;

private:
    int m_nCmd = 0;
    int m_nFirst = 0;
    int m_nBoxPos = 0;
    int m_nBoxLev = 0;
    int m_nOpendata = 0;
    int m_nOpenPos = 0;
    int m_nEndPosData = 0;
    int m_nMoveBeginPos = 0;
    int m_nMoveEndPos = 0;
    int m_nArtilleryLev = 0;
    int m_nArtilleryPos = 0;
    int m_nArtilleryTargetPos = 0;
    std::vector<ChesData> m_firedChess;
    int m_nMoney = 0;
    std::vector<int> m_resultTypes;
    std::vector<UserResult> m_resultData;
    bool m_bResult = false;
};

}  // namespace TzEngine
