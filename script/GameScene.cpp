/*
 * Builds the game's root scene and starts the scripts from it. node() constructs and initialises
 * the scene, which makes the layers; onEnter() then prepares the script engine and runs the main
 * scripts, so the layers are already there for them.
 */
#include "script/GameScene.h"

#include "ui/Game/src/TzActivityIndicator.h"
#include "ui/Game/src/TzNode.h"
#include "audio/TzAudioProcssor.h"
#include "net/BusinessMsg.h"
#include "net/DataReader.h"
#include "net/NetException.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/scene/Director.h"
#include "script/GlobalFunctions.h"
#include "script/LuaData.h"
#include "script/ScriptExport.h"

GameScene* GameScene::node() {
    auto* scene = new GameScene();
    if (!scene->init()) {
        // Not autoreleased yet, so this gives back the reference from new.
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

GameScene::GameScene() {
    TzEngine::BusinessMsg::getSingleton();
    TzEngine::DataReader::setUserMessageSink(TzEngine::showMsg);
}

GameScene::~GameScene() {
    TzEngine::TzAudioProcssor::purgeSingleton();
}

bool GameScene::init() {
    TzBaseScene::init();
    setTag(kGameSceneTag);
    TzEngine::TzActivityIndicator::getSingleton()->init();
    TzEngine::NetException::getSingleton()->init();

    TzEngine::TzNode* ui = getUINode();
    // The scene still counts as initialised, but gGBL(), gGML() and gGTL() then return null.
    if (!ui) return true;
    const engine::Size winSize = engine::Director::shared().getWinSize();
    for (int tag : {kBottomLayerTag, kMiddleLayerTag, kTopLayerTag}) {
        TzEngine::TzNode* layer = TzEngine::TzNode::node();
        if (!layer) continue;
        layer->setContentSize(winSize);
        layer->setTag(tag);
        ui->addChild(layer);
    }
    return true;
}

void GameScene::onEnter() {
    TzBaseScene::onEnter();
    engine::ScriptEngineManager& manager = engine::ScriptEngineManager::shared();
    engine::ScriptEngine* scripts = manager.getScriptEngine();
    if (!scripts) scripts = engine::ScriptEngine::create();
    if (!scripts) return;
    tolua_scriptexport_open(scripts->getLuaState());
    // Must follow the opening of the bindings: it looks up the "TzNode" class table and changes
    // nothing when that is not registered.
    tzbind::installFastMethodLookup(scripts->getLuaState());
    // Set before the main scripts run, because tolua_tofunction() makes handlers through the
    // manager's current engine.
    manager.setScriptEngine(scripts);
    TzEngine::LuaData::getSingleton()->loadLuaMain();
}
