// The flip game of the sample: 4 x 8 cells of face-down pieces shuffled with a seed, two
// seats of 16 pieces or four of 8. The whole rule book lives here; the client only draws what the
// game strings say. Rules and wire texts: docs/demo-protocol.md.
//
// Positions are 1 to 32 (row * 8 + column + 1, row 0 at the top); piece data is
// (seat - 1) * 7 + kind, as the board piece reads it. Free of sockets and timers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tzserver {

// A small seeded generator (splitmix64) of our own, so that one seed gives the same board
// with every standard library.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    uint64_t next();
    // A number in [0, n); n > 0.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

private:
    uint64_t m_state;
};

enum Kind { kCommander = 1, kArtillery, kGeneral, kColonel, kMajor, kCaptain, kEngineer };

struct Move {
    enum Type { Open, Step, Fire } type = Open;
    int from = 0;  // the opened cell for Open
    int to = 0;
    bool operator==(const Move& other) const {
        return type == other.type && from == other.from && (type == Open || to == other.to);
    }
};

struct Cell {
    int data = 0;  // 0: empty
    bool faceUp = false;
    int shotsFired = 0;  // Artillery only
};

// What one move did, for the envelope that reports it.
struct MoveReport {
    std::string gameString;
    std::string action;  // "open", "move", "capture", "fire"
    int seat = 0;        // who moved
    int bonusGold = 0;   // a box was collected: its gold, else 0
    int stepsPos = 0;    // an Artillery fired or was opened: its cell and shots left
    int stepsLeft = 0;
    bool over = false;  // the move ended the match; gameString then carries the result
};

class FlipMatch {
public:
    static constexpr int kRows = 4, kColumns = 8, kCells = kRows * kColumns, kMaxSeats = 4;
    static constexpr int kShots = 3;
    static constexpr int kBoxEvery = 5;     // a box appears after every 5th move
    static constexpr int kQuietLimit = 20;  // moves without open, capture or shot
    static constexpr int kMoveLimit = 100;  // default; then the count decides
    static constexpr int kWinnerGold = 50;

    // seats: 2 or 4 (anything else plays 2).
    explicit FlipMatch(uint64_t seed, int moveLimit = kMoveLimit, int seats = 2);

    static int seatOf(int data) { return data == 0 ? 0 : (data - 1) / 7 + 1; }
    static int kindOf(int data) { return data == 0 ? 0 : (data - 1) % 7 + 1; }
    static int rankOf(int kind);
    static int valueOf(int kind);  // gold for taking it
    static int levelOf(const Cell& artillery);

    int seats() const { return m_seats; }
    int turn() const { return m_turn; }
    int firstSeat() const { return m_first; }
    bool over() const { return m_over; }
    int winner() const { return m_winner; }  // 0: a draw (or still running)
    int movesPlayed() const { return m_moves; }
    // Why the match ended: "pieces" (the others lost their last piece), "stuck" (they had
    // no move left), "limit" (the move limit), "quiet" (moves without open, capture or
    // shot), "gaveUp"; empty while it runs.
    const std::string& endReason() const { return m_endReason; }
    // The seat has no piece or no move left, or gave up.
    bool isOut(int seat) const { return m_out[seat - 1]; }
    int boxPos() const { return m_boxPos; }
    int boxLevel() const { return m_boxLevel; }
    int gold(int seat) const { return m_gold[seat - 1]; }
    int captures(int seat) const { return m_captures[seat - 1]; }
    int piecesLeft(int seat) const;
    int experience(int seat) const;
    // 1 win, 2 loss, 0 draw; meaningful once over.
    int resultCode(int seat) const;
    const Cell& cell(int pos) const { return m_cells[pos - 1]; }
    // Test set-ups: place a piece (face up unless faceDown) or a box.
    void setCell(int pos, int data, bool faceUp = true);
    void setBox(int pos, int level);
    void setTurn(int seat) { m_turn = seat; }

    // Legal moves of the seat to move, in position order.
    std::vector<Move> legalMoves() const;
    bool isLegal(const Move& move) const;
    // Plays a legal move of the seat to move (an illegal one is refused: empty game string).
    MoveReport play(const Move& move);
    // Ends the match with `seat` losing (with four seats the count decides among the
    // others); the game string is the result alone.
    MoveReport giveUp(int seat);
    // The greedy player's choice for the seat to move; legalMoves() must not be empty.
    Move botMove();
    // "result:1@2,hostExp:..,hostGold:..,oppExp:..,oppGold:.." (four seats: four codes,
    // threeExp.. and fourExp.. too, and a closing ",")
    std::string resultText() const;

private:
    bool onBoard(int row, int column) const;
    int fireTarget(int from, int dr, int dc) const;
    int danger(int pos, int data) const;
    int preyDistance(int pos, int data) const;
    int score(const Move& move) const;
    void finish(int winner, const char* reason);
    // `taker` took the piece `data`: a capture, and its gold `times` over.
    void take(int taker, int data, int times);
    int nextSeat(int seat) const;
    int bestByCount() const;
    void checkEnd();
    std::string boxAndTurn() const;

    Cell m_cells[kCells];
    Random m_random;
    int m_turn = 1;
    int m_first = 1;
    int m_moves = 0;
    int m_moveLimit;
    int m_quiet = 0;
    int m_boxPos = 0;
    int m_boxLevel = 0;
    int m_seats = 2;
    int m_gold[kMaxSeats] = {};
    int m_captures[kMaxSeats] = {};
    bool m_out[kMaxSeats] = {};  // no pieces left, stuck, or given up
    bool m_over = false;
    int m_winner = 0;
    std::string m_endReason;
};

}  // namespace tzserver
