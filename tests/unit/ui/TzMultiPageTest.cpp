/*
 * Checks a tabbed container that shows one page at a time: which page is visible, how its tab is
 * styled and placed, and what the delegate hears. The fixture writes its own tab images, so the
 * sizes and positions expected by the tests follow from known numbers. makeTabs() builds a
 * container with a chosen number of pages, and the tests then select by call or by tap. One test
 * swaps the data folder midway to take the images away.
 */
#include "ui/Game/src/TzMultiPage.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/Game/src/TzButton.h"
#include "tests/unit/ui/UiTestFixture.h"
#include "core/TzPath.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TestPaths.h"

using engine::Point;
using engine::Size;
using TzEngine::TzButton;
using TzEngine::TzMultiPage;
using TzEngine::TzNode;

namespace {

class Recorder : public TzEngine::TzMultiPageDelegate {
public:
    void onMultiPageSelected(TzMultiPage*, unsigned index) override { selected.push_back(index); }
    std::vector<unsigned> selected;
};

// Tab images of 60 x 20 (other) and 60 x 24 (current) points in a scratch data root; the
// view is 800 x 480, so the ui scale is (1.5, 1.5).
class TzMultiPageTest : public tz_ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        root = testing_support::scratchDir("multi_page");
        std::filesystem::create_directories(root + "/kernal");
        // Both looks get the same image sizes, so a difference in placement between the types
        // comes from the type and not from the files.
        for (const char* look : {"large", "small"}) {
            solidPng(std::string("kernal/multi-page-") + look + "-other.png", 60, 20);
            solidPng(std::string("kernal/multi-page-") + look + "-current.png", 60, 24);
        }
        useData(root);
    }
    void solidPng(const std::string& name, int w, int h) {
        engine::Image image(w, h);
        // Making each pixel opaque is enough: the tests look at image sizes, not at colours.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.pixelAt(x, y)[3] = 255;
        ASSERT_TRUE(image.savePng(root + "/" + name));
    }
    // The singleton is purged before the paths are set, so that the new folder starts without
    // state from the previous one. Tests may call this again to switch folders midway.
    static void useData(const std::string& folder) {
        TzEngine::TzPath::purgeSingleton();
        TzEngine::TzPath::setUncompressPath(nullptr);
        TzEngine::TzPath::setDataPath(folder.c_str());
    }
    static TzNode* page(int tag) {
        TzNode* node = TzNode::node();
        node->setContentSize(Size(400, 200));
        node->setTag(tag);
        return node;
    }
    // Page tags start at 1, so the page at index 1 has tag 2. The delegate is attached before the
    // pages are added, which lets a test see that adding reports nothing. The null check is an
    // EXPECT because ASSERT macros need a void function.
    TzMultiPage* makeTabs(unsigned type, unsigned pages, float width = 400) {
        TzMultiPage* tabs = TzMultiPage::pageWithType(type);
        EXPECT_NE(tabs, nullptr);
        tabs->setContentSize(Size(width, 200));
        tabs->setPosition(100, 100);
        tabs->setDelegate(&recorder);
        ui()->addChild(tabs);
        for (unsigned i = 0; i < pages; ++i) tabs->addPage(page(int(i) + 1));
        return tabs;
    }

    std::string root;
    Recorder recorder;
};

TEST_F(TzMultiPageTest, AddingPagesShowsTheFirstAndHidesTheRest) {
    TzMultiPage* tabs = makeTabs(TzEngine::EnumMultiPageTypeSmall, 0);
    EXPECT_EQ(tabs->selectedPageIndex(), -1);
    EXPECT_EQ(tabs->getCurrentPage(), nullptr);

    tabs->addPage(page(1));
    // The first page counts as selected as soon as it is added, although no selection is reported.
    // Index 1 has no page yet and still answers true.
    EXPECT_FALSE(tabs->isPageFirstTimeSelected(0));
    EXPECT_TRUE(tabs->isPageFirstTimeSelected(1));
    tabs->addPage(page(2));
    tabs->addPage(page(3));
    EXPECT_EQ(tabs->selectedPageIndex(), 0);
    EXPECT_TRUE(tabs->getPageWithIndex(0)->getIsVisible());
    EXPECT_FALSE(tabs->getPageWithIndex(1)->getIsVisible());
    EXPECT_FALSE(tabs->getPageWithIndex(2)->getIsVisible());
    EXPECT_EQ(tabs->getPageWithIndex(3), nullptr);
    EXPECT_EQ(tabs->getCurrentPage(), tabs->getPageWithIndex(0));
    EXPECT_TRUE(recorder.selected.empty()) << "adding reports no selection";

    // Tabs are tagged 10086 onwards but lookups by tag see only the pages.
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(tabs->getTabButton(i)->getTag(), 10086 + int(i));
    // Tag 2 belongs to the page at index 1. Tag 10086 finds nothing below, even though the first
    // tab button carries it.
    EXPECT_EQ(tabs->getChildByTag(2), tabs->getPageWithIndex(1));
    EXPECT_EQ(tabs->getPageWithTag(3), tabs->getPageWithIndex(2));
    EXPECT_EQ(tabs->getChildByTag(10086), nullptr);
}

TEST_F(TzMultiPageTest, SelectingRestylesTabsShowsThePageAndReports) {
    TzMultiPage* tabs = makeTabs(TzEngine::EnumMultiPageTypeLarge, 3);
    // The current tab carries the taller current image and sits above the others.
    EXPECT_EQ(tabs->getTabButton(0)->getContentSize(), Size(60, 24));
    EXPECT_EQ(tabs->getTabButton(1)->getContentSize(), Size(60, 20));
    EXPECT_EQ(tabs->getTabButton(0)->getZOrder(), 10);
    EXPECT_EQ(tabs->getTabButton(1)->getZOrder(), 0);

    tabs->selectPageWithIndex(2);
    EXPECT_EQ(tabs->selectedPageIndex(), 2);
    EXPECT_EQ(recorder.selected, std::vector<unsigned>{2});
    EXPECT_FALSE(tabs->isPageFirstTimeSelected(2));
    EXPECT_TRUE(tabs->isPageFirstTimeSelected(1));
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs->getPageWithIndex(i)->getIsVisible(), i == 2) << i;
        EXPECT_EQ(tabs->getTabButton(i)->getZOrder(), i == 2 ? 10 : 0) << i;
        EXPECT_EQ(tabs->getTabButton(i)->getContentSize().height, i == 2 ? 24 : 20) << i;
    }

    tabs->selectPageWithIndex(3);  // beyond the pages
    EXPECT_EQ(tabs->selectedPageIndex(), 2);
    EXPECT_EQ(recorder.selected.size(), 1u);

    // Clearing the flag makes the page count as not yet selected again, even while it is the
    // current one.
    tabs->canclePageSelectedFlag(2);
    EXPECT_TRUE(tabs->isPageFirstTimeSelected(2));
}

TEST_F(TzMultiPageTest, FlagsCoverOnlyTheFirstFivePages) {
    TzMultiPage* tabs = makeTabs(TzEngine::EnumMultiPageTypeSmall, 7);
    // Pages 0 to 4 have a flag. Page 5 still answers true after being selected, so code that
    // relies on the first-time answer cannot use it from the sixth page on.
    tabs->selectPageWithIndex(4);
    tabs->selectPageWithIndex(5);
    EXPECT_FALSE(tabs->isPageFirstTimeSelected(4));
    EXPECT_TRUE(tabs->isPageFirstTimeSelected(5));
    EXPECT_TRUE(tabs->isPageFirstTimeSelected(6));
    tabs->canclePageSelectedFlag(5);  // ignored, no crash
    EXPECT_EQ(tabs->selectedPageIndex(), 5);
}

TEST_F(TzMultiPageTest, TabsArePlacedByType) {
    // Small: centred, trunc(400 - 3 x 60) / 2 = 110, then steps of the other tab's width;
    // 18 x 1.5 below the top.
    TzMultiPage* small = makeTabs(TzEngine::EnumMultiPageTypeSmall, 3);
    // This gives x = 110, 170 and 230 at y 173. Anchored at the top-left, the taller current tab
    // lines up with the others at the top and reaches 4 points lower.
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(small->getTabButton(i)->getPosition(), Point(110 + 60.0f * i, 200 - 27)) << i;
        EXPECT_EQ(small->getTabButton(i)->getAnchorPoint(), Point(0, 1));
    }
    // An odd remainder is cut toward zero: (401 - 180) / 2 = 110.
    small->setContentSize(Size(401, 100));
    // Resizing places the tabs again: y follows the new height, 100 - 27 = 73.
    EXPECT_EQ(small->getTabButton(0)->getPosition(), Point(110, 100 - 27));

    // Large: from trunc(145 x 1.5) = 217, 16 x 1.5 below the top.
    TzMultiPage* large = makeTabs(TzEngine::EnumMultiPageTypeLarge, 2);
    // Large tabs start at a fixed x instead of being centred, which would give (400 - 120) / 2 =
    // 140. The second follows one width on, 217 + 60 = 277.
    EXPECT_EQ(large->getTabButton(0)->getPosition(), Point(217, 200 - 24));
    EXPECT_EQ(large->getTabButton(1)->getPosition(), Point(277, 200 - 24));
}

TEST_F(TzMultiPageTest, TabsKeepTheirPlacesWithoutTheOtherImage) {
    TzMultiPage* tabs = makeTabs(TzEngine::EnumMultiPageTypeSmall, 2);
    const Point before = tabs->getTabButton(1)->getPosition();
    // The layout takes its step from the other tab's image, which cannot be found from here on.
    // With it, the new size would put tab 1 at x (600 - 120) / 2 + 60 = 300. Without it, placed
    // tabs stay put and the new one remains at (0, 0).
    useData(testing_support::scratchDir("multi_page_empty"));
    tabs->setContentSize(Size(600, 300));
    tabs->addPage(page(3));
    EXPECT_EQ(tabs->getTabButton(1)->getPosition(), before);
    EXPECT_EQ(tabs->getTabButton(2)->getPosition(), Point(0, 0));
}

TEST_F(TzMultiPageTest, TappingATabSelectsItsPage) {
    TzMultiPage* tabs = makeTabs(TzEngine::EnumMultiPageTypeSmall, 3);
    step();
    // Tab 1 spans x 170..230 and, hanging from y 173, down to 153 (container at (100, 100)).
    tap(Point(100 + 200, 100 + 163));
    EXPECT_EQ(tabs->selectedPageIndex(), 1);
    EXPECT_EQ(recorder.selected, std::vector<unsigned>{1});
    EXPECT_TRUE(tabs->getPageWithIndex(1)->getIsVisible());
    EXPECT_FALSE(tabs->getPageWithIndex(0)->getIsVisible());
}

TEST_F(TzMultiPageTest, TitlesGoToTheTabsWithinRange) {
    TzMultiPage* tabs = makeTabs(TzEngine::EnumMultiPageTypeLarge, 1);
    const std::string image = root + "/kernal/multi-page-large-other.png";
    // With a single page the only valid index is 0. The title image is 60 x 20 and the rectangle
    // 10 x 10, so a tab that took its size from the title would no longer measure 60 x 24.
    tabs->setTitleAtPage(image.c_str(), 1);  // beyond the tabs: ignored
    tabs->setTitleAtPage(image.c_str(), engine::Rect(0, 0, 10, 10), 0);
    EXPECT_EQ(tabs->getTabButton(0)->getContentSize(), Size(60, 24))
        << "a skinned tab keeps its size";
}

}  // namespace
