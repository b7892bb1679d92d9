/*
 * Tests the scroll-bar control on two fixtures. The first checks numbers only: the length is
 * clamped when it is set, and a length animation is advanced by hand-fed frame times through the
 * shared director. The second runs on real GL and reads back single pixels after a drawn frame.
 * Sliders come from a factory and are autoreleased, and a slider must be a child of the UI layer
 * before its animation is stepped or its pixels are read.
 */
#include "ui/Game/src/TzSlider.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/unit/ui/UiTestFixture.h"
#include "core/TzPath.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/DrawingFixture.h"
#include "tests/support/TestPaths.h"

using engine::Color4B;
using engine::Size;
using TzEngine::SliderTypeHorizontal;
using TzEngine::SliderTypeVertical;
using TzEngine::TzSlider;

namespace {

const Color4B kBar(200, 200, 200, 255), kBlack(0, 0, 0, 255);

class TzSliderTest : public tz_ui_test::UiTest {
protected:
    using UiTest::UiTest;

    void SetUp() override {
        UiTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it has to be tested here
        // before any more setup runs.
        if (IsSkipped()) return;
        useDemoData();
    }
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzSliderPixelTest : public TzSliderTest {
protected:
    TzSliderPixelTest() : TzSliderTest(testing_support::Graphics::GL) {}
};

TEST_F(TzSliderTest, SetSizeKeepsTheLengthBetweenTheMinimumAndTheWindow) {
    // The middle is what the two caps leave of the clamped length: the caps take 8 together, so 50
    // gives 50 - 8 = 42 and 1000, cut to 480, gives 472. Lengths of 3 and -5 rise to 8, which
    // leaves a middle of 0. The upper limit depends on the direction, 480 for vertical and 800 for
    // horizontal.
    struct Case {
        TzEngine::SliderType type;
        int length;
        Size size;
        int middle;
    } cases[] = {
        {SliderTypeVertical, 3, Size(10, 8), 0},
        {SliderTypeVertical, 8, Size(10, 8), 0},
        {SliderTypeVertical, 50, Size(10, 50), 42},
        {SliderTypeVertical, 1000, Size(10, 480), 472},
        {SliderTypeHorizontal, -5, Size(8, 10), 0},
        {SliderTypeHorizontal, 1000, Size(800, 10), 792},
    };
    for (const Case& c : cases) {
        TzSlider* slider = TzSlider::sliderWithType(c.type, c.length);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->getContentSize(), c.size) << c.length;
        EXPECT_EQ(slider->getMiddleLength(), c.middle) << c.length;
        EXPECT_TRUE(slider->isKindOfClass(&TzSlider::classTzSlider));
    }
    TzSlider* slider = TzSlider::sliderWithType(SliderTypeVertical, 20);
    EXPECT_FALSE(slider->initWithType(SliderTypeHorizontal)) << "once only";
}

TEST_F(TzSliderTest, LengthAnimationStepsWithTheFrameTime) {
    TzSlider* slider = TzSlider::sliderWithType(SliderTypeVertical, 100);
    ui()->addChild(slider);
    slider->runActionToSize(40, 0.5f);
    // Half of the 0.5 seconds has passed, so the bar has done half of the way from 100 to 40: 100
    // - 30 = 70.
    engine::Director::shared().stepFrame(0.25);
    EXPECT_EQ(slider->getLength(), 70);
    engine::Director::shared().stepFrame(0.25);
    EXPECT_EQ(slider->getLength(), 40);
    engine::Director::shared().stepFrame(0.25);
    EXPECT_EQ(slider->getLength(), 40) << "finished";

    // A new animation restarts from where the bar is; growing works the same way.
    slider->runActionToSize(100, 0.3f);
    // Replaces the animation to 100 before a frame has run, so it starts from 40. Half of 0.2
    // seconds then gives 40 + 15 = 55, where the replaced one would have reached 60.
    slider->runActionToSize(70, 0.2f);
    engine::Director::shared().stepFrame(0.1);
    EXPECT_EQ(slider->getLength(), 55);
    engine::Director::shared().stepFrame(0.1);
    EXPECT_EQ(slider->getLength(), 70);
}

TEST_F(TzSliderTest, ExtremeLengthsAndDurationsAnimateWithinTheLimits) {
    // NaN compares false with every number, so a plain "duration <= 0" test does not catch it.
    // Both NaN and -1 must still end at the target length.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int length;
        float duration;
        int after;  // the length after the whole animation
    } cases[] = {
        {std::numeric_limits<int>::min(), 0.5f, 8},
        {std::numeric_limits<int>::max(), 0.5f, 480},
        {40, nan, 40},
        {40, -1, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        TzSlider* slider = TzSlider::sliderWithType(SliderTypeVertical, 100);
        ui()->addChild(slider);
        slider->runActionToSize(c.length, c.duration);
        // This frame falls in the middle of the 0.5 second cases, so the limits are checked on the
        // way and not just at the end.
        engine::Director::shared().stepFrame(0.25);
        EXPECT_GE(slider->getLength(), 8);
        EXPECT_LE(slider->getLength(), 480);
        engine::Director::shared().stepFrame(0.5);
        EXPECT_EQ(slider->getLength(), c.after);
        slider->removeFromParentAndCleanup(true);
    }
}

TEST_F(TzSliderPixelTest, DrawsCapsAndStretchedMiddleAlongTheBar) {
    TzSlider* vertical = TzSlider::sliderWithType(SliderTypeVertical, 60);
    // The position is the lower left corner: the bar covers x 100 to 110 and y 100 to 160. So y
    // 158 is in the top cap and y 161 is already background. The horizontal bar likewise ends at x
    // 240.
    vertical->setPosition(100, 100);
    TzSlider* horizontal = TzSlider::sliderWithType(SliderTypeHorizontal, 40);
    horizontal->setPosition(200, 100);
    ui()->addChild(vertical);
    ui()->addChild(horizontal);
    step();
    EXPECT_EQ(testing_support::rgba(at(105, 130)), testing_support::rgba(kBar)) << "middle";
    EXPECT_EQ(testing_support::rgba(at(105, 101)), testing_support::rgba(kBar)) << "bottom cap";
    EXPECT_EQ(testing_support::rgba(at(105, 158)), testing_support::rgba(kBar)) << "top cap";
    EXPECT_EQ(testing_support::rgba(at(105, 161)), testing_support::rgba(kBlack)) << "beyond";
    EXPECT_EQ(testing_support::rgba(at(220, 105)), testing_support::rgba(kBar));
    EXPECT_EQ(testing_support::rgba(at(241, 105)), testing_support::rgba(kBlack));
}

TEST_F(TzSliderPixelTest, MissingMiddleImageFailsTheInitAndDrawsNothing) {
    // A data folder with both caps but no middle.
    const std::string dir = testing_support::scratchDir("tzslider");
    const std::string kernal = dir + "/kernal";
    std::filesystem::create_directories(kernal);
    for (const char* name : {"v-slider-up.png", "v-slider-down.png"}) {
        std::ifstream in(testing_support::sourcePath(std::string("examples/demo/kernal/") + name),
                         std::ios::binary);
        std::ofstream out(kernal + "/" + name, std::ios::binary);
        out << in.rdbuf();
    }
    // Replaces the demo folder chosen in SetUp, and must come before the sliders below load their
    // images.
    TzEngine::TzPath::setDataPath(dir.c_str());

    EXPECT_EQ(TzSlider::sliderWithType(SliderTypeVertical, 60), nullptr);
    // The factory gives back null on failure, so the object is built by hand to have a slider with
    // a failed init that can still be sized, added and drawn.
    TzSlider* slider = new TzSlider();
    slider->autorelease();
    EXPECT_FALSE(slider->initWithType(SliderTypeVertical));
    slider->setSize(60);
    slider->setPosition(100, 100);
    ui()->addChild(slider);
    step();
    // This point would lie in the bottom cap. Its image does exist, yet a failed init must not
    // leave a partly drawn bar.
    EXPECT_EQ(testing_support::rgba(at(105, 101)), testing_support::rgba(kBlack));
    EXPECT_EQ(testing_support::rgba(at(105, 130)), testing_support::rgba(kBlack));
}

}  // namespace
