/*
 * Checks the page hint, a row or column of dots that mirrors the pages of a scroll box. The
 * fixture builds a box with three pages side by side, and makeHint binds a hint to it and runs a
 * frame, since the dots are brought up to date by frames. The tests then move the box, add or
 * remove pages or unbind the hint, step again, and compare dot count, positions and textures. The
 * last test compares a drawn row and column with a stored image.
 */
#include "ui/Game/src/TzPageHint.h"

#include <string>

#include <gtest/gtest.h>

#include "ui/Game/src/TzPageScrollBox.h"
#include "tests/unit/ui/UiTestFixture.h"
#include "core/TzPath.h"
#include "engine/base/Array.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestPaths.h"

using engine::Point;
using engine::Size;
using TzEngine::TzNode;
using TzEngine::TzPageHint;
using TzEngine::TzPageScrollBox;

namespace {

// The demo's dots are 12 x 12 points.
class TzPageHintTest : public tz_ui_test::UiTest {
protected:
    using UiTest::UiTest;

    void SetUp() override {
        UiTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so the derived one has
        // to stop by itself before it uses ui().
        if (IsSkipped()) return;
        useData("examples/demo");
        box = TzPageScrollBox::boxWithWidthHeight(300, 100);
        ASSERT_NE(box, nullptr);
        box->setPosition(50, 300);
        ui()->addChild(box);
        for (int i = 0; i < 3; ++i) {
            TzNode* page = TzNode::node();
            page->setPosition(300.0f * i, 0);
            page->setContentSize(Size(300, 100));
            box->addChild(page);
        }
        // Three pages of 300 points each, so page n (from 0) is in view at a horizontal offset of
        // 300 x n.
        box->setContentSize(Size(900, 100));
    }
    void useData(const char* folder) {
        // The purge comes before the two setters, so that the new paths go to the instance used
        // from here on and are not dropped together with the old one.
        TzEngine::TzPath::purgeSingleton();
        TzEngine::TzPath::setUncompressPath(nullptr);
        TzEngine::TzPath::setDataPath(testing_support::sourcePath(folder).c_str());
    }
    // Returns null if the hint cannot be created, so callers assert the result before they use it.
    // The closing step lets the hint pick up the pages of the box.
    TzPageHint* makeHint(int type, const Size& size, const Point& position) {
        TzPageHint* hint = TzPageHint::hintWithType(type);
        if (!hint) return nullptr;
        hint->setContentSize(size);
        hint->setPosition(position);
        hint->setBoundPageScrollBox(box);
        ui()->addChild(hint);
        step();
        return hint;
    }
    // Looks the texture up under the resolved resource path. The tests compare pointers, so a dot
    // matches only if it shows the very texture cached for that file.
    engine::Texture2D* texture(const char* relative) const {
        return engine::TextureCache::shared().textureForKey(
            TzEngine::TzPath::getResourceFile(nullptr, relative));
    }
    engine::Texture2D* dot(TzPageHint* hint, unsigned i) const {
        return static_cast<engine::Texture2D*>(hint->getDots()->objectAtIndex(i));
    }

    // Not retained here; the UI node holds the box as its child.
    TzPageScrollBox* box = nullptr;
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzPageHintPixelTest : public TzPageHintTest {
protected:
    TzPageHintPixelTest() : TzPageHintTest(testing_support::Graphics::GL) {}
};

TEST_F(TzPageHintTest, DotsFollowTheBoundBox) {
    TzPageHint* hint = makeHint(TzEngine::EnumPgaeHintTypeHorizontal, Size(100, 20), Point(0, 0));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getBoundPageScrollBox(), box);
    ASSERT_EQ(hint->getDotCount(), 3u);
    // A row: (100 - 5 x 12) / 2 = 20, then steps of 1.5 dot widths.
    EXPECT_EQ(hint->getDotPosition(0), Point(20, 4));
    // The y value centres a 12-point dot in the 20-point height: (20 - 12) / 2 = 4.
    EXPECT_EQ(hint->getDotPosition(1), Point(38, 4));
    EXPECT_EQ(hint->getDotPosition(2), Point(56, 4));
    EXPECT_EQ(dot(hint, 0), texture("kernal/page-current.png"));
    EXPECT_EQ(dot(hint, 1), texture("kernal/page-other.png"));

    // An offset of 600 is two page widths of 300, so the third dot becomes the current one and the
    // first changes to the other image.
    box->setOffset(Point(600, 0), false);
    step();
    EXPECT_EQ(dot(hint, 0), texture("kernal/page-other.png"));
    EXPECT_EQ(dot(hint, 2), texture("kernal/page-current.png"));

    // The content size stays at 900, so the fourth dot has to come from the added page and not
    // from the width.
    TzNode* fourth = TzNode::node();
    fourth->setPosition(900, 0);
    box->addChild(fourth);
    step();
    EXPECT_EQ(hint->getDotCount(), 4u);

    const unsigned held = box->retainCount();
    hint->setBoundPageScrollBox(nullptr);
    EXPECT_EQ(box->retainCount(), held - 1) << "the hint held the box";
    box->removeAllChildrenWithCleanup(true);
    step();
    EXPECT_EQ(hint->getDotCount(), 4u) << "an unbound hint keeps its dots";
    hint->setBoundPageScrollBox(box);  // nothing else changes on the screen
    step();
    EXPECT_EQ(hint->getDotCount(), box->getPageCount()) << "bound again, it follows the box";
    // Guards the line above, which would also pass if the box still reported four pages and the
    // hint had never updated.
    EXPECT_NE(hint->getDotCount(), 4u);
}

// The spacing differs from the row: 2 x 12 = 24 points instead of 1.5 x 12 = 18. World y grows
// upwards, so the falling values put the first page's dot at the top.
TEST_F(TzPageHintTest, AColumnStepsTwoDotsDown) {
    TzPageHint* hint = makeHint(TzEngine::EnumPageHintTypeVertical, Size(20, 100), Point(0, 0));
    ASSERT_NE(hint, nullptr);
    // x = (20 - 12) / 2; the first y = (100 + 5 x 12) / 2, then 24 lower each.
    EXPECT_EQ(hint->getDotPosition(0), Point(4, 80));
    EXPECT_EQ(hint->getDotPosition(1), Point(4, 56));
    EXPECT_EQ(hint->getDotPosition(2), Point(4, 32));
    EXPECT_EQ(hint->getDotPosition(3), Point(0, 0)) << "beyond the dots";
}

// The folder is switched after SetUp has built the box, so the hint alone is created without its
// images. The factory has to return null rather than a hint without dots.
TEST_F(TzPageHintTest, MissingDotImagesFailTheHint) {
    useData("tests/unit/ui");  // holds no kernal folder
    EXPECT_EQ(TzPageHint::hintWithType(0), nullptr);
}

TEST_F(TzPageHintPixelTest, DrawsTheCurrentDotApart) {
    TzPageHint* row =
        makeHint(TzEngine::EnumPgaeHintTypeHorizontal, Size(200, 40), Point(100, 100));
    TzPageHint* column =
        makeHint(TzEngine::EnumPageHintTypeVertical, Size(40, 200), Point(400, 50));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(column, nullptr);
    row->setBackgroundColor(engine::Color4B(40, 60, 120, 255));
    column->setBackgroundColor(engine::Color4B(40, 60, 120, 255));
    // One page width, so the middle dot is the current one in both hints, which share the box. The
    // step after it is needed before the pixels are read, as the dots change with a frame and not
    // with setOffset.
    box->setOffset(Point(300, 0), false);
    step();
    engine::Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    std::string report;
    EXPECT_TRUE(testing_support::compareImages(
        image, testing_support::sourcePath("tests/golden/ui/page_hint.png"), 2, 0.001, &report))
        << report;
}

}  // namespace
