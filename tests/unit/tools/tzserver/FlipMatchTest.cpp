/*
 * Checks the rules of a flipping board game on 32 cells, numbered from 1 in rows of eight, through
 * the game strings that each move returns. Some tests place a few pieces by hand and compare exact
 * strings, gold and turns; others let the bot play whole seeded matches and check what must hold
 * for any of them. A move passes through play(), which changes the board, gold and turn together,
 * and once the match is over its string carries a result instead of the next turn.
 */
#include "tools/tzserver/FlipMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tzserver {
namespace {

// Piece data: seat 1 is 1..7, seat 2 is 8..14 (kind + 7).
constexpr int kRed = 0, kBlue = 7;

// Plays the match itself, not a copy, so the caller can query the final state. The cap of 2000
// strings keeps a match that never ends from hanging the test; callers then assert over().
std::vector<std::string> playOut(FlipMatch& match) {
    std::vector<std::string> strings;
    while (!match.over() && strings.size() < 2000)
        strings.push_back(match.play(match.botMove()).gameString);
    return strings;
}

// Equal seeds must agree on every cell, while different seeds need to differ on only one. Hence
// one flag is gathered with "and", the other with "or".
TEST(FlipMatchTest, SeedShufflesSixteenPiecesASideFaceDown) {
    FlipMatch a(42), b(42), c(43);
    std::map<int, int> kinds;
    bool sameAsA = true, differsFromC = false;
    for (int pos = 1; pos <= FlipMatch::kCells; ++pos) {
        EXPECT_FALSE(a.cell(pos).faceUp);
        ++kinds[a.cell(pos).data];
        sameAsA = sameAsA && a.cell(pos).data == b.cell(pos).data;
        differsFromC = differsFromC || a.cell(pos).data != c.cell(pos).data;
    }
    EXPECT_TRUE(sameAsA);
    EXPECT_TRUE(differsFromC);
    for (int seat : {kRed, kBlue}) {
        EXPECT_EQ(kinds[seat + kCommander], 1);
        EXPECT_EQ(kinds[seat + kArtillery], 2);
        EXPECT_EQ(kinds[seat + kCaptain], 2);
        EXPECT_EQ(kinds[seat + kEngineer], 5);
    }
    EXPECT_EQ(a.piecesLeft(1), 16);
    EXPECT_EQ(a.piecesLeft(2), 16);
    EXPECT_EQ(a.turn(), a.firstSeat());
}

// A board with only the pieces a case places, seat 1 to move. Each side keeps a face-down
// spare in a bottom corner, out of the way, so that no case ends the match by itself.
class SetUpMatch : public ::testing::Test {
protected:
    SetUpMatch() { clear(); }
    void clear() {
        // A new match rather than an emptied board: the gold, the move count and the box start
        // again too, which the table test relies on between its cases.
        match = FlipMatch(7);
        for (int pos = 1; pos <= FlipMatch::kCells; ++pos) match.setCell(pos, 0);
        // The third argument is the face-up flag; left out, the piece lies face up.
        match.setCell(32, kRed + kEngineer, false);
        match.setCell(25, kBlue + kEngineer, false);
        match.setTurn(1);
    }
    FlipMatch match{7};
};

// Heads read "a|cell:piece" for a piece turned up, "b|from:to:piece left on the target" for a
// step, and "c|shot level|from:to,target:piece-gold" for a shot. In "b|2:3:0" both pieces fell; in
// "c|1|1:4,4:12-20" the artillery on 1 hit piece 12 on 4 for 20 gold.
struct MoveCase {
    const char* name;
    std::vector<std::pair<int, int>> up, down;  // position, piece data
    Move move;
    const char* head;  // the game string up to the box section; null: refused
    int gold;          // seat 1's gold after the move
};

// A lower kind number outranks a higher one, except that the engineer beats the commander
// whichever of them attacks. Steps go one cell along a row or column: 2 to 10 is one row down,
// while 8 to 9 would cross a row end. A shot needs exactly one piece between shooter and target,
// of either side and face up or down, and the target must be a face-up enemy. Gold counts for seat
// 1 alone, so a lost attacker leaves it at 0.
TEST_F(SetUpMatch, MovesByTheTable) {
    const MoveCase cases[] = {
        {"open", {}, {{3, kBlue + kArtillery}}, {Move::Open, 3, 0}, "a|3:9", 0},
        {"step", {{2, kRed + kGeneral}}, {}, {Move::Step, 2, 3}, "b|2:3:3", 0},
        {"step down", {{2, kRed + kGeneral}}, {}, {Move::Step, 2, 10}, "b|2:10:3", 0},
        {"higher rank takes",
         {{2, kRed + kGeneral}, {3, kBlue + kMajor}},
         {},
         {Move::Step, 2, 3},
         "b|2:3:3",
         20},
        {"equal ranks both die",
         {{2, kRed + kGeneral}, {3, kBlue + kGeneral}},
         {},
         {Move::Step, 2, 3},
         "b|2:3:0",
         40},
        {"attacker dies",
         {{2, kRed + kCaptain}, {3, kBlue + kGeneral}},
         {},
         {Move::Step, 2, 3},
         "b|2:3:10",
         0},
        {"engineer takes commander",
         {{2, kRed + kEngineer}, {3, kBlue + kCommander}},
         {},
         {Move::Step, 2, 3},
         "b|2:3:7",
         50},
        {"commander falls to engineer",
         {{2, kRed + kCommander}, {3, kBlue + kEngineer}},
         {},
         {Move::Step, 2, 3},
         "b|2:3:14",
         0},
        {"face-down target",
         {{2, kRed + kGeneral}},
         {{3, kBlue + kMajor}},
         {Move::Step, 2, 3},
         nullptr,
         0},
        {"own piece",
         {{2, kRed + kGeneral}, {3, kRed + kMajor}},
         {},
         {Move::Step, 2, 3},
         nullptr,
         0},
        {"two cells", {{2, kRed + kGeneral}}, {}, {Move::Step, 2, 4}, nullptr, 0},
        {"diagonal", {{2, kRed + kGeneral}}, {}, {Move::Step, 2, 11}, nullptr, 0},
        {"row end does not wrap", {{8, kRed + kGeneral}}, {}, {Move::Step, 8, 9}, nullptr, 0},
        {"enemy piece", {{2, kBlue + kGeneral}}, {}, {Move::Step, 2, 3}, nullptr, 0},
        {"fire over one piece",
         {{1, kRed + kArtillery}, {4, kBlue + kMajor}},
         {{2, kBlue + kCaptain}},
         {Move::Fire, 1, 4},
         "c|1|1:4,4:12-20",
         20},
        {"fire down a column",
         {{1, kRed + kArtillery}, {9, kRed + kMajor}, {17, kBlue + kColonel}},
         {},
         {Move::Fire, 1, 17},
         "c|1|1:17,17:11-30",
         30},
        {"fire with no screen",
         {{1, kRed + kArtillery}, {3, kBlue + kMajor}},
         {},
         {Move::Fire, 1, 3},
         nullptr,
         0},
        {"fire over two pieces",
         {{1, kRed + kArtillery}, {4, kBlue + kMajor}},
         {{2, kBlue + kCaptain}, {3, kRed + kCaptain}},
         {Move::Fire, 1, 4},
         nullptr,
         0},
        {"fire at a face-down piece",
         {{1, kRed + kArtillery}, {2, kBlue + kMajor}},
         {{3, kBlue + kCaptain}},
         {Move::Fire, 1, 3},
         nullptr,
         0},
        {"fire at an own piece",
         {{1, kRed + kArtillery}, {2, kBlue + kMajor}, {3, kRed + kMajor}},
         {},
         {Move::Fire, 1, 3},
         nullptr,
         0},
        {"only the artillery fires",
         {{1, kRed + kGeneral}, {2, kBlue + kMajor}, {3, kBlue + kMajor}},
         {},
         {Move::Fire, 1, 3},
         nullptr,
         0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        for (auto [pos, data] : c.up) match.setCell(pos, data);
        for (auto [pos, data] : c.down) match.setCell(pos, data, false);
        const MoveReport report = match.play(c.move);
        // A refused move returns an empty string and must leave the move count and the turn as
        // they were.
        if (!c.head) {
            EXPECT_EQ(report.gameString, "");
            EXPECT_EQ(match.movesPlayed(), 0);
            EXPECT_EQ(match.turn(), 1);
            continue;
        }
        // No box is out after a first move, and the face-down spares keep the match going, so
        // every accepted case ends in the same tail.
        EXPECT_EQ(report.gameString, std::string(c.head) + "|box:0,0|turn:2");
        EXPECT_EQ(match.gold(1), c.gold);
        EXPECT_EQ(match.turn(), 2);
    }
}

// A shot pays the target's value times its level: a captain is worth 10, so three shots bring 10 +
// 20 + 30 = 60. The face-down captain on 2 is the screen and is never hit.
TEST_F(SetUpMatch, ArtilleryRisesALevelAShotAndHasThree) {
    match.setCell(1, kRed + kArtillery);
    match.setCell(2, kBlue + kCaptain, false);
    const char* expected[] = {"c|1|1:3,3:13-10", "c|2|1:3,3:13-20", "c|3|1:3,3:13-30"};
    for (int shot = 0; shot < 3; ++shot) {
        // The last shot emptied the cell and passed the turn, so both are restored before the
        // next.
        match.setCell(3, kBlue + kCaptain);
        match.setTurn(1);
        const MoveReport report = match.play({Move::Fire, 1, 3});
        EXPECT_EQ(report.gameString.substr(0, report.gameString.find("|box")), expected[shot]);
        EXPECT_EQ(report.stepsLeft, 2 - shot);
    }
    match.setCell(3, kBlue + kCaptain);
    // With the turn back at seat 1, the refusal below can only come from the spent shots. The
    // artillery may still step.
    match.setTurn(1);
    EXPECT_FALSE(match.isLegal({Move::Fire, 1, 3}));
    EXPECT_TRUE(match.isLegal({Move::Step, 1, 9}));
    EXPECT_EQ(match.gold(1), 60);
}

TEST_F(SetUpMatch, BonusBoxPaysTheStepThatCollectsItAndComesBackEveryFifthMove) {
    match.setCell(2, kRed + kGeneral);
    match.setCell(15, kBlue + kGeneral);
    // Cell 3, level 2. A box pays 10 gold a level, hence the 20 below.
    match.setBox(3, 2);
    MoveReport report = match.play({Move::Step, 2, 3});
    EXPECT_EQ(report.bonusGold, 20);
    EXPECT_EQ(match.gold(1), 20);
    EXPECT_EQ(report.gameString, "b|2:3:3|box:0,0|turn:2");

    // Moves 2 to 4 step about; the fifth places a new box on an empty cell.
    const Move steps[] = {{Move::Step, 15, 16}, {Move::Step, 3, 4}, {Move::Step, 16, 15}};
    for (const Move& step : steps) EXPECT_NE(match.play(step).gameString, "");
    EXPECT_EQ(match.boxPos(), 0);
    report = match.play({Move::Step, 4, 3});
    // The seed decides where the box lands, so the test reads its place back instead of fixing it.
    // Position 0 means no box and is not a cell, so the test stops here before looking it up.
    ASSERT_NE(match.boxPos(), 0);
    EXPECT_EQ(match.cell(match.boxPos()).data, 0);
    EXPECT_GE(match.boxLevel(), 1);
    EXPECT_LE(match.boxLevel(), 3);
    EXPECT_EQ(report.gameString, "b|4:3:3|box:" + std::to_string(match.boxPos()) + "," +
                                     std::to_string(match.boxLevel()) + "|turn:2");
}

TEST_F(SetUpMatch, TakingTheLastPieceEndsTheMatchWithTheResult) {
    match.setCell(25, 0);  // seat 2's spare
    match.setCell(2, kRed + kGeneral);
    match.setCell(3, kBlue + kMajor);
    const MoveReport report = match.play({Move::Step, 2, 3});
    EXPECT_TRUE(report.over);
    EXPECT_EQ(match.winner(), 1);
    // Codes are listed by seat: 1 win, 2 loss, 0 draw. The winner's experience is 30 plus 2 for
    // the one capture, and its gold is 20 for the major plus 50 for winning; the loser gets 10
    // experience.
    EXPECT_EQ(report.gameString, "b|2:3:3|result:1@2,hostExp:32,hostGold:70,oppExp:10,oppGold:0");
    EXPECT_EQ(match.endReason(), "pieces");
    EXPECT_TRUE(match.isOut(2));
    EXPECT_TRUE(match.legalMoves().empty());
}

TEST_F(SetUpMatch, GivingUpAndTheQuietLimitEndTheMatch) {
    match.setCell(1, kRed + kGeneral);
    match.setCell(16, kBlue + kGeneral);
    // Only plain steps are played, with nothing opened or taken, so the match must end within
    // kQuietLimit moves.
    for (int i = 0; i < FlipMatch::kQuietLimit && !match.over(); ++i) {
        const bool red = match.turn() == 1;
        // Each general shuttles between two cells: seat 1 on 1 and 2 (3 - 1 = 2, 3 - 2 = 1), seat
        // 2 on 16 and 15 (31 - 16 = 15). They never come next to each other, so no capture can
        // occur.
        const int at = red ? (match.cell(1).data ? 1 : 2) : (match.cell(16).data ? 16 : 15);
        const int to = red ? 3 - at : 31 - at;
        EXPECT_NE(match.play({Move::Step, at, to}).gameString, "");
    }
    EXPECT_TRUE(match.over());
    EXPECT_EQ(match.winner(), 0);
    EXPECT_EQ(match.resultText(), "result:0@0,hostExp:15,hostGold:0,oppExp:15,oppGold:0");
    EXPECT_EQ(match.endReason(), "quiet");

    FlipMatch other(3);
    const MoveReport report = other.giveUp(1);
    // Giving up makes no move, so the string starts at the result. The other seat takes the
    // winner's 30 experience and 50 gold without a capture.
    EXPECT_EQ(report.gameString, "result:2@1,hostExp:10,hostGold:0,oppExp:30,oppGold:50");
    EXPECT_EQ(other.endReason(), "gaveUp");
    // Once the match is over, a further give-up is refused with an empty string.
    EXPECT_EQ(other.giveUp(2).gameString, "");
}

// Bots on both seats play seeded matches to a result, every string in the keeper's grammar,
// and a seed replays the same match.
TEST(FlipMatchTest, SeededBotMatchesRunToAResult) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        FlipMatch match(seed), again(seed);
        const auto strings = playOut(match);
        ASSERT_TRUE(match.over());
        EXPECT_EQ(strings, playOut(again));
        // The last string is left out because it alone carries the result; it is checked after the
        // loop.
        for (size_t i = 0; i + 1 < strings.size(); ++i) {
            const std::string& s = strings[i];
            ASSERT_TRUE(s[0] == 'a' || s[0] == 'b' || s[0] == 'c') << s;
            EXPECT_NE(s.find("|box:"), std::string::npos) << s;
            EXPECT_EQ(s.find("result"), std::string::npos) << s;
        }
        EXPECT_NE(strings.back().find("|result:"), std::string::npos);
        EXPECT_EQ(strings.back().find("|turn:"), std::string::npos);
        const int w = match.winner();
        // Winner 0 is a draw, which has no winning seat to check. Otherwise 3 - w is the other
        // seat.
        if (w) {
            EXPECT_EQ(match.resultCode(w), 1);
            EXPECT_EQ(match.resultCode(3 - w), 2);
            EXPECT_GE(match.gold(w), FlipMatch::kWinnerGold);
        }
    }
}

// Four seats: 8 pieces each, turns go round the seats still in, and the result names all
// four (the keeper's threeExp.. and fourExp.. keys).
TEST(FlipMatchTest, FourSeatsShareTheBoardAndPlayToAResult) {
    FlipMatch fresh(11, FlipMatch::kMoveLimit, 4);
    for (int seat = 1; seat <= 4; ++seat) EXPECT_EQ(fresh.piecesLeft(seat), 8);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        FlipMatch match(seed, FlipMatch::kMoveLimit, 4);
        // The expected seat comes from the strings alone: each one names who moves next, and the
        // match must agree before the following move. Six characters are skipped to reach the
        // number after "|turn:". The final string has no turn, but the loop ends with it.
        int turn = match.turn();
        std::string last;
        while (!match.over()) {
            ASSERT_EQ(match.turn(), turn);
            const MoveReport report = match.play(match.botMove());
            last = report.gameString;
            const size_t at = last.find("|turn:");
            if (at != std::string::npos) turn = std::stoi(last.substr(at + 6));
        }
        const size_t codes = last.find("result:");
        ASSERT_NE(codes, std::string::npos) << last;
        // Four seat codes are joined by three separators.
        EXPECT_EQ(std::count(last.begin() + codes, last.end(), '@'), 3) << last;
        EXPECT_NE(last.find(",fourGold:"), std::string::npos) << last;
        if (match.winner()) {
            EXPECT_EQ(match.resultCode(match.winner()), 1);
        }
    }
    FlipMatch quitting(5, FlipMatch::kMoveLimit, 4);
    // One seat giving up ends the match for all four; the others do not play on.
    const MoveReport report = quitting.giveUp(2);
    EXPECT_TRUE(report.over);
    EXPECT_EQ(quitting.resultCode(2), 2);
    EXPECT_EQ(quitting.resultCode(1), 0);  // the others tie on the count: a draw among them
}

}  // namespace
}  // namespace tzserver
