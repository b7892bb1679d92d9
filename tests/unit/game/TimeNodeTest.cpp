/*
 * Checks a node that shows a time either through a text label or through glyphs from an image
 * strip, and that can count down and call a script function at the end. The countdown follows the
 * engine clock, so the fixture sets that clock by hand and the tests move it by stepping frames,
 * thirty to a second. The strip has a different shade of red for each glyph, in the order "1" to
 * "9", "0", ":", which lets a pixel test name the glyph it reads.
 */
#include "game/TimeNode.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/Game/src/TzLabel.h"
#include "core/TzPath.h"
#include "engine/base/Clock.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/ui/UiTestFixture.h"

using engine::Color4B;
using TzEngine::TimeNode;

namespace {

class TimeNodeTest : public tz_ui_test::ScriptedUiTest {
protected:
    using ScriptedUiTest::ScriptedUiTest;

    void SetUp() override {
        ScriptedUiTest::SetUp();
        // The base set-up may skip the test, and its return does not end this function.
        if (IsSkipped()) return;
        // Half a second past a whole second, so frame rounding never crosses a boundary.
        engine::Clock::setManualMicros(int64_t(1700000000) * 1000000 + 500000);
        const std::string root = testing_support::scratchDir("timenode");
        engine::Image strip(12 * 8, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 96; ++x) {
                uint8_t* p = strip.pixelAt(x, y);
                // x / 8 is the glyph index, from 0 to 11, so the reds run from 20 to 240 and fit
                // in a byte.
                p[0] = uint8_t(20 * (x / 8 + 1)), p[1] = 0, p[2] = 0, p[3] = 255;
            }
        ASSERT_TRUE(strip.savePng(root + "/digits.png"));
        TzEngine::TzPath::setUncompressPath(nullptr);
        TzEngine::TzPath::setDataPath(root.c_str());
    }
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TimeNodePixelTest : public TimeNodeTest {
protected:
    TimeNodePixelTest() : TimeNodeTest(testing_support::Graphics::GL) {}
};

TEST_F(TimeNodeTest, FormatsInBothModes) {
    // Hours, minutes and seconds are added up before formatting: 3725 seconds are 3600 + 2 * 60 +
    // 5, shown as "01:02:05". In format 1 the minutes take three digits with images but two with
    // text.
    const struct {
        bool textMode;
        unsigned char format;
        int s, m, h;
        const char* shown;
    } cases[] = {
        {true, 0, 90, 0, 0, "90"},          {true, 1, 30, 1, 0, "01:30"},
        {false, 1, 90, 0, 0, "001:30"},     {true, 2, 5, 2, 1, "01:02:05"},
        {false, 2, 3725, 0, 0, "01:02:05"}, {false, 0, 0, 0, 0, "0"},
    };
    for (const auto& c : cases) {
        TimeNode* node = c.textMode ? TimeNode::createTextTime() : TimeNode::createImgTime();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getIsTextMode(), c.textMode);
        node->setTimeFromat(c.format);
        node->setTime(c.s, c.m, c.h);
        EXPECT_STREQ(node->getText(), c.shown);
        if (c.textMode) {
            auto* label =
                dynamic_cast<TzEngine::TzLabel*>(node->getChildByTag(TimeNode::kLabelTag));
            ASSERT_NE(label, nullptr);
            EXPECT_STREQ(label->getText(), c.shown);
            // The node takes over the width of its label, so layout around it follows the text.
            EXPECT_EQ(node->getContentSize().width, label->getContentSize().width);
        }
    }
    TimeNode* node = TimeNode::createImgTime();
    node->setTime(10, 0, 0);
    // Under format 7 neither this call nor the next setTime rewrites the text, so the "10" made
    // before it remains.
    node->setTimeFromat(7);
    node->setTime(20, 0, 0);
    EXPECT_STREQ(node->getText(), "10");
}

TEST_F(TimeNodeTest, TextModeStartsWithALabel) {
    const Color4B red(255, 0, 0, 255);
    TimeNode* node = TimeNode::createTextTime(nullptr, 20, &red);
    ASSERT_NE(node, nullptr);
    auto* label = dynamic_cast<TzEngine::TzLabel*>(node->getChildByTag(TimeNode::kLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getText(), "00:00");
    EXPECT_EQ(label->getColor(), red);
    EXPECT_GT(node->getContentSize().width, 0);
    // The node has shrunk to its label and no longer has the 800 of the whole view.
    EXPECT_LT(node->getContentSize().width, 800);
}

TEST_F(TimeNodePixelTest, ImageModeDrawsTheStrip) {
    TimeNode* node = TimeNode::createImgTime();
    node->setImgInfo("missing.png", 12);
    EXPECT_EQ(node->glyphCount(), 0u);
    node->setTimeFromat(1);
    // The time is set while there is no strip. Loading one afterwards must still size the node for
    // the six characters already there: 6 * 8 = 48.
    node->setTime(5, 2, 0);  // "002:05"
    node->setImgInfo("digits.png", 12);
    EXPECT_EQ(node->glyphCount(), 12u);
    EXPECT_EQ(node->getContentSize().width, 48);
    EXPECT_EQ(node->getContentSize().height, 10);
    node->setPosition(100, 100);
    ui()->addChild(node);
    step();
    engine::Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    // Image rows run from the top while the scene counts from the bottom, so scene row 105 is
    // found at height - 1 - 105. That row is inside the strip, which covers 100 to 110.
    auto redAt = [&](int x) { return int(image.pixelAt(x, image.height() - 1 - 105)[0]); };
    // "0" is the tenth glyph, hence 20 * 10. The samples start 4 into the first cell and go on in
    // steps of 8.
    EXPECT_EQ(redAt(104), 20 * 10);  // "0"
    EXPECT_EQ(redAt(112), 20 * 10);  // "0"
    EXPECT_EQ(redAt(120), 20 * 2);   // "2"
    EXPECT_EQ(redAt(128), 20 * 11);  // ":"
    EXPECT_EQ(redAt(136), 20 * 10);  // "0"
    EXPECT_EQ(redAt(144), 20 * 5);   // "5"
    // The sixth glyph ends at 148, so nothing is drawn here.
    EXPECT_EQ(redAt(152), 0);
}

// Started on a whole second, as at launch: the text changes on frames 30, 60 and 90, and
// the callback comes on the frame the last second ends, for a short and a long countdown.
TEST_F(TimeNodeTest, CountsDownOnWholeSecondsAndCallsBackWhenTheTimeIsUp) {
    ASSERT_TRUE(scripts->executeString("upAt = nil function gTimeUp() upAt = frame end"));
    for (const int seconds : {3, 45}) {
        // The clock is set back for each round, because the steps of the round before have moved
        // it on.
        engine::Clock::setManualMicros(int64_t(1700000000) * 1000000);
        TimeNode* node = TimeNode::createImgTime();
        ui()->addChild(node);
        node->setTime(seconds, 0, 0);
        node->setLuaCallback("gTimeUp");
        node->countDown();
        std::vector<int> changes;
        std::string shown = node->getText();
        // The 60 extra frames run past the end, to show that the text does not change again after
        // reaching zero.
        for (int frame = 1; frame <= 30 * seconds + 60; ++frame) {
            // The frame number has to reach the script before the step, since gTimeUp copies it
            // when called during that step.
            scripts->executeString("frame = " + std::to_string(frame));
            step();
            if (shown != node->getText()) changes.push_back(frame);
            shown = node->getText();
        }
        EXPECT_EQ(shown, "0");
        EXPECT_EQ(node->getTotal(), 0u);
        EXPECT_EQ(scriptGlobal("upAt"), std::to_string(30 * seconds)) << seconds;
        // One change a second, from the starting value down to "0": 3 changes for 3 seconds, 45
        // for 45.
        ASSERT_EQ(changes.size(), size_t(seconds));
        if (seconds == 3) EXPECT_EQ(changes, (std::vector<int>{30, 60, 90}));
        // No node is left registered as the current one once its countdown has ended.
        EXPECT_EQ(TimeNode::getcurTimeNode(), nullptr);
        node->removeFromParentAndCleanup(true);
    }

    // Time passing while nobody ticks is caught up by the next formatting.
    TimeNode* node = TimeNode::createImgTime();
    ui()->addChild(node);
    node->setTimeFromat(1);
    node->setTime(0, 10, 0);
    // The time runs from setTime, not from countDown: 600 - 125 = 475 seconds are left, and the 30
    // frames take one more. 474 seconds are 7 minutes 54.
    engine::Clock::advance(125);
    node->countDown();
    step(30);
    EXPECT_STREQ(node->getText(), "007:54");
    // Nothing left at the start: the first tick calls back.
    ASSERT_TRUE(scripts->executeString("upAt = nil frame = 'first'"));
    node->setTime(0, 0, 0);
    node->setLuaCallback("gTimeUp");
    node->countDown();
    step(30);
    // The frame variable keeps the word "first" during these steps, so finding it in upAt proves
    // that the callback ran within one second.
    EXPECT_EQ(scriptGlobal("upAt"), "first");
}

}  // namespace
