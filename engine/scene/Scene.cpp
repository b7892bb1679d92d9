/*
 * Builds a centred root node whose size is read from the director once, at construction.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene::Scene() {
    m_relativeAnchorPoint = false;
    m_anchorPoint = Point(0.5f, 0.5f);
    m_contentSize = Director::shared().getWinSize();
}

Scene* Scene::create() {
    Scene* scene = new Scene();
    scene->autorelease();
    return scene;
}

}  // namespace engine
