// What the simulator starts once its surface exists: the game's start-up path, as the
// phone shell's surface-created call would run it.
#pragma once

#include <string>

#include "engine/base/Config.h"

namespace tzgame {

struct GameConfig {
    std::string dataDir;    // absolute: the resource lookup's data folder and the file root
    std::string updateDir;  // absolute, searched before the data folder; "" for none
    std::string saveDir;    // absolute, the scripts' saved data (engine.save); "" for none
    int pixelWidth = ENGINE_DESIGN_WIDTH, pixelHeight = ENGINE_DESIGN_HEIGHT;
};

// False with `error` set when the game cannot start.
bool startGame(const GameConfig& config, std::string& error);

// Ends the running game so that startGame can run it again from scratch: the scene goes
// (with the script handlers it holds, released into the current script engine), then the
// singletons that keep script state or handlers, then the textures nobody uses (so changed
// images load again). The script engine itself is the caller's to replace.
void stopGame();

}  // namespace tzgame
