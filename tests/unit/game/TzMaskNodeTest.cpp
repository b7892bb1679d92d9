#include "game/TzMaskNode.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Director.h"

#include "engine/render/Image.h"
#include "tests/support/DrawingFixture.h"
#include "tests/unit/ui/UiTestFixture.h"

using engine::Color4B;
using engine::Point;
using engine::Rect;
using engine::Size;
using TzEngine::maskInfo;
using TzEngine::TzMaskNode;

namespace {

std::vector<Rect> rects(const std::vector<maskInfo>& list) {
    std::vector<Rect> out;
    for (const maskInfo& info : list) out.push_back(info.rect);
    return out;
}

std::vector<int> ids(const std::vector<maskInfo>& list) {
    std::vector<int> out;
    for (const maskInfo& info : list) out.push_back(info.id);
    return out;
}

// The piece arithmetic without a view: a new node's size is the director's (empty) window.
class TzMaskNodePieces : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::shared().purgeDirector(); }
    void TearDown() override { engine::Director::shared().purgeDirector(); }
};

TEST_F(TzMaskNodePieces, ConstructionAndInitEachAddAFullPiece) {
    TzMaskNode* node = new TzMaskNode();
    EXPECT_EQ(rects(node->getBackgroundRects()), std::vector<Rect>{Rect(0, 0, 0, 0)});
    node->setContentSize(Size(30, 20));
    EXPECT_EQ(rects(node->getBackgroundRects()), std::vector<Rect>{Rect(0, 0, 30, 20)});
    EXPECT_EQ(ids(node->getBackgroundRects()), std::vector<int>{1}) << "ids keep counting";
    node->removeAllRect();
    EXPECT_EQ(ids(node->getBackgroundRects()), std::vector<int>{0});
    node->release();
}

TEST_F(TzMaskNodePieces, OneHoleLeavesTopLeftRightAndBottom) {
    TzMaskNode* node = new TzMaskNode();
    node->setContentSize(Size(100, 100));
    node->addMaskRect(Rect(40, 40, 20, 20), Color4B(255, 0, 0, 255));
    EXPECT_EQ(rects(node->getBackgroundRects()),
              (std::vector<Rect>{Rect(0, 60, 100, 40), Rect(0, 0, 40, 60), Rect(60, 0, 40, 60),
                                 Rect(40, 0, 20, 40)}));
    // Piece 0 (the 0 x 0 one of construction) was replaced by piece 1, the hole took id 2.
    EXPECT_EQ(ids(node->getBackgroundRects()), (std::vector<int>{3, 4, 5, 6}));
    ASSERT_EQ(node->getMaskRects().size(), 1u);
    EXPECT_EQ(node->getMaskRects()[0].kind, 1);
    EXPECT_EQ(node->getMaskRects()[0].id, 2);
    EXPECT_EQ(node->getMaskRects()[0].colour, Color4B(255, 0, 0, 255));

    // A second hole splits only the piece it meets; the new pieces go to the end.
    node->addMaskRect(Rect(10, 10, 20, 20), Color4B());
    EXPECT_EQ(rects(node->getBackgroundRects()),
              (std::vector<Rect>{Rect(0, 60, 100, 40), Rect(60, 0, 40, 60), Rect(40, 0, 20, 40),
                                 Rect(0, 30, 40, 30), Rect(0, 0, 10, 30), Rect(30, 0, 10, 30),
                                 Rect(10, 0, 20, 10)}));

    node->removeAllRect();
    EXPECT_TRUE(node->getMaskRects().empty());
    EXPECT_EQ(rects(node->getBackgroundRects()), std::vector<Rect>{Rect(0, 0, 100, 100)});
    node->release();
}

TEST_F(TzMaskNodePieces, HoleBeforeTheSizeIsAppliedAgainWhenResized) {
    TzMaskNode* node = new TzMaskNode();
    node->addMaskRect(Rect(40, 40, 20, 20), Color4B());
    // The 0 x 0 piece does not meet the hole and stays.
    EXPECT_EQ(rects(node->getBackgroundRects()), std::vector<Rect>{Rect(0, 0, 0, 0)});
    // A hole over the origin swallows it.
    node->addMaskRect(Rect(-5, -5, 10, 10), Color4B());
    EXPECT_TRUE(node->getBackgroundRects().empty());
    // Resizing splits by both holes in order; the second leaves a piece of negative width.
    node->setContentSize(Size(100, 100));
    EXPECT_EQ(rects(node->getBackgroundRects()),
              (std::vector<Rect>{Rect(0, 60, 100, 40), Rect(60, 0, 40, 60), Rect(40, 0, 20, 40),
                                 Rect(0, 5, 40, 55), Rect(0, 0, -5, 5), Rect(5, 0, 35, 5)}));
    EXPECT_EQ(ids(node->getBackgroundRects()), (std::vector<int>{4, 6, 7, 8, 9, 10}));
    node->release();
}

class TzMaskNodeTest : public tz_ui_test::UiTest {
protected:
    using UiTest::UiTest;

    // A probe behind a 100 x 100 mask at world (100, 100) with the hole (40, 40, 20, 20).
    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        probe = tz_ui_test::TapProbe::create(Rect(100, 100, 100, 100));
        ui()->addChild(probe);
        mask = TzMaskNode::create();
        ASSERT_NE(mask, nullptr);
        mask->setPosition(100, 100);
        mask->setContentSize(Size(100, 100));
        mask->addMaskRect(Rect(40, 40, 20, 20), Color4B(255, 0, 0, 255));
        ui()->addChild(mask);
        step();
    }
    tz_ui_test::TapProbe* probe = nullptr;
    TzMaskNode* mask = nullptr;
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzMaskNodePixelTest : public TzMaskNodeTest {
protected:
    TzMaskNodePixelTest() : TzMaskNodeTest(testing_support::Graphics::GL) {}
};

TEST_F(TzMaskNodeTest, CreateInitialisesOnceWithTouchOn) {
    EXPECT_TRUE(mask->getIsTouchenabled());
    EXPECT_FALSE(mask->init());
    EXPECT_TRUE(mask->isKindOfClass(&TzEngine::TzNode::classTzNode));
    EXPECT_EQ(mask->getRuntimeClass(), &TzEngine::TzNode::classTzNode);
}

TEST_F(TzMaskNodeTest, TouchesInHolesGoThroughAndTheRestIsClaimed) {
    tap(Point(150, 150));  // the hole's centre
    EXPECT_EQ(probe->taps, 1);
    tap(Point(140, 140));  // the hole's edge counts as the hole
    EXPECT_EQ(probe->taps, 2);
    tap(Point(110, 110));  // a background piece, with a transparent background
    EXPECT_EQ(probe->taps, 2);
    tap(Point(190, 180));
    EXPECT_EQ(probe->taps, 2);

    // Outside the clip rectangle the mask ignores the touch.
    mask->m_bClip = true;
    mask->m_clipRect = Rect(100, 100, 50, 50);
    tap(Point(180, 180));
    EXPECT_EQ(probe->taps, 3);
    tap(Point(110, 110));
    EXPECT_EQ(probe->taps, 3);
    mask->m_bClip = false;

    mask->removeAllRect();
    tap(Point(150, 150));
    EXPECT_EQ(probe->taps, 3) << "no hole left";

    mask->setIsTouchEnabled(false);
    tap(Point(150, 150));
    EXPECT_EQ(probe->taps, 4);
}

TEST_F(TzMaskNodePixelTest, DrawsHolesAndTheBackgroundAroundThem) {
    // Transparent background: only the hole shows; the toolkit's full fill is not drawn.
    EXPECT_EQ(at(150, 150), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(110, 110), at(50, 50)) << "the scene behind";

    mask->setBackgroundColor(Color4B(0, 0, 200, 255));
    step();
    EXPECT_EQ(at(150, 150), Color4B(255, 0, 0, 255));
    for (const Point& p : {Point(110, 110), Point(150, 180), Point(190, 150), Point(150, 120)})
        EXPECT_EQ(at(int(p.x), int(p.y)), Color4B(0, 0, 200, 255)) << p.x << "," << p.y;
    EXPECT_NE(at(95, 95), Color4B(0, 0, 200, 255)) << "nothing outside the node";

    // A hole of alpha 0 shows what lies behind it.
    mask->removeAllRect();
    mask->addMaskRect(Rect(40, 40, 20, 20), Color4B(0, 0, 0, 0));
    step();
    EXPECT_EQ(at(150, 150), at(50, 50));
    EXPECT_EQ(at(110, 110), Color4B(0, 0, 200, 255));
}

}  // namespace
