#include "host/desktop/GameEntry.h"

#include "core/TzPath.h"
#include "app/AppEntry.h"
#include "engine/base/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "net/BusinessMsg.h"
#include "core/LanguageTextParser.h"
#include "script/LuaData.h"
#include "script/LuaReCall.h"

namespace tzgame {

bool startGame(const GameConfig& config, std::string& error) {
    TzEngine::TzPath::setDataPath(config.dataDir.c_str());
    TzEngine::TzPath::setUncompressPath(config.updateDir.c_str());
    // Empty: the default beside the update folder (none without one).
    TzEngine::TzPath::setSavePath(config.saveDir.c_str());
    // Paths scripts hand to the texture cache and the file utility read from the data
    // folder, as they read from the application's assets on a phone.
    engine::FileUtils::setRoot(config.dataDir);
    // The phone's surface-created path, minus Java.
    tzAppSurfaceCreated(config.pixelWidth, config.pixelHeight);
    if (!engine::Director::shared().getRunningScene()) {
        error = "the root scene did not start";
        return false;
    }
    return true;
}

void stopGame() {
    tzAppShutdown();
    TzEngine::LuaData::purgeSingleton();
    TzEngine::LuaReCall::purgeSingleton();
    TzEngine::BusinessMsg::purgeSingleton();
    TzEngine::LanguageTextParser::purgeSingleton();
    engine::TextureCache::shared().removeUnusedTextures();
}

}  // namespace tzgame
