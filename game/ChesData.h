// Plain records read out of a parsed game string (see game/DataKeeper.h). Both are copied
// by value; scripts receive collected copies.
#pragma once

namespace TzEngine {

// One piece hit by the artillery: its board position, its piece data (the board piece's
// seat-and-kind encoding) and the money value the game string gave it (0 when none).
struct ChesData {
    int pos = 0;
    int data = 0;
    int money = 0;
};

// One player's reward at the end of a game.
struct UserResult {
    int gold = 0;
    int exp = 0;
};

}  // namespace TzEngine
