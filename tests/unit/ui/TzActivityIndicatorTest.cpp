#include "ui/Game/src/TzActivityIndicator.h"

#include <climits>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/unit/ui/UiTestFixture.h"
#include "core/TzAnimation.h"
#include "core/TzAnimationFactory.h"
#include "core/TzPath.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestPaths.h"

using engine::Point;
using engine::Rect;
using engine::Size;
using TzEngine::TzActivityIndicator;
using TzEngine::TzNode;

namespace {

using tz_ui_test::TapProbe;

class TzActivityIndicatorTest : public tz_ui_test::UiTest {
protected:
    using UiTest::UiTest;

    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        useDemoData();
        indicator = TzActivityIndicator::getSingleton();
    }
    void TearDown() override {
        TzActivityIndicator::purgeSingleton();
        UiTest::TearDown();
        TzEngine::TzAnimationFactory::purgeSingleton();
        engine::AutoreleasePool::shared().drain();
    }

    bool shown() const { return indicator->getParent() != nullptr; }

    TzActivityIndicator* indicator = nullptr;
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzActivityIndicatorPixelTest : public TzActivityIndicatorTest {
protected:
    TzActivityIndicatorPixelTest() : TzActivityIndicatorTest(testing_support::Graphics::GL) {}
};

// The only test that initialises the indicator: init succeeds once per process.
TEST_F(TzActivityIndicatorPixelTest, InitSucceedsOnceAndTheShownSpinnerDrawsOnTop) {
    EXPECT_EQ(TzActivityIndicator::getSingleton(), indicator);
    // Its second run in one process (--gtest_repeat) finds the one init() used.
    static bool ranBefore = false;
    if (std::exchange(ranBefore, true)) GTEST_SKIP() << "init() runs once per process";
    ASSERT_TRUE(indicator->init());
    ASSERT_NE(indicator->getFrontAnimation(), nullptr);
    ASSERT_NE(indicator->getBackAnimation(), nullptr);
    EXPECT_EQ(indicator->getContentSize(), Size(800, 480));
    EXPECT_FALSE(indicator->init());

    // A full-screen node on the UI node, drawn grey, lies below the overlay.
    TzNode* backdrop = TzNode::node();
    backdrop->setBackgroundColor(engine::Color4B(60, 60, 60, 255));
    ui()->addChild(backdrop, 1000);
    indicator->setBackgroundColor(engine::Color4B(0, 0, 0, 128));
    indicator->showWithText("draw", 10);
    step(3);  // the animations are playing: the spinner has moved on
    EXPECT_GT(indicator->getFrontAnimation()->getCurrentFrameIndex(), 0);

    engine::Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    std::string report;
    EXPECT_TRUE(testing_support::compareImages(
        image, testing_support::sourcePath("tests/golden/ui/activity_indicator.png"), 2, 0.001,
        &report))
        << report;

    // Closed, the spinner stands still until it shows again.
    TzEngine::TzAnimation* front = indicator->getFrontAnimation();
    const int frame = front->getCurrentFrameIndex();
    indicator->close();
    step(30);
    EXPECT_EQ(front->getCurrentFrameIndex(), frame);
    indicator->showWithText("again", 10);
    bool moved = false;
    for (int i = 0; i < 30 && !moved; ++i) {
        step();
        moved = front->getCurrentFrameIndex() != frame;
    }
    EXPECT_TRUE(moved);
    indicator->close();

    // The animations live as long as the indicator, not as long as the factory's pool.
    engine::AutoreleasePool::shared().drain();
    EXPECT_GE(indicator->getFrontAnimation()->retainCount(), 1u);

    // A fresh indicator after a purge cannot be set up again.
    TzActivityIndicator::purgeSingleton();
    indicator = TzActivityIndicator::getSingleton();
    EXPECT_FALSE(indicator->init());
    EXPECT_EQ(indicator->getFrontAnimation(), nullptr);
}

TEST_F(TzActivityIndicatorTest, ShowsOnTopOfTheSceneAndClosesOnlyForItsKey) {
    indicator->showWithText("login", 10);
    ASSERT_TRUE(shown());
    EXPECT_EQ(indicator->getParent(), scene);
    EXPECT_EQ(indicator->getZOrder(), INT_MAX);
    EXPECT_TRUE(indicator->getIsTouchenabled());
    EXPECT_STREQ(indicator->getKeyText(), "login");

    indicator->closeByText("other");
    indicator->closeByText(nullptr);
    EXPECT_TRUE(shown());

    indicator->showWithText("shop", 10);  // the latest showing owns the overlay
    indicator->closeByText("login");
    EXPECT_TRUE(shown());
    indicator->closeByText("shop");
    EXPECT_FALSE(shown());
    EXPECT_FALSE(indicator->getIsTouchenabled());

    indicator->showWithText(nullptr, 10);  // a null text keeps the key
    EXPECT_STREQ(indicator->getKeyText(), "shop");
    indicator->show(10);
    EXPECT_STREQ(indicator->getKeyText(), "wait");
    EXPECT_EQ(indicator->getParent(), scene);
    indicator->close();
    indicator->close();
    EXPECT_FALSE(shown());
}

TEST_F(TzActivityIndicatorTest, ShowingAgainRestartsTheWholeTimeout) {
    indicator->showWithText("a", 1);
    step(20);  // 0.67 s
    ASSERT_TRUE(shown());
    indicator->showWithText("b", 1);
    step(20);  // 1.33 s after the first showing, 0.67 s after the second
    EXPECT_TRUE(shown());
    step(12);
    EXPECT_FALSE(shown());

    // After a close the old timeout does not fire into a new showing.
    indicator->showWithText("c", 1);
    step(15);
    indicator->close();
    indicator->showWithText("d", 1);
    step(20);
    EXPECT_TRUE(shown());
}

TEST_F(TzActivityIndicatorTest, ShowAbleGuardsOnlyShow) {
    EXPECT_TRUE(indicator->getShowAble());
    indicator->setShowAble(false);
    EXPECT_FALSE(indicator->getShowAble());
    indicator->show(10);
    EXPECT_FALSE(shown());
    indicator->showWithText("forced", 10);
    EXPECT_TRUE(shown());
}

TEST_F(TzActivityIndicatorTest, WhileShownNoWidgetGetsATouch) {
    TapProbe* below = TapProbe::create(Rect(0, 0, 200, 200));
    ui()->addChild(below);
    step();
    tap(Point(50, 50));
    EXPECT_EQ(below->taps, 1);

    indicator->show(10);
    step();
    tap(Point(50, 50));
    tap(Point(700, 400));
    EXPECT_EQ(below->taps, 1);

    indicator->close();
    step();
    tap(Point(50, 50));
    EXPECT_EQ(below->taps, 2);
}

TEST_F(TzActivityIndicatorTest, WithoutARunningSceneNothingShows) {
    engine::Director::shared().reset();
    indicator->showWithText("offline", 10);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(indicator->getIsTouchenabled());
    EXPECT_STREQ(indicator->getKeyText(), "offline");
}

}  // namespace
