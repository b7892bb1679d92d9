/*
 * Runs a flip board game for two or four seats on 32 cells: it deals a seeded board, lists and
 * applies moves, keeps gold and captures, decides the end and picks moves for a bot. play() is the
 * centre: it checks the move against legalMoves(), changes the cells, passes the turn, may place a
 * box and lets checkEnd() remove seats before the game string is written. One generator, m_random,
 * feeds the shuffle, the first seat, the boxes and the bot's ties, so the same seed with the same
 * calls in the same order gives the same match.
 */
#include "tools/tzserver/FlipMatch.h"

#include <algorithm>
#include <cstdlib>

namespace tzserver {

namespace {

// Pieces of one side: kind and how many, with two seats and with four.
constexpr int kArmy[][2] = {{kCommander, 1}, {kArtillery, 2}, {kGeneral, 2}, {kColonel, 2},
                            {kMajor, 2},     {kCaptain, 2},   {kEngineer, 5}};
// Either table must fill the 32 cells exactly: 2 seats x (1+2+2+2+2+2+5) above, 4 seats x
// (1+1+1+1+1+1+2) here.
constexpr int kSmallArmy[][2] = {{kCommander, 1}, {kArtillery, 1}, {kGeneral, 1}, {kColonel, 1},
                                 {kMajor, 1},     {kCaptain, 1},   {kEngineer, 2}};
const char* const kResultKeys[] = {"host", "opp", "three", "four"};
// Up, down, left, right. legalMoves() lists moves in this order and the bot's tie-breaking follows
// the list, so a new order changes seeded matches.
constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

int rowOf(int pos) {
    return (pos - 1) / FlipMatch::kColumns;
}
int columnOf(int pos) {
    return (pos - 1) % FlipMatch::kColumns;
}
// Undoes rowOf() and columnOf(): 13 is row 12 / 8 = 1, column 12 % 8 = 4, and 1 * 8 + 4 + 1 = 13.
// Callers test onBoard() first.
int posAt(int row, int column) {
    return row * FlipMatch::kColumns + column + 1;
}

// Outcome of an attack: 1 the attacker wins, 0 both die, -1 the attacker dies.
int attack(int attacker, int defender) {
    // Engineer has the lowest rank and Commander the highest, so this pair must be settled before
    // the ranks are compared.
    if (attacker == kEngineer && defender == kCommander) return 1;
    if (attacker == kCommander && defender == kEngineer) return -1;
    const int a = FlipMatch::rankOf(attacker), d = FlipMatch::rankOf(defender);
    return a > d ? 1 : a == d ? 0 : -1;
}

}  // namespace

uint64_t Random::next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

FlipMatch::FlipMatch(uint64_t seed, int moveLimit, int seats)
    : m_random(seed), m_moveLimit(moveLimit), m_seats(seats == 4 ? 4 : 2) {
    int next = 0;
    // Seat 2's Engineer becomes 7 + 7 = 14; seatOf() and kindOf() undo the packing.
    for (int seat = 1; seat <= m_seats; ++seat)
        for (const auto& kind : m_seats == 4 ? kSmallArmy : kArmy)
            for (int n = 0; n < kind[1]; ++n) m_cells[next++].data = (seat - 1) * 7 + kind[0];
    // Fisher-Yates: cell i swaps with one of the cells 0 to i. Another number or order of draws
    // would give an old seed a different board or first seat.
    for (int i = kCells - 1; i > 0; --i) std::swap(m_cells[i], m_cells[m_random.below(i + 1)]);
    m_first = m_turn = 1 + m_random.below(m_seats);
}

int FlipMatch::rankOf(int kind) {
    static const int ranks[] = {0, 7, 2, 6, 5, 4, 3, 1};
    return kind >= 1 && kind <= 7 ? ranks[kind] : 0;
}

int FlipMatch::valueOf(int kind) {
    static const int values[] = {0, 50, 30, 40, 30, 20, 10, 10};
    return kind >= 1 && kind <= 7 ? values[kind] : 0;
}

int FlipMatch::levelOf(const Cell& artillery) {
    // Levels 1, 2, 3 belong to the first, second and third shot, so play() must read the level
    // before it raises shotsFired.
    return std::min(1 + artillery.shotsFired, 3);
}

int FlipMatch::piecesLeft(int seat) const {
    return static_cast<int>(
        std::count_if(std::begin(m_cells), std::end(m_cells),
                      [seat](const Cell& c) { return seatOf(c.data) == seat; }));
}

int FlipMatch::resultCode(int seat) const {
    if (m_winner == 0) return m_out[seat - 1] ? 2 : 0;  // a draw among the seats still in
    return m_winner == seat ? 1 : 2;
}

int FlipMatch::experience(int seat) const {
    static const int base[] = {15, 30, 10};  // by result code
    return base[resultCode(seat)] + 2 * captures(seat);
}

void FlipMatch::setCell(int pos, int data, bool faceUp) {
    // An empty cell is never face up; danger() and preyDistance() rely on this when they test
    // faceUp alone.
    m_cells[pos - 1] = Cell{data, data != 0 && faceUp, 0};
}

void FlipMatch::take(int taker, int data, int times) {
    m_gold[taker - 1] += valueOf(kindOf(data)) * times;
    ++m_captures[taker - 1];
}

void FlipMatch::setBox(int pos, int level) {
    m_boxPos = pos;
    m_boxLevel = level;
}

bool FlipMatch::onBoard(int row, int column) const {
    return row >= 0 && row < kRows && column >= 0 && column < kColumns;
}

// The cell an Artillery at `from` hits firing in direction (dr, dc): the first piece behind
// exactly one piece; 0 when there is none.
int FlipMatch::fireTarget(int from, int dr, int dc) const {
    // The screen may belong to either side and may be face down. From 1 firing right with pieces
    // on 3 and 6, cell 2 is skipped, 3 is the screen and 6 is returned.
    bool screened = false;
    for (int r = rowOf(from) + dr, c = columnOf(from) + dc; onBoard(r, c); r += dr, c += dc) {
        if (cell(posAt(r, c)).data == 0) continue;
        if (screened) return posAt(r, c);
        screened = true;
    }
    return 0;
}

std::vector<Move> FlipMatch::legalMoves() const {
    std::vector<Move> moves;
    if (m_over) return moves;
    for (int pos = 1; pos <= kCells; ++pos) {
        const Cell& here = cell(pos);
        if (here.data == 0) continue;
        if (!here.faceUp) {
            // Whoever owns the piece, the seat to move may open it, so nobody is stuck while a
            // face-down piece is left.
            moves.push_back({Move::Open, pos, 0});
            continue;
        }
        if (seatOf(here.data) != m_turn) continue;
        for (const auto& step : kSteps) {
            const int r = rowOf(pos) + step[0], c = columnOf(pos) + step[1];
            if (!onBoard(r, c)) continue;
            const Cell& there = cell(posAt(r, c));
            // Rank is not asked: stepping into a stronger enemy is legal and costs the mover. A
            // face-down piece blocks the step.
            if (there.data == 0 || (there.faceUp && seatOf(there.data) != m_turn))
                moves.push_back({Move::Step, pos, posAt(r, c)});
        }
        if (kindOf(here.data) == kArtillery && here.shotsFired < kShots) {
            for (const auto& step : kSteps) {
                const int target = fireTarget(pos, step[0], step[1]);
                if (target && cell(target).faceUp && seatOf(cell(target).data) != m_turn)
                    moves.push_back({Move::Fire, pos, target});
            }
        }
    }
    return moves;
}

bool FlipMatch::isLegal(const Move& move) const {
    const auto moves = legalMoves();
    return std::find(moves.begin(), moves.end(), move) != moves.end();
}

std::string FlipMatch::boxAndTurn() const {
    return "|box:" + std::to_string(m_boxPos) + "," + std::to_string(m_boxLevel) +
           "|turn:" + std::to_string(m_turn);
}

std::string FlipMatch::resultText() const {
    std::string text = "result:";
    for (int seat = 1; seat <= m_seats; ++seat)
        text += (seat > 1 ? "@" : "") + std::to_string(resultCode(seat));
    for (int seat = 1; seat <= m_seats; ++seat) {
        const std::string key = kResultKeys[seat - 1];
        text += "," + key + "Exp:" + std::to_string(experience(seat)) + "," + key +
                "Gold:" + std::to_string(gold(seat));
    }
    // A reader of this grammar ends every value at the next ",", and only oppGold may run
    // to the end of the text: fourGold needs a "," after it or it is not read.
    if (m_seats == 4) text += ",";
    return text;
}

// The seat after `seat` that is still in the match.
int FlipMatch::nextSeat(int seat) const {
    // The last step comes back to `seat` itself. With four seats, seat 3 moving and seat 4 out,
    // step 1 gives 4, which is skipped, and step 2 gives (2 + 2) % 4 + 1 = 1.
    for (int step = 1; step <= m_seats; ++step) {
        const int candidate = (seat - 1 + step) % m_seats + 1;
        if (!m_out[candidate - 1]) return candidate;
    }
    return seat;
}

// The seat still in that has the most pieces, then the most gold; 0 for a tie.
int FlipMatch::bestByCount() const {
    int best = 0;
    bool tie = false;
    for (int seat = 1; seat <= m_seats; ++seat) {
        if (m_out[seat - 1]) continue;
        if (best == 0) {
            best = seat;
            continue;
        }
        const int a = piecesLeft(seat), b = piecesLeft(best);
        if (a > b || (a == b && gold(seat) > gold(best))) {
            // A new leader clears the tie: with equal gold, counts of 5, 5, 6 give seat 3, while
            // 6, 6, 5 give 0.
            best = seat, tie = false;
        } else if (a == b && gold(seat) == gold(best)) {
            tie = true;
        }
    }
    return tie ? 0 : best;
}

void FlipMatch::finish(int winner, const char* reason) {
    m_over = true;
    m_endReason = reason;
    m_winner = winner;
    // Added after bestByCount() has compared the gold, so the bonus cannot decide the count, but
    // before resultText() reports it.
    if (winner) m_gold[winner - 1] += kWinnerGold;
}

// After a move: a side without pieces is out, and so is the side to move without a move;
// the last side in wins. A long quiet stretch or the move limit ends the match on the count.
void FlipMatch::checkEnd() {
    const char* lastOut = "pieces";
    // Repeats because putting one seat out can pass the turn to another that has no move either.
    for (;;) {
        for (int seat = 1; seat <= m_seats; ++seat)
            if (piecesLeft(seat) == 0 && !m_out[seat - 1]) {
                m_out[seat - 1] = true;
                lastOut = "pieces";
            }
        const int in = static_cast<int>(std::count(m_out, m_out + m_seats, false));
        // No seat is left when the last pieces of both sides kill each other, which is a draw.
        if (in <= 1) return finish(in == 1 ? nextSeat(m_turn) : 0, lastOut);
        if (m_out[m_turn - 1]) {
            m_turn = nextSeat(m_turn);
            continue;
        }
        if (!legalMoves().empty()) break;
        // A stuck seat's pieces stay on the board and can still be captured.
        m_out[m_turn - 1] = true;
        lastOut = "stuck";
    }
    // Reached with at least two seats in and a legal move for the seat to move, so elimination
    // goes before both limits and botMove() has a choice while the match runs.
    if (m_moves >= m_moveLimit)
        finish(bestByCount(), "limit");
    else if (m_quiet >= kQuietLimit)
        finish(bestByCount(), "quiet");
}

MoveReport FlipMatch::play(const Move& move) {
    MoveReport report;
    if (!isLegal(move)) return report;
    const int seat = m_turn;
    report.seat = seat;
    ++m_moves;
    ++m_quiet;
    std::string head;
    Cell& from = m_cells[move.from - 1];
    if (move.type == Move::Open) {
        from.faceUp = true;
        m_quiet = 0;
        report.action = "open";
        head = "a|" + std::to_string(move.from) + ":" + std::to_string(from.data);
        if (kindOf(from.data) == kArtillery) {
            report.stepsPos = move.from;
            report.stepsLeft = kShots;
        }
    } else if (move.type == Move::Fire) {
        Cell& target = m_cells[move.to - 1];
        const int level = levelOf(from);
        const int money = valueOf(kindOf(target.data)) * level;
        // A level 2 shot from 1 to 6 at seat 2's General (data 10, value 40) reads
        // "c|2|1:6,6:10-80".
        head = "c|" + std::to_string(level) + "|" + std::to_string(move.from) + ":" +
               std::to_string(move.to) + "," + std::to_string(move.to) + ":" +
               std::to_string(target.data) + "-" + std::to_string(money);
        take(seat, target.data, level);
        target = Cell{};
        ++from.shotsFired;
        m_quiet = 0;
        report.action = "fire";
        report.stepsPos = move.from;
        report.stepsLeft = kShots - from.shotsFired;
    } else {
        Cell& to = m_cells[move.to - 1];
        if (to.data == 0) {
            report.action = "move";
            if (move.to == m_boxPos) {
                report.bonusGold = 10 * m_boxLevel;
                m_gold[seat - 1] += report.bonusGold;
                m_boxPos = m_boxLevel = 0;
            }
            // Copies the whole cell, so an Artillery takes its shot count along.
            to = from;
        } else {
            report.action = "capture";
            m_quiet = 0;
            const int outcome = attack(kindOf(from.data), kindOf(to.data));
            // One rule for every piece that falls: its taker counts it and gets its gold.
            // Equal ranks both die, each taken by the other side.
            if (outcome >= 0) take(seat, to.data, 1);
            // Must come before the target is cleared, because the defender's seat is read from
            // to.data.
            if (outcome <= 0) take(seatOf(to.data), from.data, 1);
            if (outcome > 0) to = from;
            if (outcome == 0) to = Cell{};
        }
        from = Cell{};
        // to.data is now what stands on the target cell: the mover, a defender that won, or 0 when
        // both died.
        head = "b|" + std::to_string(move.from) + ":" + std::to_string(move.to) + ":" +
               std::to_string(to.data);
    }
    m_turn = nextSeat(seat);
    // Tried at moves 5, 10, 15 and so on; a box still lying there blocks a new one.
    if (m_moves % kBoxEvery == 0 && m_boxPos == 0) {
        std::vector<int> empty;
        for (int pos = 1; pos <= kCells; ++pos)
            if (cell(pos).data == 0) empty.push_back(pos);
        if (!empty.empty()) {
            m_boxPos = empty[m_random.below(static_cast<int>(empty.size()))];
            m_boxLevel = 1 + m_random.below(3);
        }
    }
    // This can pass the turn on or end the match, so the game string is built afterwards.
    checkEnd();
    report.over = m_over;
    report.gameString = head + (m_over ? "|" + resultText() : boxAndTurn());
    return report;
}

MoveReport FlipMatch::giveUp(int seat) {
    MoveReport report;
    if (m_over) return report;
    report.seat = seat;
    report.action = "end";
    // Set first so that bestByCount() skips this seat; with two seats the other one wins.
    m_out[seat - 1] = true;
    finish(bestByCount(), "gaveUp");
    report.over = true;
    report.gameString = resultText();
    return report;
}

// Gold a piece on `pos` with `data` stands to lose there: its value when a face-up enemy
// next to it would win against it.
int FlipMatch::danger(int pos, int data) const {
    // Looks at neighbours alone, not at Artillery shots. Equal rank counts as danger, since the
    // piece would die in the trade.
    for (const auto& step : kSteps) {
        const int r = rowOf(pos) + step[0], c = columnOf(pos) + step[1];
        if (!onBoard(r, c)) continue;
        const Cell& next = cell(posAt(r, c));
        if (next.faceUp && seatOf(next.data) != seatOf(data) &&
            attack(kindOf(next.data), kindOf(data)) >= 0)
            return valueOf(kindOf(data));
    }
    return 0;
}

// Steps from `pos` to the nearest face-up enemy that a piece `data` would take; a board's
// width and height when there is none.
int FlipMatch::preyDistance(int pos, int data) const {
    // Distance ignores pieces in the way. With no prey both calls in score() return 12, so their
    // difference adds nothing.
    int best = kRows + kColumns;
    for (int at = 1; at <= kCells; ++at) {
        const Cell& prey = cell(at);
        if (!prey.faceUp || seatOf(prey.data) == seatOf(data) ||
            attack(kindOf(data), kindOf(prey.data)) <= 0)
            continue;
        best = std::min(best,
                        std::abs(rowOf(at) - rowOf(pos)) + std::abs(columnOf(at) - columnOf(pos)));
    }
    return best;
}

int FlipMatch::score(const Move& move) const {
    const Cell& from = cell(move.from);
    switch (move.type) {
        case Move::Open:
            // Beats a plain step, which gains at most 1 by closing in, and loses to a winning
            // capture, worth at least 10 + 5.
            return 3;
        case Move::Fire:
            return valueOf(kindOf(cell(move.to).data)) * levelOf(from) + 5;
        case Move::Step:
            break;
    }
    const Cell& to = cell(move.to);
    const int risk = danger(move.from, from.data);
    if (to.data == 0) {
        const int box = move.to == m_boxPos ? 10 * m_boxLevel : 0;
        const int closer = preyDistance(move.from, from.data) - preyDistance(move.to, from.data);
        // A threatened Major (20) stepping to a quiet cell one nearer its prey, with no box there,
        // scores 0 + 20 - 0 + 1 = 21.
        return box + risk - danger(move.to, from.data) + closer;
    }
    const int gain = valueOf(kindOf(to.data)), loss = valueOf(kindOf(from.data));
    switch (attack(kindOf(from.data), kindOf(to.data))) {
        case 1:
            return gain + 5;
        case 0:
            // Equal ranks mean equal kinds, so gain and loss cancel and a trade scores 1.
            return gain - loss + 1;
        default:
            return -loss;
    }
}

Move FlipMatch::botMove() {
    const auto moves = legalMoves();
    int best = 0, bestScore = 0, ties = 0;
    for (int i = 0; i < static_cast<int>(moves.size()); ++i) {
        const int s = score(moves[i]);
        if (i == 0 || s > bestScore) {
            best = i, bestScore = s, ties = 1;
        } else if (s == bestScore && m_random.below(++ties) == 0) {
            best = i;  // an even pick among equal moves, the same for one seed
        }
    }
    return moves[best];
}

}  // namespace tzserver
