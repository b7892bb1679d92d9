// What the simulator starts once its surface exists: the game's start-up path, as the
// phone shell's surface-created call would run it.
#pragma once

#include <string>

namespace tzgame {

struct GameConfig {
    std::string dataDir;
    int pixelWidth = 800, pixelHeight = 480;
};

// False with `error` set when the game cannot start.
bool startGame(const GameConfig& config, std::string& error);

}  // namespace tzgame
