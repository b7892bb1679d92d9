#include "ui/Game/src/TzScrollBox.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "ui/Game/src/TzSlider.h"
#include "tests/unit/ui/UiTestFixture.h"
#include "core/TzPath.h"
#include "engine/base/Array.h"
#include "engine/input/InputQueue.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchSet.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestPaths.h"

using engine::Color4B;
using engine::Point;
using engine::Rect;
using engine::Size;
using TzEngine::TzNode;
using TzEngine::TzScrollBox;

namespace {

// Behaves as a push button does: a touch that begins on it (and inside the clip) presses
// it, the press is cancelled when the probe moves under the finger, and an end on it is a
// click, which claims the touches.
class PressProbe : public TzNode {
public:
    static PressProbe* create(const Rect& frame) {
        PressProbe* probe = new PressProbe();
        probe->autorelease();
        probe->init();
        probe->setPosition(frame.origin);
        probe->setContentSize(frame.size);
        probe->setIsTouchEnabled(true);
        return probe;
    }
    void registerWithTouchDispatcher() override {
        engine::TouchDispatcher::shared().addStandardDelegate(this, kWidgetTouchPriority);
    }
    void touchesBegan(engine::TouchSet* touches) override {
        engine::Touch* touch = touches->anyObject();
        if (!getIsVisible() || !touch || !isTouchInsideClip(touch->getLocation())) return;
        if (!inside(touch)) return;
        pressed = true;
        pressedAt = convertToWorldSpace(Point(0, 0));
    }
    void touchesMoved(engine::TouchSet*) override {
        if (pressed && !(convertToWorldSpace(Point(0, 0)) == pressedAt)) pressed = false;
    }
    void touchesEnded(engine::TouchSet* touches) override {
        engine::Touch* touch = touches->anyObject();
        if (pressed && touch && inside(touch)) {
            ++clicks;
            touches->removeAllObjects();
        }
        pressed = false;
    }
    bool inside(engine::Touch* touch) const {
        const Size& size = getContentSize();
        return Rect(0, 0, size.width, size.height)
            .containsPoint(convertToNodeSpace(touch->getLocation()));
    }

    bool pressed = false;
    Point pressedAt;
    int clicks = 0;
};

// A box of 200 x 100 points with its bottom-left corner at world (100, 100).
class TzScrollBoxTest : public tz_ui_test::UiTest {
protected:
    using UiTest::UiTest;

    static constexpr int kGlideFrames = 11;  // 0.3 s at 30 frames per second, and a margin

    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        useDemoData();
        box = TzScrollBox::boxWithWidthHeight(200, 100);
        ASSERT_NE(box, nullptr);
        box->setPosition(100, 100);
        ui()->addChild(box);
        step();
    }

    Point container() const { return box->getContainer()->getPosition(); }
    int sliderLength(TzEngine::TzSlider* slider, bool vertical) const {
        const Size& size = slider->getContentSize();
        return int(vertical ? size.height : size.width);
    }

    TzScrollBox* box = nullptr;
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzScrollBoxPixelTest : public TzScrollBoxTest {
protected:
    TzScrollBoxPixelTest() : TzScrollBoxTest(testing_support::Graphics::GL) {}
};

TEST_F(TzScrollBoxTest, ChildrenGoIntoTheContainerAndTheSlidersStay) {
    EXPECT_EQ(box->getWidth(), 200u);
    EXPECT_EQ(box->getHeight(), 100u);
    EXPECT_EQ(box->getContentSize(), Size(200, 100));
    EXPECT_EQ(box->engine::Node::getContentSize(), Size(200, 100));
    EXPECT_TRUE(box->isKindOfClass(&TzScrollBox::classTzScrollBox));
    EXPECT_TRUE(box->getIsTouchenabled());
    EXPECT_FALSE(box->getHorizontalSlider()->getIsVisible());
    EXPECT_FALSE(box->getVerticalSlider()->getIsVisible());
    box->setVisibleVerticalSlider(true);
    EXPECT_TRUE(box->getVerticalSlider()->getIsVisible());
    EXPECT_TRUE(box->getVisibleVerticalSlider());
    EXPECT_FALSE(box->initWithWidthHeight(10, 10));

    TzNode* a = block(Rect(0, 0, 10, 10), Color4B());
    TzNode* b = block(Rect(0, 20, 10, 10), Color4B());
    box->addChild(a);
    box->addChild(b, 2, 7);
    EXPECT_EQ(a->getParent(), box->getContainer());
    ASSERT_NE(box->getChildren(), nullptr);
    EXPECT_EQ(box->getChildren()->count(), 2u);
    EXPECT_EQ(box->getChildByTag(7), b);
    box->removeChildByTag(7, true);
    EXPECT_EQ(box->getChildren()->count(), 1u);
    box->removeChild(a, true);
    EXPECT_EQ(box->getChildren()->count(), 0u);

    box->addChild(block(Rect(0, 0, 10, 10), Color4B()));
    box->setContentSize(Size(600, 300));
    box->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(box->getChildren()->count(), 0u);
    EXPECT_EQ(box->getContentSize(), Size(200, 100));
    EXPECT_EQ(box->engine::Node::getChildrenCount(), 3u) << "container and both sliders";
}

TEST_F(TzScrollBoxTest, DragFollowsTheFingerPastTheEdgeAndGlidesBack) {
    box->setContentSize(Size(600, 300));
    step(kGlideFrames);
    EXPECT_EQ(sliderLength(box->getHorizontalSlider(), false), 66);
    EXPECT_EQ(sliderLength(box->getVerticalSlider(), true), 33);

    began(Point(200, 150));
    moved(Point(150, 150));  // finger left: the content moves left
    EXPECT_EQ(box->getOffset(), Point(50, 0));
    EXPECT_EQ(container(), Point(-50, 0));
    moved(Point(150, 170));  // finger up: the content moves up
    EXPECT_EQ(box->getOffset(), Point(50, 20));
    EXPECT_EQ(container(), Point(-50, 20));
    moved(Point(260, 170));  // 60 points past the left edge
    EXPECT_EQ(box->getOffset(), Point(-60, 20));
    EXPECT_EQ(container(), Point(60, 20));
    // The horizontal slider shrinks as if the content were 660 wide.
    EXPECT_EQ(sliderLength(box->getHorizontalSlider(), false), 60);
    EXPECT_EQ(box->getHorizontalSlider()->getPosition(), Point(0, 0));

    ended(Point(260, 170));
    EXPECT_EQ(box->getOffset(), Point(0, 20)) << "clamped at once";
    EXPECT_GT(container().x, 30) << "the content is still beyond the edge";
    step(kGlideFrames);
    EXPECT_EQ(container(), Point(0, 20));
    EXPECT_EQ(sliderLength(box->getHorizontalSlider(), false), 66);
}

TEST_F(TzScrollBoxTest, FlickCoastsSlowingByFivePercentPerFrame) {
    box->setContentSize(Size(2000, 100));
    step(kGlideFrames);
    began(Point(250, 150));
    moved(Point(247, 150));
    EXPECT_EQ(box->getOffset(), Point(3, 0));

    engine::InputQueue::shared().touchEnded(1, toView(Point(247, 150)));
    // The coasting step runs once per frame with the last finger step, from the frame of
    // the release on, until the step is at most one point.
    float offset = 3, velocity = 3;
    int coasting = 0;
    while (true) {
        step();
        offset += velocity;
        velocity *= 0.95f;
        ++coasting;
        ASSERT_FLOAT_EQ(box->getOffset().x, offset) << "frame " << coasting;
        if (std::fabs(velocity) <= 1) break;
    }
    EXPECT_EQ(coasting, 22);
    step(kGlideFrames);
    EXPECT_FLOAT_EQ(box->getOffset().x, offset) << "stopped in bounds";
    EXPECT_FLOAT_EQ(container().x, -offset);
}

TEST_F(TzScrollBoxTest, DisallowedAxisDoesNotMove) {
    box->setContentSize(Size(600, 300));
    box->setScrollHorizontal(false);
    EXPECT_FALSE(box->getScrollHorizontal());
    began(Point(200, 150));
    moved(Point(150, 160));
    moved(Point(100, 170));
    EXPECT_EQ(box->getOffset(), Point(0, 20));
    ended(Point(100, 170));
    step(90);  // coasting down, then the glide back from the bottom edge
    const float y = box->getOffset().y;
    EXPECT_EQ(box->getOffset(), Point(0, 200));

    box->setScrollHorizontal(true);
    box->setScrollVertical(false);
    began(Point(200, 150));
    moved(Point(190, 190));
    EXPECT_EQ(box->getOffset(), Point(10, y));
    ended(Point(190, 190));
}

TEST_F(TzScrollBoxTest, TouchesOutsideTheViewportDoNotDrag) {
    box->setContentSize(Size(600, 300));
    began(Point(350, 150));
    moved(Point(300, 150));
    ended(Point(300, 150));
    step(kGlideFrames);
    EXPECT_EQ(box->getOffset(), Point(0, 0));
}

TEST_F(TzScrollBoxTest, ContentSmallerThanTheViewportSitsAtTheTopLeft) {
    box->setContentSize(Size(100, 50));
    EXPECT_EQ(box->getOffset(), Point(-100, -50));
    step(kGlideFrames);
    EXPECT_EQ(container(), Point(100, -50)) << "right and down by the differences";
    box->setOffset(Point(0, 0));
    EXPECT_EQ(box->getOffset(), Point(-100, -50));
}

TEST_F(TzScrollBoxTest, IncreaseRenderShowsExactlyTheChildrenInTheViewport) {
    box->setContentSize(Size(200, 400));
    TzNode* inside = block(Rect(0, 50, 50, 20), Color4B());
    TzNode* below = block(Rect(0, -100, 50, 20), Color4B());
    box->addChild(inside);
    box->addChild(below);
    step();
    EXPECT_TRUE(inside->getIsVisible());
    EXPECT_FALSE(below->getIsVisible());
    inside->setIsVisible(false);
    step();
    EXPECT_TRUE(inside->getIsVisible()) << "undone at the next frame";

    // Scrolled down through the content, the lower child comes into view.
    box->setOffset(Point(0, 150));
    step(kGlideFrames);
    EXPECT_TRUE(below->getIsVisible());
    EXPECT_FALSE(inside->getIsVisible());

    box->setIncreaseRender(false);
    inside->setIsVisible(true);
    below->setIsVisible(false);
    step();
    EXPECT_TRUE(inside->getIsVisible());
    EXPECT_FALSE(below->getIsVisible()) << "hidden children stay hidden";
}

TEST_F(TzScrollBoxTest, ButtonsHonourTheViewportClip) {
    box->setContentSize(Size(200, 400));
    box->setIncreaseRender(false);  // keep the scrolled-out probe visible
    PressProbe* probe = PressProbe::create(Rect(10, 10, 50, 30));
    box->addChild(probe);
    step(2);  // the clip reaches the probe
    EXPECT_TRUE(probe->m_bClip);
    EXPECT_EQ(probe->m_clipRect, Rect(100, 100, 200, 100));
    tap(Point(120, 120));
    EXPECT_EQ(probe->clicks, 1);

    // Scrolled up out of view, to world y 310..340: a tap there is outside the clip.
    box->setOffset(Point(0, 200));
    step(kGlideFrames);
    EXPECT_EQ(probe->convertToWorldSpace(Point(0, 0)), Point(110, 310));
    tap(Point(120, 320));
    EXPECT_EQ(probe->clicks, 1);
    EXPECT_FALSE(probe->pressed);

    // Back in view, a press is cancelled once the content moves under the finger.
    box->setOffset(Point(0, 0));
    step(kGlideFrames);
    began(Point(120, 120));
    EXPECT_TRUE(probe->pressed);
    moved(Point(120, 130));
    moved(Point(120, 140));
    ended(Point(120, 140));
    EXPECT_FALSE(probe->pressed);
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(TzScrollBoxPixelTest, DrawingIsClippedToTheViewport) {
    box->setContentSize(Size(400, 300));
    box->setVisibleHorizontalSlider(true);
    box->setVisibleVerticalSlider(true);
    box->setIncreaseRender(false);
    // Two blocks larger than the viewport, one reaching out on every side.
    box->addChild(block(Rect(-50, -150, 300, 200), Color4B(200, 40, 40, 255)));
    box->addChild(block(Rect(150, 40, 200, 100), Color4B(40, 160, 60, 255)));
    box->setOffset(Point(100, 50));
    step(kGlideFrames);
    engine::Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    std::string report;
    EXPECT_TRUE(testing_support::compareImages(
        image, testing_support::sourcePath("tests/golden/ui/scroll_box.png"), 2, 0.001, &report))
        << report;
}

}  // namespace
