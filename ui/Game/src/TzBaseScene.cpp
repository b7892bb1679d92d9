/*
 * Builds a scene around a UI node and a navigation controller, both made in init and given up in
 * the destructor. The controller points back at the scene, so that link is cut before the scene
 * goes.
 */
#include "ui/Game/src/TzBaseScene.h"

#include "ui/Game/src/TzNavigationController.h"
#include "ui/Game/src/TzNode.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace TzEngine {

TzBaseScene* TzBaseScene::scene() {
    TzBaseScene* scene = new TzBaseScene();
    scene->autorelease();
    return scene->init() ? scene : nullptr;
}

TzBaseScene* TzBaseScene::getRunningScene() {
    // The cast also turns a null running scene into null.
    return dynamic_cast<TzBaseScene*>(engine::Director::shared().getRunningScene());
}

TzBaseScene::~TzBaseScene() {
    if (m_pUINode) m_pUINode->release();
    if (!m_pNavigationController) return;
    // Running navigation animations may keep the controller past the scene.
    m_pNavigationController->setScene(nullptr);
    m_pNavigationController->release();
}

bool TzBaseScene::init() {
    // The UI node doubles as the mark that init has run.
    ENGINE_FAIL_COND_V(m_pUINode, false, "TzBaseScene::init: already initialised");
    TzNode* uiNode = TzNode::node();
    ENGINE_FAIL_COND_V(!uiNode, false, "TzBaseScene::init: the UI node failed to initialise");
    engine::assignRetained(m_pUINode, uiNode);  // a script can remove it from the scene
    m_pUINode->setAnchorPoint(engine::Point(0, 0));
    m_pUINode->setPosition(engine::Point(0, 0));
    // The qualified call goes straight to the engine's addChild, past any override in a derived
    // scene.
    engine::Scene::addChild(m_pUINode, kUINodeZOrder);

    m_pNavigationController = new TzNavigationController();
    m_pNavigationController->setScene(this);
    return true;
}

}  // namespace TzEngine
