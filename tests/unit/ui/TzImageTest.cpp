#include "ui/Game/src/TzImage.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/ui/UiTestFixture.h"
#include "core/TzPath.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TestPaths.h"

using engine::Color4B;
using engine::Point;
using engine::Rect;
using engine::Size;
using TzEngine::TzImage;
using TzEngine::TzNode;

namespace {

using tz_ui_test::TapProbe;

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kWhite(255, 255, 255, 255);

class TzImageTest : public tz_ui_test::UiTest {
protected:
    using UiTest::UiTest;

    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        useDemoData();
        // 40 x 20 pixels: red | green on the top half, blue | white below.
        engine::Image quads(40, 20);
        // Rows count from the top, so y below 10 is the upper half. Four different colours give
        // each combination of flips its own arrangement; with two equal quarters some flips could
        // not be told apart.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                const Color4B c = y < 10 ? (x < 20 ? kRed : kGreen) : (x < 20 ? kBlue : kWhite);
                uint8_t* p = quads.pixelAt(x, y);
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        quadsPath = testing_support::scratchDir("tzimage") + "/quads.png";
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // picture that was not written.
        ASSERT_TRUE(quads.savePng(quadsPath));
    }

    std::string quadsPath;
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzImagePixelTest : public TzImageTest {
protected:
    TzImagePixelTest() : TzImageTest(testing_support::Graphics::GL) {}
};

TEST_F(TzImageTest, FactoriesSizeTheImageToThePictureOrTheRectangle) {
    const std::string logo = testing_support::sourcePath("examples/demo/img/logo.png");
    EXPECT_EQ(TzImage::createImage(nullptr), nullptr);
    EXPECT_EQ(TzImage::createImage("no/such.png"), nullptr);
    EXPECT_EQ(TzImage::createImage("no/such.png", Rect(0, 0, 5, 5)), nullptr);

    TzImage* whole = TzImage::createImage(logo.c_str());
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getContentSize(), Size(240, 120));
    EXPECT_TRUE(whole->isKindOfClass(&TzImage::classTzImage));
    EXPECT_TRUE(whole->isKindOfClass(&TzNode::classTzNode));

    // The size comes from the rectangle's width and height; its offset of (10, 20) into the
    // picture does not count.
    TzImage* part = TzImage::createImage(logo.c_str(), Rect(10, 20, 30, 40));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(30, 40));

    // The Ex forms go through the resource lookup only.
    TzImage* found = TzImage::createImageEx("img/logo.png");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getContentSize(), Size(240, 120));
    TzImage* foundPart = TzImage::createImageEx("img/logo.png", Rect(0, 0, 8, 9));
    ASSERT_NE(foundPart, nullptr);
    EXPECT_EQ(foundPart->getContentSize(), Size(8, 9));
    EXPECT_EQ(TzImage::createImageEx(logo.c_str()), nullptr);  // absolute: not a resource
    EXPECT_EQ(TzImage::createImageEx("img/none.png"), nullptr);
    // This file exists and loads through the plain factory, so the null comes from the lookup and
    // not from a missing picture.
    EXPECT_EQ(TzImage::createImageEx(quadsPath.c_str(), Rect(0, 0, 1, 1)), nullptr);
}

TEST_F(TzImageTest, SetImageReplacesThePictureAndAFailureLeavesNone) {
    TzImage* image = TzImage::createImage(quadsPath.c_str());
    ASSERT_NE(image, nullptr);
    // Set to a value other than 0 beforehand, so that the reset by the next call can be seen.
    image->setTransform(3);
    ASSERT_TRUE(image->setImage(quadsPath.c_str(), Rect(0, 0, 20, 10)));
    EXPECT_EQ(image->getContentSize(), Size(20, 10));
    EXPECT_EQ(image->getTransform(), 0u);  // a new tile starts unflipped

    // A failed load drops the tile but keeps the content size of the last good one. Code that lays
    // out by size will not notice the failure; the return value tells.
    EXPECT_FALSE(image->setImage("no/such.png"));
    EXPECT_EQ(image->getContentSize(), Size(20, 10));
    image->setFlipX(true);
    image->setTransform(3);
    EXPECT_EQ(image->getTransform(), 0u);  // no tile, nothing to flip

    EXPECT_TRUE(image->setImage(quadsPath.c_str()));
    EXPECT_EQ(image->getContentSize(), Size(40, 20));
}

// Bit 0 stands for the vertical flip and bit 1 for the horizontal one, and each flip setter writes
// the whole value. Flipping y and then x gives 2, not 3, and unflipping y from 3 gives 0, which
// loses the x flip as well. Both flips together need setTransform(3).
TEST_F(TzImageTest, FlipSettersReplaceTheWholeTransform) {
    TzImage* image = TzImage::createImage(quadsPath.c_str());
    ASSERT_NE(image, nullptr);
    struct Case {
        const char* what;
        void (*apply)(TzImage*);
        unsigned expected;
    } cases[] = {
        {"flip y", [](TzImage* i) { i->setFlipY(true); }, 1},
        {"then flip x", [](TzImage* i) { i->setFlipX(true); }, 2},
        {"both", [](TzImage* i) { i->setTransform(3); }, 3},
        {"unflip y", [](TzImage* i) { i->setFlipY(false); }, 0},
        {"flip x", [](TzImage* i) { i->setFlipX(true); }, 2},
        {"unflip x", [](TzImage* i) { i->setFlipX(false); }, 0},
    };
    // The cases run in order on one image, and each starts from the value the previous one left.
    for (const Case& c : cases) {
        c.apply(image);
        EXPECT_EQ(image->getTransform(), c.expected) << c.what;
    }
}

TEST_F(TzImagePixelTest, DrawsThePartAtItsPlaceWithTheTransform) {
    TzImage* image = TzImage::createImage(quadsPath.c_str());
    ASSERT_NE(image, nullptr);
    // This is the lower left corner, so the 40 x 20 picture covers x 100 to 140 and y 100 to 120.
    // The probes at 105 and 135 across, 105 and 115 up, lie well inside the four quarters, and x
    // 145 is past the right edge.
    image->setPosition(100, 100);
    ui()->addChild(image);

    struct Case {
        unsigned transform;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {0, kRed, kGreen, kBlue, kWhite},
        {1, kBlue, kWhite, kRed, kGreen},
        {2, kGreen, kRed, kWhite, kBlue},
        {3, kWhite, kBlue, kGreen, kRed},
    };
    // Transform 1 swaps the rows, 2 swaps the columns and 3 does both, which moves red from top
    // left to bottom right.
    for (const Case& c : cases) {
        SCOPED_TRACE("transform " + std::to_string(c.transform));
        image->setTransform(c.transform);
        step();
        // Node space is y up: the picture's top row is at y 100 + 20.
        EXPECT_EQ(at(105, 115), c.topLeft);
        EXPECT_EQ(at(135, 115), c.topRight);
        EXPECT_EQ(at(105, 105), c.bottomLeft);
        EXPECT_EQ(at(135, 105), c.bottomRight);
        EXPECT_EQ(at(145, 110), Color4B(0, 0, 0, 255));  // outside
    }

    // The right half of the bottom row, in picture coordinates (y down).
    ASSERT_TRUE(image->setImage(quadsPath.c_str(), Rect(20, 10, 20, 10)));
    step();
    EXPECT_EQ(at(105, 105), kWhite);
    // Inside the full picture before, but the new tile is 20 wide and ends at x 120, so the clear
    // colour shows.
    EXPECT_EQ(at(125, 105), Color4B(0, 0, 0, 255));
}

// A picture is its size in points on every screen: 1x art is drawn larger on a denser
// screen, and a 2x variant beside it is drawn instead when the screen is dense enough.
TEST_F(TzImagePixelTest, PicturesKeepTheirSizeInPointsAndDenserArtIsChosen) {
    const std::string dir = testing_support::scratchDir("tzimage-density");
    writePicture(dir + "/plain.png", 40, 20, kRed);
    writePicture(dir + "/pair.png", 40, 20, kRed);
    writePicture(dir + "/pair@2x.png", 80, 40, kGreen);
    struct Case {
        const char* picture;
        float contentScale;
        Color4B drawn;
    } cases[] = {{"plain.png", 1, kRed},
                 {"plain.png", 2, kRed},
                 {"pair.png", 1, kRed},
                 {"pair.png", 2, kGreen},
                 {"pair.png", 3, kGreen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " at " + std::to_string(c.contentScale));
        engine::Director::shared().setContentScaleFactor(c.contentScale);
        TzImage* image = TzImage::createImage((dir + "/" + c.picture).c_str());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getContentSize(), Size(40, 20));
        image->setPosition(10, 10);
        ui()->addChild(image);
        step();
        // 40 x 20 points from (10, 10): pixels are points times the content scale.
        const float s = c.contentScale;
        EXPECT_EQ(at(int(11 * s), int(11 * s)), c.drawn);
        EXPECT_EQ(at(int(49 * s), int(29 * s)), c.drawn);
        EXPECT_EQ(at(int(51 * s), int(31 * s)), Color4B(0, 0, 0, 255));
        image->removeFromParentAndCleanup(true);
    }
    engine::Director::shared().setContentScaleFactor(1);
}

// The probe below is added first and so lies under the backdrop. Its counter tells whether a tap
// got through: it rises while the image ignores touches, stands still while the image is touch
// enabled and visible, and rises again once the image is hidden.
TEST_F(TzImageTest, TouchEnabledVisibleImageIsModalForWhatLiesBelow) {
    TapProbe* below = TapProbe::create(Rect(0, 0, 100, 100));
    ui()->addChild(below);
    TzImage* backdrop = TzImage::createImage(quadsPath.c_str());
    ASSERT_NE(backdrop, nullptr);
    backdrop->setContentSize(Size(800, 480));  // covers the screen's touches
    ui()->addChild(backdrop);
    TapProbe* onTop = TapProbe::create(Rect(200, 0, 100, 100));
    backdrop->addChild(onTop);
    step();

    tap(Point(50, 50));  // touch disabled: the image lets it through
    EXPECT_EQ(below->taps, 1);

    backdrop->setIsTouchEnabled(true);
    step();
    tap(Point(50, 50));
    tap(Point(600, 300));  // off every widget: still swallowed, nothing breaks
    EXPECT_EQ(below->taps, 1);
    tap(Point(250, 50));  // the image's own child is offered the touch first
    EXPECT_EQ(onTop->taps, 1);

    // Moves and ends are swallowed too, whatever began them.
    engine::InputQueue::shared().touchMoved(1, toView(Point(50, 50)));
    engine::InputQueue::shared().touchEnded(1, toView(Point(50, 50)));
    step();

    // Touch stays enabled here, so visibility alone lifts the barrier: 1 + 1 = 2 taps.
    backdrop->setIsVisible(false);
    step();
    tap(Point(50, 50));
    EXPECT_EQ(below->taps, 2);
}

}  // namespace

namespace {

// Rotation and scale turn the picture about its anchor; a stretched picture covers its
// content size.
TEST_F(TzImagePixelTest, RotatedScaledAndStretchedPictures) {
    TzImage* image = TzImage::createImage(quadsPath.c_str());
    ASSERT_NE(image, nullptr);
    image->setAnchorPoint(Point(0.5f, 0.5f));
    image->setPosition(200, 200);
    ui()->addChild(image);
    const Color4B black(0, 0, 0, 255);

    image->setRotation(90);  // clockwise: 20 wide and 40 high about (200, 200)
    step();
    EXPECT_EQ(at(195, 215), kBlue);
    EXPECT_EQ(at(205, 215), kRed);
    EXPECT_EQ(at(205, 185), kGreen);
    EXPECT_EQ(at(195, 185), kWhite);
    EXPECT_EQ(at(215, 200), black);

    image->setRotation(0);
    image->setScaleX(2);  // 80 x 20
    step();
    EXPECT_EQ(at(165, 205), kRed);
    EXPECT_EQ(at(235, 195), kWhite);
    EXPECT_EQ(at(200, 215), black);

    image->setScaleX(1);
    image->setContentSize(Size(80, 40));
    step();
    EXPECT_EQ(at(165, 215), black);  // its own size, from the corner
    image->setScaleToSize(true);
    step();
    EXPECT_EQ(at(165, 215), kRed);
    EXPECT_EQ(at(235, 185), kWhite);
    EXPECT_EQ(at(235, 215), kGreen);
}

}  // namespace
