/*
 * Checks what a base scene sets up for itself: a full-screen UI node at the highest z-order and a
 * navigation controller bound back to the scene. One test builds a second scene and lets it go,
 * comparing live object counts; another reads pixels to see which node covers which.
 */
#include "ui/Game/src/TzBaseScene.h"

#include <climits>

#include <gtest/gtest.h>

#include "ui/Game/src/TzNavigationController.h"
#include "ui/Game/src/TzNode.h"
#include "tests/unit/ui/UiTestFixture.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

using engine::Color4B;
using engine::Point;
using engine::Size;
using TzEngine::TzBaseScene;
using TzEngine::TzNode;

namespace {

class TzBaseSceneTest : public tz_ui_test::UiTest {
protected:
    using UiTest::UiTest;
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzBaseScenePixelTest : public TzBaseSceneTest {
protected:
    TzBaseScenePixelTest() : TzBaseSceneTest(testing_support::Graphics::GL) {}
};

TEST_F(TzBaseSceneTest, InitHangsAFullScreenUINodeOnTopAndBindsTheController) {
    EXPECT_EQ(TzBaseScene::getRunningScene(), scene);
    TzNode* uiNode = scene->getUINode();
    ASSERT_NE(uiNode, nullptr);
    EXPECT_EQ(uiNode->getParent(), scene);
    EXPECT_EQ(uiNode->getZOrder(), INT_MAX);
    EXPECT_EQ(uiNode->getContentSize(), Size(800, 480));
    EXPECT_EQ(uiNode->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(uiNode->getPosition(), Point(0, 0));
    ASSERT_NE(scene->getNavigationController(), nullptr);
    EXPECT_EQ(scene->getNavigationController()->getScene(), scene);
    EXPECT_EQ(scene->getNavigationController()->bindScene(), scene);

    // The UI node is attached, so its orphan check leaves it alone.
    step(2);
    EXPECT_EQ(scene->getUINode(), uiNode);
    EXPECT_TRUE(uiNode->getIsRunning());
}

TEST_F(TzBaseSceneTest, SceneFreesItsUINodeAndController) {
    // Run a frame first, so leftovers of the fixture's setup don't disturb the count.
    step();
    const size_t before = engine::Ref::liveObjectCount();
    ASSERT_NE(TzBaseScene::scene(), nullptr);
    EXPECT_GT(engine::Ref::liveObjectCount(), before);
    // The test keeps no reference to the new scene, so it goes within these frames, and the count
    // returns only if its UI node and controller go too.
    step(2);
    EXPECT_EQ(engine::Ref::liveObjectCount(), before);
}

TEST_F(TzBaseScenePixelTest, SceneChildrenBelowTheTopZOrderAreDrawnUnderTheUINode) {
    TzNode* onUI = TzNode::node();
    onUI->setContentSize(Size(100, 100));
    onUI->setBackgroundColor(Color4B(0, 255, 0, 255));
    ui()->addChild(onUI);

    // Added after the UI node, with a high z-order: still under it.
    TzNode* onScene = TzNode::node();
    onScene->setContentSize(Size(200, 200));
    onScene->setBackgroundColor(Color4B(255, 0, 0, 255));
    scene->addChild(onScene, INT_MAX - 1);
    step();

    engine::Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    // Image rows run down while points run up, so y = 50 is row 429 of 480. (50, 50) lies in both
    // squares, (150, 150) only in the red one of 200 x 200.
    const uint8_t* overlap = image.pixelAt(50, image.height() - 1 - 50);
    const uint8_t* sceneOnly = image.pixelAt(150, image.height() - 1 - 150);
    EXPECT_EQ(overlap[0], 0);
    EXPECT_EQ(overlap[1], 255);
    EXPECT_EQ(sceneOnly[0], 255);
    EXPECT_EQ(sceneOnly[1], 0);
}

}  // namespace
