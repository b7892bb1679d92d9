// The server's sums seen from outside: a tally kept only from the game strings a client
// receives (who took what, boxes collected) must give the experience and gold that the
// result string carries, and the client's own result parse must read every seat's values
// from that string.
#include <gtest/gtest.h>
#include <json/value.h>
#include <json/writer.h>

#include <array>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/DataKeeper.h"
#include "tools/tzserver/FlipMatch.h"

namespace tzserver {
namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == separator)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

int numberAfter(const std::string& text, char mark) {
    return std::stoi(text.substr(text.find(mark) + 1));
}

// What a client can work out from the game strings alone.
class OutsideTally {
public:
    void read(const std::string& game) {
        const auto sections = split(game, '|');
        const std::string& kind = sections[0];
        if (kind == "a") {
            const auto p = split(sections[1], ':');
            m_board[std::stoi(p[0])] = std::stoi(p[1]);
        } else if (kind == "b") {
            const auto p = split(sections[1], ':');
            const int from = std::stoi(p[0]), to = std::stoi(p[1]), after = std::stoi(p[2]);
            const int mover = m_board[from], defender = m_board[to];
            if (defender == 0 && to == m_boxPos) m_gold[seatOf(mover)] += 10 * m_boxLevel;
            if (defender != 0 && after != defender) took(seatOf(mover), defender, 1);
            if (defender != 0 && after != mover) took(seatOf(defender), mover, 1);
            m_board[to] = after;
            m_board[from] = 0;
        } else if (kind == "c") {
            const int level = std::stoi(sections[1]);
            const auto items = split(sections[2], ',');
            const int shooter = seatOf(m_board[std::stoi(items[0])]);
            const auto hit = split(items[1], ':');
            const int target = std::stoi(hit[0]), data = std::stoi(hit[1]);
            EXPECT_EQ(numberAfter(items[1], '-'),
                      FlipMatch::valueOf(FlipMatch::kindOf(data)) * level)
                << game;
            took(shooter, data, level);
            m_board[target] = 0;
        }
        const size_t box = game.find("|box:");
        if (box != std::string::npos) {
            const auto p = split(split(game.substr(box + 5), '|')[0], ',');
            m_boxPos = std::stoi(p[0]);
            m_boxLevel = std::stoi(p[1]);
        }
    }

    // Experience and gold of a seat with a result code (1 win, 2 loss, 0 draw).
    int experience(int seat, int code) const {
        static const int base[] = {15, 30, 10};
        return base[code] + 2 * m_taken[seat];
    }
    int gold(int seat, int code) const {
        return m_gold[seat] + (code == 1 ? FlipMatch::kWinnerGold : 0);
    }
    // Pieces of a seat that fell.
    int lost(int seat) const { return m_lost[seat]; }

private:
    static int seatOf(int data) { return FlipMatch::seatOf(data); }
    void took(int taker, int data, int times) {
        ++m_taken[taker];
        ++m_lost[seatOf(data)];
        m_gold[taker] += FlipMatch::valueOf(FlipMatch::kindOf(data)) * times;
    }

    std::array<int, FlipMatch::kCells + 1> m_board{};
    std::array<int, 5> m_taken{}, m_gold{}, m_lost{};
    int m_boxPos = 0, m_boxLevel = 0;
};

// The client's keeper over the result envelope carrying `game`.
struct ParsedResult {
    std::vector<int> codes;
    std::vector<TzEngine::UserResult> seats;
};

ParsedResult parse(const std::string& game) {
    Json::Value root(Json::objectValue);
    root["srId"] = "PKService.result";
    root["obj"] = game;
    TzEngine::DataKeeper keeper;
    EXPECT_TRUE(keeper.readJson(Json::writeString(Json::StreamWriterBuilder(), root).c_str()));
    keeper.parserCmd();
    EXPECT_TRUE(keeper.isResult()) << game;
    ParsedResult parsed;
    for (int i = 0; keeper.getResultType(i) != TzEngine::DataKeeper::kNoResultType; ++i)
        parsed.codes.push_back(keeper.getResultType(i));
    for (int i = 0; i < 4; ++i) parsed.seats.push_back(keeper.getResultData(i));
    engine::AutoreleasePool::shared().drain();
    return parsed;
}

// Bots play out every seed with two seats and with four; some matches end by a give-up.
// For every result the tally from the strings, the server's totals and the client's parse
// of the result string agree seat by seat.
TEST(ResultSumsTest, EveryResultStringAddsUpAndParsesSeatBySeat) {
    for (int seats : {2, 4}) {
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            SCOPED_TRACE("seats " + std::to_string(seats) + " seed " + std::to_string(seed));
            FlipMatch match(seed, FlipMatch::kMoveLimit, seats);
            OutsideTally tally;
            const int giveUpAfter = seed % 3 == 0 ? static_cast<int>(seed % 40) : -1;
            std::string last;
            while (!match.over() && match.movesPlayed() < 2000) {
                const MoveReport report = match.movesPlayed() == giveUpAfter
                                              ? match.giveUp(match.turn())
                                              : match.play(match.botMove());
                ASSERT_FALSE(report.gameString.empty());
                tally.read(report.gameString);
                last = report.gameString;
            }
            ASSERT_TRUE(match.over());
            const ParsedResult parsed = parse(last);
            ASSERT_EQ(parsed.codes.size(), static_cast<size_t>(seats)) << last;
            for (int seat = 1; seat <= seats; ++seat) {
                SCOPED_TRACE("seat " + std::to_string(seat) + ": " + last);
                const int code = parsed.codes[seat - 1];
                EXPECT_EQ(code, match.resultCode(seat));
                EXPECT_EQ(parsed.seats[seat - 1].exp, match.experience(seat));
                EXPECT_EQ(parsed.seats[seat - 1].gold, match.gold(seat));
                EXPECT_EQ(tally.experience(seat, code), match.experience(seat));
                EXPECT_EQ(tally.gold(seat, code), match.gold(seat));
                EXPECT_EQ(tally.lost(seat), 32 / seats - match.piecesLeft(seat));
            }
        }
    }
}

// Equal ranks: each side took the other's piece, so both count a capture and its gold.
TEST(ResultSumsTest, EqualRanksPayBothSides) {
    FlipMatch match(7);
    for (int pos = 1; pos <= FlipMatch::kCells; ++pos) match.setCell(pos, 0);
    match.setCell(32, kEngineer, false);
    match.setCell(25, 7 + kEngineer, false);
    match.setCell(2, kColonel);
    match.setCell(3, 7 + kColonel);
    match.setTurn(1);
    EXPECT_EQ(match.play({Move::Step, 2, 3}).gameString, "b|2:3:0|box:0,0|turn:2");
    for (int seat : {1, 2}) {
        EXPECT_EQ(match.gold(seat), 30);
        EXPECT_EQ(match.captures(seat), 1);
    }
}

}  // namespace
}  // namespace tzserver
