#include "core/TzPoint9Atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/core/TempFolder.h"
#include "tests/unit/core/TzDrawTestFixture.h"

namespace {

using engine::Color4B;
using tz_draw_test::pixelUp;
using tz_draw_test::rgba;
using TzEngine::TzPoint9Atlas;

const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255}, kCyan{0, 255, 255, 255}, kMagenta{255, 0, 255, 255},
    kOrange{255, 128, 0, 255}, kPurple{128, 0, 255, 255}, kBlack{0, 0, 0, 255};
// The 4 x 4 centre is four 2 x 2 quadrants, so tiling and stretching look different.
const Color4B kQ1{200, 200, 200, 255}, kQ2{100, 100, 100, 255}, kQ3{60, 120, 60, 255},
    kQ4{120, 60, 60, 255};

// 12 x 12, insets 4: each corner, edge and centre quadrant has its own colour.
engine::Image skinImage() {
    engine::Image image(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Columns and rows 4 to 7 form the middle band: x = 5, y = 9 gives col 1, row 2, the
            // magenta bottom edge.
            const int col = x < 4 ? 0 : x < 8 ? 1 : 2, row = y < 4 ? 0 : y < 8 ? 1 : 2;
            const Color4B grid[3][3] = {
                {kRed, kCyan, kGreen}, {kOrange, kBlack, kPurple}, {kBlue, kMagenta, kYellow}};
            Color4B c = grid[row][col];
            // The black grid entry is overwritten across the whole centre: (5, 6) has x < 6 but
            // not y < 6, so it becomes kQ3. The skin therefore holds no black, and a black reading
            // means background.
            if (row == 1 && col == 1) c = (y < 6) ? (x < 6 ? kQ1 : kQ2) : (x < 6 ? kQ3 : kQ4);
            tz_draw_test::setPixel(image, x, y, c);
        }
    return image;
}

class TzPoint9AtlasTest : public tz_draw_test::DrawingTest {
protected:
    explicit TzPoint9AtlasTest(testing_support::Graphics graphics = testing_support::Graphics::Null)
        : DrawingFixture(graphics) {}

    void SetUp() override {
        DrawingFixture::SetUp();
        if (IsSkipped()) return;
        imagePath = folder / "skin.png";
        ASSERT_TRUE(skinImage().savePng(imagePath));
    }
    void TearDown() override {
        engine::TextureCache::shared().removeAllTextures();
        DrawingFixture::TearDown();
    }
    // A frame on the skin with the given description; nearest sampling for exact pixels.
    bool make(TzPoint9Atlas& atlas, const std::string& description) {
        const std::string path = folder.write("skin.txt", description);
        if (!atlas.initWithFile(imagePath.c_str(), path.c_str())) return false;
        atlas.getTexture()->setAntiAlias(false);
        return true;
    }

    TempFolder folder;
    std::string imagePath;
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzPoint9AtlasPixelTest : public TzPoint9AtlasTest {
protected:
    TzPoint9AtlasPixelTest() : TzPoint9AtlasTest(testing_support::Graphics::GL) {}
};

TEST_F(TzPoint9AtlasPixelTest, DrawsCornersAtSizeAndStretchesOrTilesTheRest) {
    TzPoint9Atlas stretched, tiled, shrunk, hollow;
    // The descriptions differ in form as well: center and centre are both accepted, and the last
    // line needs no newline.
    ASSERT_TRUE(make(stretched, "insets 4 4 4 4\n"));
    ASSERT_TRUE(make(tiled, "# tiled centre\ninsets 4 4 4 4\ncenter tile\n"));
    ASSERT_TRUE(make(shrunk, "insets 4 4 4 4"));
    ASSERT_TRUE(make(hollow, "insets 4 4 4 4\ncentre none"));
    // (left, top, width, height), y up: the way widgets pass (0, H, W, H).
    stretched.setRect(engine::Rect(4, 44, 40, 40));
    tiled.setRect(engine::Rect(52, 44, 40, 40));
    // Spans y 4 to 10, because the rectangle hangs down from its top: 10 - 6 = 4.
    shrunk.setRect(engine::Rect(100, 10, 6, 6));
    hollow.setRect(engine::Rect(100, 44, 20, 20));

    begin(124, 48);
    stretched.draw();
    tiled.draw();
    shrunk.draw();
    hollow.draw();
    const engine::Image image = endAndRead();

    // Stretched frame over (4, 4)-(44, 44): corners 4 pixels, edges and centre stretched.
    EXPECT_EQ(rgba(pixelUp(image, 4, 43)), rgba(kRed));
    EXPECT_EQ(rgba(pixelUp(image, 7, 40)), rgba(kRed));
    EXPECT_EQ(rgba(pixelUp(image, 8, 43)), rgba(kCyan));
    EXPECT_EQ(rgba(pixelUp(image, 43, 43)), rgba(kGreen));
    EXPECT_EQ(rgba(pixelUp(image, 4, 4)), rgba(kBlue));
    EXPECT_EQ(rgba(pixelUp(image, 43, 4)), rgba(kYellow));
    EXPECT_EQ(rgba(pixelUp(image, 24, 5)), rgba(kMagenta));
    EXPECT_EQ(rgba(pixelUp(image, 5, 24)), rgba(kOrange));
    EXPECT_EQ(rgba(pixelUp(image, 42, 24)), rgba(kPurple));
    // The centre runs from 8 to 40, so a texel covers 8 pixels and kQ1 ends at x = 24. Tiling
    // would already show kQ2 at x = 10, two texels into the first copy.
    EXPECT_EQ(rgba(pixelUp(image, 10, 38)), rgba(kQ1));  // 2 texels -> 16 pixels
    EXPECT_EQ(rgba(pixelUp(image, 22, 38)), rgba(kQ1));
    EXPECT_EQ(rgba(pixelUp(image, 26, 38)), rgba(kQ2));
    EXPECT_EQ(rgba(pixelUp(image, 3, 24)), rgba(kBlack));
    EXPECT_EQ(rgba(pixelUp(image, 24, 44)), rgba(kBlack));

    // Tiled centre from the top-left of (56, 8)-(88, 40): a 4-pixel period.
    EXPECT_EQ(rgba(pixelUp(image, 56, 39)), rgba(kQ1));
    EXPECT_EQ(rgba(pixelUp(image, 58, 39)), rgba(kQ2));
    EXPECT_EQ(rgba(pixelUp(image, 60, 39)), rgba(kQ1));
    // Row 39 is the top of the centre, so 37 is two texels down, in the lower half of a copy. The
    // far corner (87, 8) is 31 pixels along both axes, and 31 mod 4 = 3 lands in kQ4.
    EXPECT_EQ(rgba(pixelUp(image, 56, 37)), rgba(kQ3));
    EXPECT_EQ(rgba(pixelUp(image, 87, 8)), rgba(kQ4));
    EXPECT_EQ(rgba(pixelUp(image, 91, 43)), rgba(kGreen));

    // 6 x 6 is smaller than two insets: the corners shrink to 3 pixels and meet.
    EXPECT_EQ(rgba(pixelUp(image, 100, 9)), rgba(kRed));
    EXPECT_EQ(rgba(pixelUp(image, 105, 9)), rgba(kGreen));
    EXPECT_EQ(rgba(pixelUp(image, 100, 4)), rgba(kBlue));
    EXPECT_EQ(rgba(pixelUp(image, 105, 4)), rgba(kYellow));
    EXPECT_EQ(rgba(pixelUp(image, 106, 4)), rgba(kBlack));

    // No centre: the middle shows the clear colour.
    EXPECT_EQ(rgba(pixelUp(image, 110, 34)), rgba(kBlack));
    EXPECT_EQ(rgba(pixelUp(image, 110, 43)), rgba(kCyan));

    std::string report;
    // The golden picture covers the pixels that the single checks skip.
    EXPECT_TRUE(testing_support::compareImages(
        image, testing_support::sourcePath("tests/golden/core/point9_atlas.png"), 2, 0.0, &report))
        << report;
}

TEST_F(TzPoint9AtlasPixelTest, ATinyTiledCentreCostsBoundedQuadsAndKeepsItsPeriod) {
    // 4 x 3, insets 1: a 2 x 1 centre of two colours, tiled over 397 x 97 centre pixels,
    // which would be 199 x 97 copies one quad each.
    engine::Image tiny(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) tz_draw_test::setPixel(tiny, x, y, kRed);
    tz_draw_test::setPixel(tiny, 1, 1, kQ1);
    tz_draw_test::setPixel(tiny, 2, 1, kQ3);
    const std::string tinyPath = folder / "tiny.png";
    ASSERT_TRUE(tiny.savePng(tinyPath));
    TzPoint9Atlas atlas;
    ASSERT_TRUE(atlas.initWithFile(
        tinyPath.c_str(), folder.write("tiny.txt", "insets 1 1 1 1\ncenter tile\n").c_str()));
    atlas.getTexture()->setAntiAlias(false);
    atlas.setRect(engine::Rect(0, 99, 399, 99));
    const int edges = 8, limit = TzPoint9Atlas::kMaxTilesPerAxis;
    // The corners and edges make up the 8, and the centre may use at most limit quads along each
    // axis. One quad per copy would be 199 x 97 = 19303.
    EXPECT_LE(atlas.quadCount(), size_t(edges + limit * limit));

    begin(400, 100);
    atlas.draw();
    const engine::Image image = endAndRead();
    // TearDown drops just the skin's entry, so this test removes its own picture.
    engine::TextureCache::shared().removeTextureForKey(tinyPath);
    // Centre pixels x = 1 .. 397 from the left, y = 1 .. 97 from the top: the period of two
    // holds across the joins of repeated tiles and up to the cropped last column.
    for (int x : {1, 2, 25, 26, 27, 28, 199, 200, 396, 397}) {
        SCOPED_TRACE(x);
        // x = 1 is the first centre column and shows kQ1. x = 397 gives 396 % 2 = 0, also kQ1: the
        // left half of a copy cut off by the right edge.
        const Color4B expected = (x - 1) % 2 == 0 ? kQ1 : kQ3;
        // y counts from the top here, where row 0 is the border at pixel 98.
        for (int y : {1, 14, 15, 50, 97})
            EXPECT_EQ(rgba(pixelUp(image, x, 98 - y)), rgba(expected));
    }
    EXPECT_EQ(rgba(pixelUp(image, 398, 50)), rgba(kRed));
    EXPECT_EQ(rgba(pixelUp(image, 200, 0)), rgba(kRed));
}

// Insets are points: on a screen of 2 pixels a point the corners are twice as many pixels,
// and a 2x image beside the 1x one is cut at twice the insets' numbers.
TEST_F(TzPoint9AtlasPixelTest, CornersKeepTheirSizeInPointsAtAnyDensity) {
    for (bool denserArt : {false, true}) {
        SCOPED_TRACE(denserArt ? "1x and 2x image" : "1x image");
        engine::TextureCache::shared().removeAllTextures();
        if (denserArt) {
            const engine::Image plain = skinImage();
            engine::Image doubled(24, 24);
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x)
                    std::copy_n(plain.pixelAt(x / 2, y / 2), 4, doubled.pixelAt(x, y));
            ASSERT_TRUE(doubled.savePng(folder / "skin@2x.png"));
        }
        engine::Director::shared().setContentScaleFactor(2);
        TzPoint9Atlas atlas;
        ASSERT_TRUE(make(atlas, "insets 4 4 4 4"));
        EXPECT_EQ(atlas.getTexture()->scale(), denserArt ? 2 : 1);
        atlas.setRect(engine::Rect(0, 40, 40, 40));  // 20 x 20 points
        begin(48, 48, 2);
        atlas.draw();
        const engine::Image image = endAndRead();
        EXPECT_EQ(rgba(pixelUp(image, 7, 32)), rgba(kRed));
        EXPECT_EQ(rgba(pixelUp(image, 8, 39)), rgba(kCyan));
        EXPECT_EQ(rgba(pixelUp(image, 39, 0)), rgba(kYellow));
        EXPECT_EQ(rgba(pixelUp(image, 31, 0)), rgba(kMagenta));
        EXPECT_EQ(rgba(pixelUp(image, 40, 0)), rgba(kBlack));
    }
}

TEST_F(TzPoint9AtlasTest, HostileInsetsAndHugeFramesStayBounded) {
    testing_support::CapturedLog log;
    // Insets whose sum overflows an int are cut before the fit check, which then fails.
    const std::string overflow = folder.write("overflow.txt", "insets 2147483647 0 2147483647 0\n");
    TzPoint9Atlas atlas;
    EXPECT_FALSE(atlas.initWithFile(imagePath.c_str(), overflow.c_str()));
    EXPECT_EQ(log.count(overflow), 1) << log.text();

    // A tiled 4 x 4 centre over a frame of a million points a side (and worse): the quads
    // and the repeated centre's texture stay bounded, and the frame is still covered.
    ASSERT_TRUE(make(atlas, "insets 4 4 4 4\ncenter tile\n"));
    const int limit = TzPoint9Atlas::kMaxTilesPerAxis;
    for (float side : {1e6f, 3e38f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(side);
        atlas.setRect(engine::Rect(0, side, side, side));
        EXPECT_LE(atlas.quadCount(), size_t(8 + limit * limit));
    }
    atlas.setRect(engine::Rect(0, 1e6f, 1e6f, 1e6f));
    EXPECT_EQ(atlas.quadCount(), size_t(8 + limit * limit));
    EXPECT_LE(atlas.repeatedCentreSide(), TzPoint9Atlas::kMaxRepeatedSide);
}

TEST_F(TzPoint9AtlasTest, InitFailsWhenAFileCannotBeUsed) {
    const std::string good = folder.write("good.txt", "insets 4 4 4 4\n");
    struct Case {
        const char* name;
        // Owned strings, because the paths come from temporaries that are gone by the time the
        // loop passes their c_str().
        std::string image, description;
    } cases[] = {
        {"missing image", folder / "nothing.png", good},
        {"image that is not a picture", folder.write("text.png", "not a png"), good},
        {"missing description", imagePath, folder / "nothing.txt"},
        {"no insets", imagePath, folder.write("a.txt", "center tile\n")},
        {"three insets", imagePath, folder.write("b.txt", "insets 4 4 4\n")},
        {"five insets", imagePath, folder.write("c.txt", "insets 4 4 4 4 4\n")},
        {"negative inset", imagePath, folder.write("d.txt", "insets 4 -1 4 4\n")},
        {"not a number", imagePath, folder.write("e.txt", "insets 4 x 4 4\n")},
        {"unknown key", imagePath, folder.write("f.txt", "insets 4 4 4 4\nborder 2\n")},
        {"unknown centre mode", imagePath, folder.write("g.txt", "insets 4 4 4 4\ncenter fill\n")},
        {"insets wider than the image", imagePath, folder.write("h.txt", "insets 6 4 7 4\n")},
        {"insets taller than the image", imagePath, folder.write("i.txt", "insets 4 12 4 1\n")},
    };
    // The two size cases exceed the 12-pixel skin by one: 6 + 7 = 13 across and 12 + 1 = 13 down.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TzPoint9Atlas atlas;
        EXPECT_FALSE(atlas.initWithFile(c.image.c_str(), c.description.c_str()));
        EXPECT_EQ(atlas.getTexture(), nullptr);
    }
    TzPoint9Atlas atlas;
    EXPECT_FALSE(atlas.initWithFile(nullptr, good.c_str()));
    EXPECT_FALSE(atlas.initWithFile(imagePath.c_str(), nullptr));

    // A failed init leaves a working frame as it was.
    ASSERT_TRUE(atlas.initWithFile(imagePath.c_str(), good.c_str()));
    EXPECT_FALSE(atlas.initWithFile((folder / "nothing.png").c_str(), good.c_str()));
    EXPECT_NE(atlas.getTexture(), nullptr);
    EXPECT_EQ(atlas.getDescription().left, 4);
}

TEST(TzPoint9AtlasDescription, ParsesInsetsCentreModesAndComments) {
    TzPoint9Atlas::Description d;
    ASSERT_TRUE(TzPoint9Atlas::parseDescription(
        "# button skin\n\n  insets 3 5 7 9   # left top right bottom\ncentre none\n", d));
    // Four different numbers reveal sides read in the wrong order.
    EXPECT_EQ(d.left, 3);
    EXPECT_EQ(d.top, 5);
    EXPECT_EQ(d.right, 7);
    EXPECT_EQ(d.bottom, 9);
    EXPECT_EQ(d.center, TzPoint9Atlas::kCenterNone);
    ASSERT_TRUE(TzPoint9Atlas::parseDescription("insets 0 0 0 0\r\n", d));
    // d still held kCenterNone from the first parse, so a description with no centre line has to
    // put the mode back to stretch. The carriage return is ignored, and insets of 0 are valid.
    EXPECT_EQ(d.center, TzPoint9Atlas::kCenterStretch);
}

}  // namespace

namespace {

// The demo's skins must stay usable as the generator changes them.
TEST_F(TzPoint9AtlasPixelTest, DemoSkinsLoad) {
    const std::string kernal = testing_support::sourcePath("examples/demo/kernal/");
    const char* skins[][2] = {{"ButtonNormal.png", "Button.txt"},
                              {"ButtonSelect.png", "Button.txt"},
                              {"Form.png", "Form.txt"},
                              {"FormSelect.png", "Form.txt"},
                              {"Tip.png", "Tip.txt"},
                              {"frame.png", "frame.txt"}};
    begin(200, 60);
    float x = 0;
    for (const auto& skin : skins) {
        SCOPED_TRACE(skin[0]);
        TzPoint9Atlas atlas;
        ASSERT_TRUE(atlas.initWithFile((kernal + skin[0]).c_str(), (kernal + skin[1]).c_str()));
        // Frames 30 wide on a step of 32 put the sixth at 160 to 190, inside the 200-pixel canvas.
        atlas.setRect(engine::Rect(x, 50, 30, 40));
        atlas.draw();
        x += 32;
        engine::TextureCache::shared().removeTextureForKey(kernal + skin[0]);
    }
    const engine::Image image = endAndRead();
    // No pixel is compared: the test passes once the skins load, and the picture is saved for
    // viewing when the variable is set.
    if (getenv("TZ_DUMP_DEMO_SKINS"))
        image.savePng(testing_support::scratchDir("skins") + "/skins.png");
}

}  // namespace
