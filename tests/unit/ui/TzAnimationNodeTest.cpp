#include "ui/Game/src/TzAnimationNode.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/unit/ui/UiTestFixture.h"
#include "core/TzAnimation.h"
#include "core/TzAnimationFactory.h"
#include "core/TzPath.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TestPaths.h"

using engine::Color4B;
using engine::Point;
using engine::Size;
using TzEngine::TzAnimation;
using TzEngine::TzAnimationFactory;
using TzEngine::TzAnimationNode;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlack(0, 0, 0, 255);

// A 24 x 16 sheet: "a" red 8 x 16, "b" green 16 x 16.
const char* kSheet = R"({
  "frames": {
    "a.png": {"frame": {"x": 0, "y": 0, "w": 8, "h": 16}},
    "b.png": {"frame": {"x": 8, "y": 0, "w": 16, "h": 16}}
  },
  "meta": {"image": "sheet.png"}
})";

// 1: one frame anchored at its bottom centre. 2: two sizes anchored 4 px in and 8 px down.
// 3: two frames of one size at 10 frames per second.
const char* kGroup = R"({
  "sheet": "data/ani/sheet.json",
  "speed": 10,
  "animations": {
    "1": {"frames": ["a.png"], "anchor": [4, 16]},
    "2": {"frames": ["a.png", "b.png"], "anchor": [4, 8]},
    "3": {"frames": ["a.png", "a.png"], "anchor": [4, 16]}
  }
})";

class TzAnimationNodeTest : public tz_ui_test::UiTest {
protected:
    using UiTest::UiTest;

    void SetUp() override {
        UiTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be tested here
        // before going on.
        if (IsSkipped()) return;
        const std::string root = testing_support::scratchDir("tzanimationnode");
        ASSERT_EQ(system(("mkdir -p '" + root + "/data/ani'").c_str()), 0);
        engine::Image sheet(24, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) {
                const Color4B c = x < 8 ? kRed : kGreen;
                uint8_t* p = sheet.pixelAt(x, y);
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        ASSERT_TRUE(sheet.savePng(root + "/data/ani/sheet.png"));
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the factory reads it.
        std::ofstream(root + "/data/ani/sheet.json") << kSheet;
        std::ofstream(root + "/data/ani/1.json") << kGroup;
        TzEngine::TzPath::setUncompressPath(nullptr);
        TzEngine::TzPath::setDataPath(root.c_str());
    }
    void TearDown() override {
        UiTest::TearDown();
        TzAnimationFactory::purgeSingleton();
        // Drained after the factory purge, so objects still waiting in the pool are released
        // before the texture cache is emptied.
        engine::AutoreleasePool::shared().drain();
        engine::TextureCache::shared().removeAllTextures();
        TzEngine::TzPath::purgeSingleton();
    }

    // Group 1 is the file 1.json and index is a key under its animations. The caller gets no
    // reference of its own, so a test that drains the pool must retain the result first.
    static TzAnimation* animation(int index) {
        return TzAnimationFactory::getSingleton()->generateAnimationFormPlist(1, index, 0);
    }
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzAnimationNodePixelTest : public TzAnimationNodeTest {
protected:
    TzAnimationNodePixelTest() : TzAnimationNodeTest(testing_support::Graphics::GL) {}
};

TEST_F(TzAnimationNodePixelTest, NodeWithAnimationTakesTheFrameSizeAndSitsOnTheBottomEdge) {
    TzAnimationNode* empty = TzAnimationNode::node();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getAnimation(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(800, 480));
    EXPECT_TRUE(empty->isKindOfClass(&TzAnimationNode::classTzAnimationNode));
    TzAnimationNode* none = TzAnimationNode::nodeWithAnimation(nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getContentSize(), Size(800, 480));

    TzAnimation* a = animation(1);
    ASSERT_NE(a, nullptr);
    TzAnimationNode* node = TzAnimationNode::nodeWithAnimation(a);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getAnimation(), a);
    EXPECT_EQ(node->getContentSize(), Size(8, 16));
    // The anchor (4, 16) counts down from the picture's top, the node's y up from its bottom: 16 -
    // 16 = 0, so the animation sits at (4, 0).
    EXPECT_EQ(a->getPosition(), Point(4, 0));

    node->setPosition(100, 100);
    ui()->addChild(node);
    step();
    // The node covers x 100 to 108 and y 100 to 116: two points just inside opposite corners are
    // red, one right of it and one below it stay black.
    EXPECT_EQ(at(101, 101), kRed);
    EXPECT_EQ(at(107, 115), kRed);
    EXPECT_EQ(at(109, 108), kBlack);
    EXPECT_EQ(at(104, 98), kBlack);

    // setContentSize only resizes the node.
    node->setContentSize(Size(40, 40));
    EXPECT_EQ(node->getContentSize(), Size(40, 40));
    EXPECT_EQ(a->getPosition(), Point(4, 0));

    // The background colour lies over the animation.
    node->setBackgroundColor(Color4B(0, 0, 255, 255));
    step();
    EXPECT_EQ(at(101, 101), Color4B(0, 0, 255, 255));
}

TEST_F(TzAnimationNodeTest, FramesOfDifferentSizesUseTheirBoundingBox) {
    TzAnimation* a = animation(2);
    ASSERT_NE(a, nullptr);
    ASSERT_FALSE(a->getIsUniformFrames());
    TzAnimationNode* node = TzAnimationNode::nodeWithAnimation(a);
    ASSERT_NE(node, nullptr);
    // Both pictures span 4 px left and 8 px below the anchor; the wide one is 16 x 16.
    EXPECT_EQ(node->getContentSize(), Size(16, 16));
    EXPECT_EQ(a->getPosition(), Point(8, 8));
}

TEST_F(TzAnimationNodeTest, TheHeldAnimationPlaysAndAReplacedOneStops) {
    TzAnimation* first = animation(3);
    TzAnimation* second = animation(3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The test takes its own references, then drains the pool, so that the counts compared later
    // change only through the node.
    first->retain();
    second->retain();
    engine::AutoreleasePool::shared().drain();
    const unsigned firstBase = first->retainCount();

    TzAnimationNode* node = TzAnimationNode::nodeWithAnimation(first);
    ASSERT_NE(node, nullptr);
    ui()->addChild(node);
    EXPECT_GT(first->retainCount(), firstBase);
    step(4);  // 0.13 s at 10 frames per second
    EXPECT_EQ(first->getCurrentFrameIndex(), 1);

    node->setAnimation(second);
    EXPECT_EQ(first->retainCount(), firstBase);
    const int stoppedAt = first->getCurrentFrameIndex();
    step(4);
    EXPECT_EQ(first->getCurrentFrameIndex(), stoppedAt);
    EXPECT_EQ(second->getCurrentFrameIndex(), 1);

    // Setting the held animation again keeps it alive and playing.
    node->setAnimation(second);
    EXPECT_EQ(node->getAnimation(), second);
    EXPECT_GT(second->retainCount(), 1u);
    const int before = second->getCurrentFrameIndex();
    bool advanced = false;
    // The time already spent in the current frame is unknown, so the loop waits up to 0.2 s for a
    // change. It stops at the first one, because two frames of 0.1 s would soon bring the old
    // index back.
    for (int i = 0; i < 6 && !advanced; ++i) {
        step();
        advanced = second->getCurrentFrameIndex() != before;
    }
    EXPECT_TRUE(advanced);

    // The node's death cleans up and releases its animation.
    node->removeFromParentAndCleanup(true);
    step();
    const int lastIndex = second->getCurrentFrameIndex();
    // 0.13 s is longer than one 0.1 s frame, so an animation still being updated would show a new
    // index.
    step(4);
    EXPECT_EQ(second->getCurrentFrameIndex(), lastIndex);
    EXPECT_EQ(second->retainCount(), 1u);
    first->release();
    second->release();
}

// Off the stage the animation is not updated at all (the scheduler lets go of it); back on
// it goes on from the frame and the time into it where it stopped.
TEST_F(TzAnimationNodeTest, OffTheStageTheAnimationStandsStillAndGoesOnWhereItStopped) {
    TzAnimation* a = animation(3);  // two frames of 0.1 s
    ASSERT_NE(a, nullptr);
    TzAnimationNode* node = TzAnimationNode::nodeWithAnimation(a);
    ASSERT_NE(node, nullptr);
    node->retain();
    engine::AutoreleasePool::shared().drain();
    const unsigned unscheduled = a->retainCount();
    step(6);
    EXPECT_EQ(a->getCurrentFrameIndex(), 0) << "not on the stage yet";

    ui()->addChild(node);
    EXPECT_EQ(a->retainCount(), unscheduled + 1);
    step(4);  // 0.133 s: the second frame, 0.033 s into it
    EXPECT_EQ(a->getCurrentFrameIndex(), 1);
    node->removeFromParentAndCleanup(false);
    EXPECT_EQ(a->retainCount(), unscheduled);
    step(30);
    EXPECT_EQ(a->getCurrentFrameIndex(), 1);

    ui()->addChild(node);
    step();
    EXPECT_EQ(a->getCurrentFrameIndex(), 1);
    step();  // 0.1 s of the second frame shown: back to the first
    EXPECT_EQ(a->getCurrentFrameIndex(), 0);
    node->removeFromParentAndCleanup(true);
    node->release();
}

}  // namespace
