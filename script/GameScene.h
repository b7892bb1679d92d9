// GameScene: the root scene of the game.
//
// A toolkit base scene tagged kGameSceneTag whose UI node carries three full-screen layer
// nodes tagged 1, 2 and 3, added in that order so that layer 3 draws above 2 and 2 above 1
// (scripts reach them as the bottom, middle and top layers).
//
// Ownership: node() returns an auto-released scene. Main thread only.
#pragma once

#include "ui/Game/src/TzBaseScene.h"

class GameScene : public TzEngine::TzBaseScene {
public:
    static constexpr int kGameSceneTag = 8888888;
    static constexpr int kBottomLayerTag = 1;
    static constexpr int kMiddleLayerTag = 2;
    static constexpr int kTopLayerTag = 3;

    // Allocates and initialises a scene; auto-released, or null (the scene freed) when
    // initialisation fails.
    static GameScene* node();

    // Creates the message dispatcher, which loads the message map, and sends the texts of
    // failed replies to showMsg.
    GameScene();
    // Purges the audio manager.
    ~GameScene() override;

    // Initialises the base scene (its result is ignored, as the layers only need the UI
    // node), tags the scene, adds the three layers sized to the director's window size.
    // A layer that cannot be created is skipped. Always true.
    bool init() override;
    // The engine node's entering step, then: opens the script API on the current script
    // engine's state (creating the engine on first entry), installs it as the current
    // engine and runs the main script list, which ends by calling "gSetAndroid".
    void onEnter() override;
};
