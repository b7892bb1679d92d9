#include "host/desktop/GameEntry.h"

#include "TzPath.h"
#include "app/AppEntry.h"
#include "engine/scene/Director.h"

namespace tzgame {

bool startGame(const GameConfig& config, std::string& error) {
    TzEngine::TzPath::setDataPath(config.dataDir.c_str());
    // The phone's surface-created path, minus Java.
    tzAppSurfaceCreated(config.pixelWidth, config.pixelHeight);
    if (!engine::Director::shared().getRunningScene()) {
        error = "the root scene did not start";
        return false;
    }
    return true;
}

}  // namespace tzgame
