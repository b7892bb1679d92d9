/*
 * Checks a node that clips its children to its own rectangle, first its size as created and then
 * the pixels it leaves on screen. The pixel tests give the node blocks larger than itself, draw a
 * frame with step() and sample points just inside and just outside the expected edges. They also
 * look at the renderer's scissor state after the frame, because a clip left on would cut whatever
 * is drawn next.
 */
#include "game/TzSciSSorNode.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "tests/support/DrawingFixture.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/ui/UiTestFixture.h"

using engine::Color4B;
using engine::Point;
using engine::Rect;
using engine::Size;
using TzEngine::TzNode;
using TzEngine::TzSciSSorNode;

namespace {

const Color4B kRed(220, 40, 40, 255);
const Color4B kGreen(40, 180, 60, 255);

class TzSciSSorNodeTest : public tz_ui_test::UiTest {
protected:
    using UiTest::UiTest;
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzSciSSorNodePixelTest : public TzSciSSorNodeTest {
protected:
    TzSciSSorNodePixelTest() : TzSciSSorNodeTest(testing_support::Graphics::GL) {}
};

TEST_F(TzSciSSorNodeTest, CreateKeepsTheSize) {
    TzSciSSorNode* node = TzSciSSorNode::create(120, 40);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getWidth(), 120u);
    EXPECT_EQ(node->getHeight(), 40u);
    EXPECT_EQ(node->getContentSize(), Size(120, 40));
    EXPECT_EQ(node->getRuntimeClass(), &TzNode::classTzNode);
    // The init without arguments reports failure even on a node that create has already built.
    EXPECT_FALSE(node->init());
}

TEST_F(TzSciSSorNodePixelTest, ChildrenAreClippedOnePointOutsideTheRectangle) {
    TzSciSSorNode* clip = TzSciSSorNode::create(100, 50);
    clip->setPosition(200, 100);
    clip->addChild(block(Rect(-50, -50, 300, 200), kRed));
    ui()->addChild(clip);
    ui()->addChild(block(Rect(0, 0, 50, 50), kGreen));  // drawn after, not clipped
    step();
    // The node covers x 200 to 300 and y 100 to 150, the red block 150 to 450 and 50 to 250. One
    // point past an edge is still red, two or three points past it are not.
    EXPECT_EQ(at(250, 125), kRed);
    EXPECT_EQ(at(199, 99), kRed) << "the margin of one point";
    EXPECT_EQ(at(300, 150), kRed);
    EXPECT_NE(at(197, 125), kRed);
    EXPECT_NE(at(250, 152), kRed);
    EXPECT_NE(at(302, 125), kRed);
    EXPECT_EQ(at(25, 25), kGreen);
    EXPECT_FALSE(renderer->isScissorEnabled()) << "off after the node";
}

// An inner scissor node reaching out of an outer one draws only where both show, and the
// outer node's later children are clipped by the outer rectangle alone.
TEST_F(TzSciSSorNodePixelTest, NestedNodesIntersectAndRestore) {
    TzSciSSorNode* outer = TzSciSSorNode::create(300, 200);
    outer->setPosition(100, 100);
    TzSciSSorNode* inner = TzSciSSorNode::create(200, 100);
    inner->setPosition(200, 150);  // world (300, 250) to (500, 350): half outside
    inner->addChild(block(Rect(-100, -100, 500, 400), kRed));
    outer->addChild(inner);
    outer->addChild(block(Rect(0, 0, 150, 400), kGreen));  // taller than the outer node
    ui()->addChild(outer);
    step();

    // The outer node shows x 100 to 400 and y 100 to 300, so the two overlap only in 300 to 400 by
    // 250 to 300. Green at (150, 280), level with the inner node but left of it, proves that the
    // outer clip is back in force.
    EXPECT_EQ(at(350, 270), kRed);
    EXPECT_NE(at(450, 270), kRed) << "outside the outer node";
    EXPECT_NE(at(350, 320), kRed) << "outside the outer node";
    EXPECT_NE(at(350, 200), kRed) << "outside the inner node";
    EXPECT_EQ(at(150, 150), kGreen);
    EXPECT_EQ(at(150, 280), kGreen) << "clipped by the outer node, not the inner one";
    EXPECT_NE(at(150, 320), kGreen);
    EXPECT_FALSE(renderer->isScissorEnabled());

    engine::Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    std::string report;
    EXPECT_TRUE(testing_support::compareImages(
        image, testing_support::sourcePath("tests/golden/game/scissor_nested.png"), 2, 0.001,
        &report))
        << report;
}

}  // namespace
