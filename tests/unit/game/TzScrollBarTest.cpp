/*
 * Drives a horizontal and a vertical scroll bar through percentages, touches and drawing, and
 * checks where the knob ends up. Both bars have 80 points of travel, the track's 100 less the
 * knob's 20, so a percentage is the knob's offset divided by 80. The vertical bar measures that
 * offset from the top, which makes its knob's y equal to 80 minus the offset. Drags go through the
 * touch queue helpers, and a Lua function records which bar is current during its callback.
 */
#include "game/TzScrollBar.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TzPath.h"
#include "core/TzTile.h"
#include "engine/input/InputQueue.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "game/TzGameConstants.h"
#include "tests/support/DrawingFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/ui/UiTestFixture.h"

using engine::Color4B;
using engine::Point;
using engine::Rect;
using engine::Size;
using TzEngine::TzScrollBar;

namespace {

const Color4B kKnob(250, 200, 0, 255);

// Scroll bars with a 20 x 10 knob image: a horizontal bar of 100 x 10 at world (100, 100)
// and a vertical one of 10 x 100 at world (300, 100) with a 10 x 20 knob.
class TzScrollBarTest : public tz_ui_test::UiTest {
protected:
    using UiTest::UiTest;

    void SetUp() override {
        UiTest::SetUp();
        // A skip in the base SetUp returns only from that method, so this one has to stop by
        // itself. The bars then stay null.
        if (IsSkipped()) return;
        const std::string root = testing_support::scratchDir("scrollbar");
        writePicture(root + "/knob.png", 20, 10, kKnob);
        writePicture(root + "/vknob.png", 10, 20, kKnob);
        // The image names given to makeBar are relative, so the data path must point at the
        // scratch directory before the bars are made.
        TzEngine::TzPath::setUncompressPath(nullptr);
        TzEngine::TzPath::setDataPath(root.c_str());

        bar = makeBar(TzEngine::TzSBHorizontal, Size(20, 10), "knob.png", Size(100, 10));
        bar->setPosition(100, 100);
        vbar = makeBar(TzEngine::TzSBVertical, Size(10, 20), "vknob.png", Size(10, 100));
        vbar->setPosition(300, 100);
        step();
    }
    void TearDown() override {
        UiTest::TearDown();
        // The registered function captures this fixture, so the engine must not outlive the test.
        // The call also runs after tests that installed no engine.
        engine::ScriptEngineManager::shared().removeScriptEngine();
    }
    TzScrollBar* makeBar(unsigned char direction, const Size& knob, const char* image,
                         const Size& track) {
        TzScrollBar* made = TzScrollBar::create(direction);
        EXPECT_NE(made, nullptr);
        // The order matters: setImgPath builds the knob with the content size the bar has at that
        // moment. The bar therefore takes the knob's size first and the track's size afterwards.
        // With the track size set first, the knob would fill the bar and have no travel.
        made->setContentSize(knob);
        made->setImgPath(image);
        made->setContentSize(track);
        ui()->addChild(made);
        return made;
    }
    // A script engine whose global gBarMoved counts its calls and notes the current bar.
    void installCallback() {
        engine::ScriptEngine* scripts = engine::ScriptEngine::create();
        ASSERT_NE(scripts, nullptr);
        engine::ScriptEngineManager::shared().setScriptEngine(scripts);
        scripts->registerFunction("probe", "current",
                                  [this](const std::vector<engine::ScriptValue>&) {
                                      // The current bar is set only while the script call runs, so
                                      // it has to be noted here; after the move it reads null
                                      // again.
                                      currents.push_back(TzScrollBar::getCurRecallTzsb());
                                      return std::vector<engine::ScriptValue>();
                                  });
        ASSERT_TRUE(scripts->executeString("function gBarMoved() probe.current() end"));
    }

    TzScrollBar* bar = nullptr;
    TzScrollBar* vbar = nullptr;
    std::vector<TzScrollBar*> currents;
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzScrollBarPixelTest : public TzScrollBarTest {
protected:
    TzScrollBarPixelTest() : TzScrollBarTest(testing_support::Graphics::GL) {}
};

TEST_F(TzScrollBarTest, KnobTakesTheSizeOfTheBarWhenItIsMade) {
    EXPECT_TRUE(bar->getIsTouchenabled());
    EXPECT_EQ(bar->getScrollType(), TzEngine::TzSBHorizontal);
    ASSERT_NE(bar->getKnob(), nullptr);
    EXPECT_EQ(bar->getKnobFrame(), Rect(0, 0, 20, 10));
    EXPECT_EQ(vbar->getKnobFrame(), Rect(0, 80, 10, 20)) << "y counts down from the top";

    TzScrollBar* none = TzScrollBar::create(TzEngine::TzSBHorizontal);
    // Neither a null path nor a missing file yields a knob, and without a knob a percentage is not
    // kept.
    none->setImgPath(nullptr);
    none->setImgPath("missing.png");
    EXPECT_EQ(none->getKnob(), nullptr);
    none->setPercentage(0.5f);
    EXPECT_EQ(none->getPercentage(), 0);
}

TEST_F(TzScrollBarTest, PercentagePlacesTheKnobAlongItsTravel) {
    // The rows build on each other, as the same two bars run through them in order. The ignored
    // values 1.5 and -0.1 expect the frames of the row before them, which set 1. For 0.25 the
    // offset is 0.25 * 80 = 20, so x is 20 and the vertical y is 80 - 20 = 60.
    const struct {
        float set;
        Rect horizontal, vertical;
        float got;
    } cases[] = {
        {0.5f, Rect(40, 0, 20, 10), Rect(0, 40, 10, 20), 0.5f},
        {1, Rect(80, 0, 20, 10), Rect(0, 0, 10, 20), 1},      // bottom edge
        {1.5f, Rect(80, 0, 20, 10), Rect(0, 0, 10, 20), 1},   // ignored
        {-0.1f, Rect(80, 0, 20, 10), Rect(0, 0, 10, 20), 1},  // ignored
        {0, Rect(0, 0, 20, 10), Rect(0, 80, 10, 20), 0},      // top edge
        {0.25f, Rect(20, 0, 20, 10), Rect(0, 60, 10, 20), 0.25f},
    };
    for (const auto& c : cases) {
        bar->setPercentage(c.set);
        vbar->setPercentage(c.set);
        EXPECT_EQ(bar->getKnobFrame(), c.horizontal) << c.set;
        EXPECT_EQ(vbar->getKnobFrame(), c.vertical) << c.set;
        EXPECT_FLOAT_EQ(bar->getPercentage(), c.got) << c.set;
        EXPECT_FLOAT_EQ(vbar->getPercentage(), c.got) << c.set;
    }
    // Switching the direction reads the other axis.
    bar->setScrollType(TzEngine::TzSBVertical);
    // Both the bar and its knob are 10 high, so the vertical travel is 0. The percentage must come
    // out as 0 here instead of a division by zero.
    EXPECT_EQ(bar->getPercentage(), 0) << "the knob fills the bar's height";
}

TEST_F(TzScrollBarTest, DragMovesTheKnobWithinTheBarAndCallsTheScript) {
    installCallback();
    bar->setLuaRecallFun("gBarMoved");
    // Null does not clear the name set before it: the moves below still reach gBarMoved.
    bar->setLuaRecallFun(nullptr);
    // The probe lies behind the bars and covers their whole area, so its tap count tells whether a
    // touch was claimed by the knob or fell through the bar.
    tz_ui_test::TapProbe* behind = tz_ui_test::TapProbe::create(Rect(0, 0, 800, 480));
    ui()->addChild(behind, -1);
    step();

    began(Point(150, 105));  // beside the knob
    EXPECT_FALSE(bar->getIsDragging());
    EXPECT_EQ(behind->taps, 1);
    ended(Point(150, 105));

    began(Point(110, 105));
    EXPECT_TRUE(bar->getIsDragging());
    EXPECT_EQ(behind->taps, 1) << "claimed";
    EXPECT_EQ(bar->getKnob()->getColor(), Color4B(123, 122, 123, 255));
    moved(Point(140.7f, 130));  // 30.7 to the right: truncated, and y does not matter
    EXPECT_EQ(bar->getKnobFrame(), Rect(30, 0, 20, 10));
    EXPECT_EQ(currents, std::vector<TzScrollBar*>{bar});
    EXPECT_EQ(TzScrollBar::getCurRecallTzsb(), nullptr);
    // A step that would leave the travel is dropped whole, not cut down to the end. The touch
    // point is still remembered, so the next move counts from x 200; counted from 140.7 it would
    // be 99 points and be dropped too.
    moved(Point(200, 130));  // 30 + 59 > 80: dropped, no call
    EXPECT_EQ(bar->getKnobFrame(), Rect(30, 0, 20, 10));
    EXPECT_EQ(currents.size(), 1u);
    moved(Point(240, 130));  // from the last point: 30 + 40 = 70
    EXPECT_EQ(bar->getKnobFrame(), Rect(70, 0, 20, 10));
    moved(Point(250, 130));  // exactly the end
    EXPECT_EQ(bar->getKnobFrame(), Rect(80, 0, 20, 10));
    EXPECT_FLOAT_EQ(bar->getPercentage(), 1);
    moved(Point(250, 130));  // no step, no call
    // The three calls belong to the offsets 30, 70 and 80. The dropped move and the move without a
    // step add none.
    EXPECT_EQ(currents.size(), 3u);
    ended(Point(250, 130));
    EXPECT_FALSE(bar->getIsDragging());
    EXPECT_EQ(bar->getKnob()->getColor(), Color4B::white());

    // Off the knob a move does nothing once the drag ended.
    moved(Point(150, 105));
    EXPECT_EQ(bar->getKnobFrame(), Rect(80, 0, 20, 10));
}

TEST_F(TzScrollBarTest, VerticalDragCountsDownFromTheTop) {
    installCallback();
    vbar->setLuaRecallFun("gBarMoved");
    began(Point(305, 195));  // the knob at the top: world y 180 to 200
    ASSERT_TRUE(vbar->getIsDragging());
    moved(Point(305, 165));  // 30 down
    // The offset from the top is now 30, so y is 80 - 30 = 50. Going 35 up from there would give
    // 85, which is past 80.
    EXPECT_EQ(vbar->getKnobFrame(), Rect(0, 50, 10, 20));
    EXPECT_FLOAT_EQ(vbar->getPercentage(), 30.0f / 80);
    moved(Point(305, 200));  // 35 up: past the top, dropped
    EXPECT_EQ(vbar->getKnobFrame(), Rect(0, 50, 10, 20));
    EXPECT_EQ(currents, std::vector<TzScrollBar*>{vbar});
    ended(Point(305, 200));
}

TEST_F(TzScrollBarPixelTest, DrawsTheKnobWhereItsFrameIs) {
    bar->setPercentage(0.5f);
    step();
    engine::Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    // At 0.5 the offset is 40, so the knob covers world x 140 to 160. The untouched vertical bar
    // still has its knob at the top, world y 180 to 200.
    EXPECT_EQ(testing_support::pixelUp(image, 150, 105), kKnob);
    EXPECT_NE(testing_support::pixelUp(image, 135, 105), kKnob);
    EXPECT_NE(testing_support::pixelUp(image, 165, 105), kKnob);
    EXPECT_EQ(testing_support::pixelUp(image, 305, 190), kKnob);
    EXPECT_NE(testing_support::pixelUp(image, 305, 170), kKnob);
}

}  // namespace
