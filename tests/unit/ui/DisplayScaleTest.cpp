/*
 * Checks how frame size and content scale become a device class, a UI scale and font sizes, and
 * how a display size is looked up in a table. The fixture's tests set the shared View and
 * Director, drop the cached measurement and then query free functions; the cache makes that order
 * matter. The plain tests need no fixture, and the one that changes the design size puts it back
 * itself.
 */
#include "ui/Game/src/DisplayScale.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/scene/Director.h"
#include "engine/scene/View.h"

namespace {

class DisplayScaleTest : public ::testing::Test {
protected:
    // The View and Director are shared by the whole process, so a test's last screen would
    // otherwise leak into the next.
    void TearDown() override { useScreen(800, 480, 1); }

    static void useScreen(float width, float height, float contentScale) {
        engine::View::shared().setFrameSize(width, height);
        engine::Director::shared().setContentScaleFactor(contentScale);
        // Without this the queries would go on answering for the previous screen.
        resetDisplayCacheForTesting();
    }
};

struct ScreenCase {
    float width, height, contentScale;
    int deviceType;
    float scale;
};

TEST_F(DisplayScaleTest, DeviceClassAndUIScaleFollowTheScreen) {
    // Rows just under a bound fix it: 1280 x 719 misses class 3 and lands in 0, and 799 x 480
    // falls from 1 to 6. Content scale 2 halves the UI scale at 960 x 640 but not at 720 x 1280.
    const ScreenCase cases[] = {
        {1280, 800, 1, 4, 2},
        {1280, 720, 1, 3, 2},
        {960, 640, 1, 0, 2},
        {960, 640, 2, 0, 1},
        {960, 540, 1, 2, 1.5f},
        {854, 480, 1, 1, 1.5f},
        {800, 480, 1, 1, 1.5f},
        {799, 480, 1, 6, 1},
        {480, 320, 1, 6, 1},
        {1280, 719, 1, 0, 2},
        {959, 640, 1, 1, 1.5f},
        // Held upright, a phone is the same class as turned.
        {720, 1280, 2, 3, 2},
        {480, 800, 1, 1, 1.5f},
        {1080, 2400, 3, 4, 2},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " @" << c.contentScale);
        useScreen(c.width, c.height, c.contentScale);
        EXPECT_EQ(currentDeviceType(), c.deviceType);
        EXPECT_EQ(uiScale().x, c.scale);
        EXPECT_EQ(uiScale().y, c.scale);
    }
}

TEST_F(DisplayScaleTest, ClassAndScaleAreMeasuredOnce) {
    useScreen(1280, 720, 1);
    ASSERT_EQ(currentDeviceType(), 3);
    ASSERT_EQ(uiScale().x, 2);
    // Set directly rather than through useScreen(), so the cache stays and class 3 must survive a
    // screen that would measure as 6.
    engine::View::shared().setFrameSize(480, 320);
    engine::Director::shared().setContentScaleFactor(2);
    EXPECT_EQ(currentDeviceType(), 3);
    EXPECT_EQ(uiScale().x, 2);
}

TEST_F(DisplayScaleTest, FontSizesScaleAndTruncate) {
    useScreen(854, 480, 1);  // class 1
    EXPECT_EQ(gFontSizeMake(12), 18);
    // 13 x 1.5 is 19.5, cut to 19 in the float overload as well.
    EXPECT_EQ(gFontSizeMake(13), 19);
    EXPECT_EQ(gFontSizeMake(13.0f), 19.0f);
    EXPECT_EQ(getFontSize(13.0f), 19.0f);

    useScreen(960, 640, 2);  // class 0, scale 1, content scale 2
    EXPECT_EQ(gFontSizeMake(13), 26);
    // 6.7 x 1 x 2 is 13.4, cut to 13.
    EXPECT_EQ(gFontSizeMake(6.7f), 13.0f);

    useScreen(480, 320, 2);  // class 6: unchanged, not even truncated
    EXPECT_EQ(gFontSizeMake(13), 13);
    EXPECT_EQ(gFontSizeMake(12.5f), 12.5f);
}

TEST(DisplayHelpers, DefaultFontNameIsSimSunInGBK) {
    EXPECT_STREQ(getDefaultFontName(), "\xCB\xCE\xCC\xE5");
    EXPECT_EQ(std::strlen(getDefaultFontName()), 4u);
}

TEST(DisplayHelpers, IsMatchDisplayAcceptsBothOrientations) {
    const TzDisplaySize size{800, 480};
    EXPECT_TRUE(IsMatchDisplay(800, 480, size));
    EXPECT_TRUE(IsMatchDisplay(480, 800, size));
    // Each side must match a different one, so 800 twice fails.
    EXPECT_FALSE(IsMatchDisplay(800, 800, size));
    EXPECT_FALSE(IsMatchDisplay(480, 480, size));
    EXPECT_FALSE(IsMatchDisplay(800, 481, size));
    // The record's fraction counts: 800.5 is not cut to 800.
    EXPECT_FALSE(IsMatchDisplay(800, 480, TzDisplaySize{800.5f, 480}));
}

TEST(DisplayHelpers, ViewAutoScaleFindsARecordOrSetsTheDesignSize) {
    engine::View& view = engine::View::shared();
    const engine::Size before = view.getDesignResolutionSize();
    const TzDisplaySize table[] = {{800, 480}, {1280, 720}, {960, 540}};

    EXPECT_EQ(ViewAutoScale(nullptr, nullptr, 800, 480, table, 3, 800, 480), -1);

    view.setDesignResolutionSize(640, 400);
    // The result is one-based: 1280 x 720, turned, is at index 1 and gives 2. A hit leaves the
    // design size alone.
    EXPECT_EQ(ViewAutoScale(&view, nullptr, 720, 1280, table, 3, 800, 480), 2);
    EXPECT_EQ(view.getDesignResolutionSize().width, 640);
    EXPECT_EQ(view.getDesignResolutionSize().height, 400);

    // Only `count` records are searched.
    EXPECT_EQ(ViewAutoScale(&view, nullptr, 960, 540, table, 2, 800, 480), 0);
    // With the third record out of reach the search gives 0, and the last two arguments become the
    // design size.
    EXPECT_EQ(view.getDesignResolutionSize().width, 800);
    EXPECT_EQ(view.getDesignResolutionSize().height, 480);

    view.setDesignResolutionSize(before.width, before.height);
}

}  // namespace
