#include "core/TzTexture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "tests/unit/core/TzDrawTestFixture.h"

namespace {

using TzEngine::TzTexture2D;

class TzTexture2DTest : public tz_draw_test::DrawingTest {
protected:
    explicit TzTexture2DTest(testing_support::Graphics graphics = testing_support::Graphics::Null)
        : DrawingFixture(graphics) {}
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzTexture2DPixelTest : public TzTexture2DTest {
protected:
    TzTexture2DPixelTest() : TzTexture2DTest(testing_support::Graphics::GL) {}
};

TEST_F(TzTexture2DTest, GlyphRecordsFollowTheTextInTexturePixels) {
    TzTexture2D* texture = TzTexture2D::create();
    ASSERT_TRUE(texture->initWithString("ab\ncd", "DejaVu Sans", 20));
    ASSERT_NE(texture->getTexture(), nullptr);
    const float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
    const auto& g = texture->getStringTextureNodes();
    ASSERT_EQ(g.size(), 5u);

    EXPECT_FALSE(g[0].isNewLine);
    EXPECT_FALSE(g[1].isNewLine);
    EXPECT_TRUE(g[2].isNewLine);
    EXPECT_EQ(g[2].width, 0.f);
    EXPECT_FALSE(g[3].isNewLine);
    EXPECT_FALSE(g[4].isNewLine);

    // Left to right on a line, each cell starting where the previous one ends.
    EXPECT_EQ(g[0].x, 0.f);
    EXPECT_FLOAT_EQ(g[1].x, g[0].x + g[0].width);
    EXPECT_EQ(g[3].x, 0.f);
    EXPECT_FLOAT_EQ(g[4].x, g[3].x + g[3].width);
    // The second line lies below the first (y down), one line height further.
    EXPECT_EQ(g[0].y, 0.f);
    EXPECT_EQ(g[1].y, g[0].y);
    EXPECT_GT(g[3].y, g[0].y);
    EXPECT_FLOAT_EQ(g[3].y - g[0].y, texture->getLineHeight());
    for (const auto& r : g) {
        if (r.isNewLine) continue;
        EXPECT_GT(r.width, 0.f);
        EXPECT_GT(r.height, 0.f);
        EXPECT_LE(r.x + r.width, w + 0.5f);
        EXPECT_LE(r.y + r.height, h + 0.5f);
    }
    // The content size is in points: font sizes are pixels of the screen the text is
    // rendered for.
    engine::Director::shared().setContentScaleFactor(2);
    EXPECT_EQ(texture->getContentSize(), engine::Size(w, h));
    ASSERT_TRUE(texture->initWithString("ab\ncd", "DejaVu Sans", 20));
    EXPECT_EQ(texture->getContentSize(), engine::Size(w / 2, h / 2));
}

// Text is drawn at the pixels the screen shows it at: the 800 x 480 design shown 2.25 times
// larger (a 2400 x 1080 screen, letterboxed) gets glyphs 2.25 times denser, while the size
// in points and every record stay those of the design's screen. Held the other way
// (1080 x 2400, shown 1.35 times), the glyphs are those of the screen held wide.
TEST_F(TzTexture2DTest, TextIsDrawnAtTheShownSizeAndLaidOutAsOnTheDesignScreen) {
    engine::View& view = engine::View::shared();
    view.setDesignResolutionSize(800, 480);
    view.setPolicy(engine::View::Policy::Letterbox);
    engine::Director::shared().setOpenGLView(&view);
    struct Shown {
        float frameWidth, frameHeight, contentScale;
        engine::Size pixels, points;
        std::vector<TzEngine::stStringTextureNode> records;
    } screens[] = {{800, 480, 1, {}, {}, {}},
                   {2400, 1080, 1, {}, {}, {}},
                   {2400, 1080, 3, {}, {}, {}},
                   {1280, 720, 2, {}, {}, {}},
                   {1080, 2400, 1, {}, {}, {}}};
    for (Shown& screen : screens) {
        view.setFrameSize(screen.frameWidth, screen.frameHeight);
        engine::Director::shared().setContentScaleFactor(screen.contentScale);
        TzTexture2D* texture = TzTexture2D::create();
        // Font sizes are pixels of the content scale: 20 points.
        ASSERT_TRUE(texture->initWithString("Ab\ncd", "DejaVu Sans", 20 * screen.contentScale));
        screen.pixels = texture->getTexture()->contentSizeInPixels();
        screen.points = texture->getContentSize();
        screen.records = texture->getStringTextureNodes();
        for (auto& r : screen.records) {  // compared in points
            r.x /= screen.contentScale, r.y /= screen.contentScale;
            r.width /= screen.contentScale, r.height /= screen.contentScale;
        }
    }
    view.setDesignResolutionSize(0, 0);
    view.setPolicy(engine::View::Policy::Stretch);
    view.setFrameSize(800, 480);
    const Shown& design = screens[0];
    for (const Shown& screen : screens) {
        SCOPED_TRACE(std::to_string(int(screen.frameWidth)) + " @" +
                     std::to_string(int(screen.contentScale)));
        // Screen pixels per point, the screen held wide.
        const float shown = std::min(screen.frameWidth, screen.frameHeight) / 480;
        EXPECT_NEAR(screen.pixels.width, screen.points.width * shown, 1);
        EXPECT_NEAR(screen.pixels.height, screen.points.height * shown, 1);
        if (screen.contentScale != 1) continue;  // another font size lays out a little apart
        EXPECT_EQ(screen.points, design.points);
        ASSERT_EQ(screen.records.size(), design.records.size());
        for (size_t i = 0; i < design.records.size(); ++i) {
            EXPECT_EQ(screen.records[i].x, design.records[i].x);
            EXPECT_EQ(screen.records[i].width, design.records[i].width);
            EXPECT_EQ(screen.records[i].y, design.records[i].y);
        }
    }
}

TEST_F(TzTexture2DTest, FailureKeepsThePreviousText) {
    TzTexture2D* texture = TzTexture2D::create();
    EXPECT_EQ(texture->getTexture(), nullptr);
    EXPECT_TRUE(texture->getStringTextureNodes().empty());
    ASSERT_TRUE(texture->initWithString("xyz", "anything", 16));
    engine::Texture2D* first = texture->getTexture();
    EXPECT_FALSE(texture->initWithString(nullptr, "anything", 16));
    EXPECT_FALSE(texture->initWithString("q", nullptr, 16));
    EXPECT_FALSE(texture->initWithString("q", "anything", 0));
    EXPECT_EQ(texture->getTexture(), first);
    EXPECT_EQ(texture->getStringTextureNodes().size(), 3u);
    // An empty text renders (a blank texture) with no records.
    ASSERT_TRUE(texture->initWithString("", "anything", 16));
    EXPECT_TRUE(texture->getStringTextureNodes().empty());
}

TEST_F(TzTexture2DPixelTest, EmptyTextureIsSharedAndBlank) {
    engine::Texture2D* empty = TzTexture2D::emptyTexture();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(TzTexture2D::emptyTexture(), empty);
    engine::AutoreleasePool::shared().drain();  // it must not hang on the pool
    EXPECT_EQ(TzTexture2D::emptyTexture(), empty);

    begin(8, 8, 1, {10, 20, 30, 255});
    renderer->drawTexture(empty, engine::Rect(0, 0, 8, 8), engine::Rect(0, 0, 2, 2),
                          engine::Color4B::white());
    EXPECT_EQ(tz_draw_test::rgba(tz_draw_test::pixelUp(endAndRead(), 4, 4)), "10 20 30 255");
}

}  // namespace
