// TzBaseScene: the toolkit's scene.
//
// An engine scene carrying one full-screen toolkit node, the UI node, above every other
// child (z-order 2147483647), and one navigation controller bound to the scene. The game's
// root scene derives from it and hangs its layers on the UI node.
//
// Ownership: scene() returns an auto-released scene. The UI node is held by the scene's
// child list; the controller is created by init and released by the destructor.
#pragma once

#include <climits>

#include "engine/scene/Scene.h"

namespace TzEngine {

class TzNode;
class TzNavigationController;

class TzBaseScene : public engine::Scene {
public:
    static constexpr int kUINodeZOrder = INT_MAX;

    // Allocates, auto-releases and runs init(); null when it fails.
    static TzBaseScene* scene();
    // The director's running scene as a base scene; null when none runs or the running
    // scene is not a base scene.
    static TzBaseScene* getRunningScene();

    TzBaseScene() = default;
    ~TzBaseScene() override;

    // Creates and attaches the UI node and the navigation controller; false when the
    // engine scene or the UI node fails to initialise (no controller then). Once only.
    virtual bool init();

    TzNode* getUINode() const { return m_pUINode; }
    TzNavigationController* getNavigationController() const { return m_pNavigationController; }

private:
    TzNode* m_pUINode = nullptr;
    TzNavigationController* m_pNavigationController = nullptr;
};

}  // namespace TzEngine
