/*
 * These tests cover how TzPageScrollBox snaps to whole pages, tells its delegate about the change
 * and keeps a flag per page for whether it has been selected before. Touches go through the
 * fixture's began(), moved() and ended(). On release the box's offset takes its final value at
 * once, while the container glides there over the next frames, so a test must step before it
 * checks the container. Recorder collects the delegate calls in order, and the tests compare that
 * list with what they expect.
 */
#include "ui/Game/src/TzPageScrollBox.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/ui/UiTestFixture.h"
#include "engine/base/Array.h"
#include "engine/input/InputQueue.h"

using engine::Point;
using engine::Size;
using TzEngine::TzNode;
using TzEngine::TzPageScrollBox;

namespace {

class Recorder : public TzEngine::TzPageScrollBoxDelegate {
public:
    void onPageScrollToPrevious(TzPageScrollBox*) override { events.push_back("previous"); }
    void onPageScrollToNext(TzPageScrollBox*) override { events.push_back("next"); }
    std::vector<std::string> events;
};

// The size equals the box's view, so one page fills it, and the position is the caller's because
// the box does not line the pages up here.
TzNode* page(float x, float y = 0) {
    TzNode* node = TzNode::node();
    node->setPosition(x, y);
    node->setContentSize(Size(300, 100));
    return node;
}

// Pages of 300 x 100 points in a box with its bottom-left corner at world (50, 100).
class TzPageScrollBoxTest : public tz_ui_test::UiTest {
protected:
    // Enough frames for the glide to finish; container positions are checked only after this many.
    static constexpr int kGlideFrames = 11;

    TzPageScrollBox* makeBox(unsigned pages) {
        TzPageScrollBox* box = TzPageScrollBox::boxWithWidthHeight(300, 100);
        box->setPosition(50, 100);
        ui()->addChild(box);
        for (unsigned i = 0; i < pages; ++i) box->addChild(page(300.0f * i));
        box->setContentSize(Size(300.0f * pages, 100));
        box->setDelegate(&recorder);
        step(kGlideFrames);
        return box;
    }
    // One touch dragged horizontally by `dx` points (negative: to the left), an event per
    // frame.
    void drag(float dx) {
        // The start lies inside the box, which spans x 50 to 350 and y 100 to 200. With dx = 0 no
        // move is sent, which makes the touch a plain tap.
        const Point from(200, 150), to(200 + dx, 150);
        began(from);
        if (dx != 0) moved(to);
        ended(to);
    }

    Recorder recorder;
};

// The report compares the snapped offset with the offset before the drag and does not follow the
// finger. Starting at 340, a forward drag reaches 360 but falls back to 300, which is less than
// 340 and so counts as "previous".
TEST_F(TzPageScrollBoxTest, ADragSnapsToAPageBoundaryAndReportsTheChange) {
    struct Case {
        unsigned pages;  // content width = 300 per page
        float start;     // offset before the drag
        float dx;        // finger motion
        float snapped;
        const char* report;
    };
    const Case cases[] = {
        {4, 360, -20, 600, "next"},      // 380: 80 past 300 > a quarter page
        {4, 340, -20, 300, "previous"},  // 360: 60 past 300, not enough
        {3, 360, -20, 600, "next"},      // 380 < 900 - 300
        {2, 360, -20, 300, "previous"},  // 380 >= 600 - 300: back to the last page
        {4, 540, 20, 300, "previous"},   // 520: 220 < three quarters
        {4, 550, 20, 600, "next"},       // 530: 230 >= three quarters
        {4, 290, -10, 300, "next"},      // on a boundary after the drag: kept
        {4, 300, 0, 300, ""},            // unchanged: no report
        {4, 20, 40, 0, "previous"},      // pulled before the first page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " dx " << c.dx);
        recorder.events.clear();
        // A new box for each case, so that page flags and offsets from the previous case cannot
        // leak into this one.
        TzPageScrollBox* box = makeBox(c.pages);
        box->setOffset(Point(c.start, 0), false);
        drag(c.dx);
        EXPECT_EQ(box->getOffset(), Point(c.snapped, 0));
        step(kGlideFrames);
        // The container moves against the offset: showing the page at 600 means placing the
        // container at x = -600.
        EXPECT_EQ(box->getContainer()->getPosition(), Point(-c.snapped, 0));
        const std::vector<std::string> expected =
            *c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{};
        EXPECT_EQ(recorder.events, expected);
        EXPECT_EQ(box->getPageIndex(), int(c.snapped / 300));
        if (*c.report) {
            EXPECT_FALSE(box->isPageFirstTimeSelected(unsigned(c.snapped / 300)))
                << "the page reached counts as selected";
        }
        // The next box takes the same place, and one left behind could receive its touches.
        box->removeFromParentAndCleanup(true);
    }
}

TEST_F(TzPageScrollBoxTest, VerticalPagesSnapOnTheirOwnAxis) {
    TzPageScrollBox* box = TzPageScrollBox::boxWithWidthHeight(300, 100);
    box->setPosition(50, 100);
    ui()->addChild(box);
    box->setScrollHorizontal(false);
    for (int i = 0; i < 3; ++i) box->addChild(page(0, -100.0f * i));
    box->setContentSize(Size(300, 300));
    box->setDelegate(&recorder);
    step();
    // The finger moves up by 30: the content follows it 30 points down the pages.
    began(Point(200, 120));
    // The finger also moves 30 to the right, which must have no effect with horizontal scrolling
    // off. The 30 points upwards exceed a quarter of the 100-point page, so the box goes on to
    // offset 100.
    moved(Point(230, 150));
    ended(Point(230, 150));
    EXPECT_EQ(box->getOffset(), Point(0, 100));
    EXPECT_EQ(box->getPageIndex(), 1);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"next"});
    step(kGlideFrames);
}

TEST_F(TzPageScrollBoxTest, PageFlagsGrowWithThePagesAndGoWithThem) {
    TzPageScrollBox* box = TzPageScrollBox::boxWithWidthHeight(300, 100);
    ASSERT_NE(box, nullptr);
    ui()->addChild(box);
    EXPECT_TRUE(box->isKindOfClass(&TzEngine::TzScrollBox::classTzScrollBox));
    EXPECT_EQ(box->getPageSize(), Size(300, 100));
    EXPECT_EQ(box->getPageCount(), 0u);
    EXPECT_EQ(box->getPageFlagCount(), 0u);

    box->addChild(page(0));
    // Flags grow ahead of the pages: one page gives 2, two pages still 2, and the third raises
    // them to 4.
    EXPECT_EQ(box->getPageFlagCount(), 2u);
    EXPECT_FALSE(box->isPageFirstTimeSelected(0)) << "the first page is on show";
    EXPECT_TRUE(box->isPageFirstTimeSelected(1));
    box->addChild(page(300), 0);
    EXPECT_EQ(box->getPageFlagCount(), 2u);
    TzNode* third = page(600);
    box->addChild(third, 0, 5);
    EXPECT_EQ(box->getPageCount(), 3u);
    EXPECT_EQ(box->getPageFlagCount(), 4u);
    for (unsigned i = 1; i < 4; ++i) EXPECT_TRUE(box->isPageFirstTimeSelected(i)) << i;
    // An index beyond the flags is answered as not yet selected.
    EXPECT_TRUE(box->isPageFirstTimeSelected(99));

    box->setPageIndexSelected(2, false);
    box->setPageIndexSelected(99, false);  // ignored
    // Cancelling sets the flag back, so page 0 counts as never selected again although it was on
    // show. The index out of range on the next line is ignored.
    box->canclePageSelectedFlag(0);
    box->canclePageSelectedFlag(99);
    EXPECT_TRUE(box->isPageFirstTimeSelected(0));
    EXPECT_FALSE(box->isPageFirstTimeSelected(2));

    // The third page's flag goes with it; the later flags move down.
    box->setPageIndexSelected(3, false);
    box->removeChild(third, true);
    EXPECT_EQ(box->getPageCount(), 2u);
    EXPECT_EQ(box->getPageFlagCount(), 3u);
    EXPECT_FALSE(box->isPageFirstTimeSelected(2));

    box->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(box->getPageCount(), 0u);
    EXPECT_EQ(box->getPageFlagCount(), 0u);
    // Removing all pages also takes the content size back to that of the view.
    EXPECT_EQ(box->getContentSize(), Size(300, 100));

    box->setPageSize(Size(0, 0));
    EXPECT_EQ(box->getPageIndex(), 0) << "no division by an empty page";
}

}  // namespace
