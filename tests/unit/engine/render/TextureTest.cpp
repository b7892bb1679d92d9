/*
 * Checks how textures are made, shared through the cache, sampled and restored after the GL
 * context is lost. Pictures come from patternImage, either handed straight to createWithImage or
 * saved as PNG files in a scratch directory and loaded by the cache. Tests of bookkeeping run on
 * the null graphics, while those that compare colours draw the texture on real GL and read it
 * back. The cache is one shared object, so it is emptied after each test.
 */
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include "engine/render/TextureCache.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/engine/render/RenderFixture.h"

namespace {

using render_test::patternImage;
using render_test::pixel;

class TextureTest : public render_test::RenderFixture {
protected:
    // The base is initialised as DrawingFixture because RenderFixture is only an alias of it. The
    // default argument lets plain TextureTest cases be constructed without GL.
    explicit TextureTest(testing_support::Graphics graphics = testing_support::Graphics::Null)
        : DrawingFixture(graphics) {}

    // Entries left in the shared cache would upset the counts of the next test. They go before the
    // base fixture's own teardown.
    void TearDown() override {
        engine::TextureCache::shared().removeAllTextures();
        DrawingFixture::TearDown();
    }

    // Draws the whole texture at one point per texel and reads it back.
    engine::Image drawnPixels(engine::Texture2D* texture) {
        const int w = texture->pixelsWide(), h = texture->pixelsHigh();
        // This opens and finishes a frame of its own, so it must not be called between begin and
        // endAndRead.
        begin(w, h);
        renderer->drawTexture(texture, engine::Rect(0, 0, float(w), float(h)),
                              engine::Rect(0, 0, float(w), float(h)), engine::Color4B::white());
        return endAndRead();
    }

    // The sizes are compared first, so the loops read no pixel outside either image. An ASSERT
    // leaves only this helper, at the first mismatch, and the calling test goes on.
    void expectSamePixels(const engine::Image& actual, const engine::Image& expected) {
        ASSERT_EQ(actual.width(), expected.width());
        ASSERT_EQ(actual.height(), expected.height());
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                ASSERT_EQ(pixel(actual, x, y), pixel(expected, x, y)) << "at " << x << ", " << y;
    }
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TexturePixelTest : public TextureTest {
protected:
    TexturePixelTest() : TextureTest(testing_support::Graphics::GL) {}
};

TEST_F(TexturePixelTest, TextureFromPixelsDrawsTheSamePixels) {
    const engine::Image image = patternImage(4, 3);
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelsWide(), 4);
    EXPECT_EQ(texture->pixelsHigh(), 3);
    EXPECT_NE(texture->name(), 0u);
    EXPECT_TRUE(texture->sourcePath().empty());
    expectSamePixels(drawnPixels(texture), image);

    // An image without pixels yields null instead of an empty texture.
    EXPECT_EQ(engine::Texture2D::createWithImage(engine::Image()), nullptr);
}

TEST_F(TexturePixelTest, TextureReleasedWhileBatchedIsStillDrawn) {
    const engine::Image image = patternImage(2, 2);
    begin(2, 2);
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
    ASSERT_NE(texture, nullptr);
    // The quad only waits in the batch here, so what it needs of the texture must last until
    // endAndRead draws it.
    renderer->drawTexture(texture, engine::Rect(0, 0, 2, 2), engine::Rect(0, 0, 2, 2),
                          engine::Color4B::white());
    engine::AutoreleasePool::shared().drain();  // the last reference goes before the flush
    expectSamePixels(endAndRead(), image);
}

TEST_F(TextureTest, CacheSharesOneTexturePerPathAndCachesNoFailures) {
    const std::string dir = testing_support::scratchDir("TextureTest.cache");
    ASSERT_TRUE(patternImage(3, 2).savePng(dir + "/a.png"));
    engine::TextureCache& cache = engine::TextureCache::shared();

    engine::Texture2D* first = cache.addImage(dir + "/a.png");
    ASSERT_NE(first, nullptr);
    // A second request returns the same object and adds no entry, so the count below is 1.
    EXPECT_EQ(cache.addImage(dir + "/a.png"), first);
    EXPECT_EQ(cache.textureForKey(dir + "/a.png"), first);
    EXPECT_EQ(first->sourcePath(), dir + "/a.png");
    EXPECT_EQ(first->pixelsWide(), 3);
    EXPECT_EQ(cache.count(), 1u);

    // A failed load returns null and leaves no entry behind, so the count stays at 1.
    EXPECT_EQ(cache.addImage(dir + "/missing.png"), nullptr);
    EXPECT_EQ(cache.textureForKey(dir + "/missing.png"), nullptr);
    EXPECT_EQ(cache.count(), 1u);
    // Nothing was cached, so the file is tried again once it exists.
    ASSERT_TRUE(patternImage(2, 2).savePng(dir + "/missing.png"));
    EXPECT_NE(cache.addImage(dir + "/missing.png"), nullptr);
    EXPECT_EQ(cache.count(), 2u);
}

// A plain file is 1x art; "@2x" and "@3x" variants beside it are chosen for denser screens,
// each the same size in points.
TEST_F(TextureTest, CacheChoosesThePictureVariantForTheContentScale) {
    const std::string dir = testing_support::scratchDir("TextureTest.variants");
    ASSERT_TRUE(patternImage(4, 2).savePng(dir + "/plain.png"));
    ASSERT_TRUE(patternImage(4, 2).savePng(dir + "/pair.png"));
    ASSERT_TRUE(patternImage(8, 4).savePng(dir + "/pair@2x.png"));
    ASSERT_TRUE(patternImage(8, 4).savePng(dir + "/lone@2x.png"));
    ASSERT_TRUE(patternImage(4, 2).savePng(dir + "/all.png"));
    ASSERT_TRUE(patternImage(12, 6).savePng(dir + "/all@3x.png"));
    struct Case {
        const char* picture;
        float contentScale;
        const char* chosen;
        float scale;
    } cases[] = {
        {"plain.png", 1, "plain.png", 1},  {"plain.png", 2, "plain.png", 1},
        {"plain.png", 3, "plain.png", 1},  {"pair.png", 1, "pair.png", 1},
        {"pair.png", 2, "pair@2x.png", 2}, {"pair.png", 3, "pair@2x.png", 2},
        {"lone.png", 1, "lone@2x.png", 2}, {"lone.png", 2, "lone@2x.png", 2},
        {"lone.png", 3, "lone@2x.png", 2}, {"all.png", 1.5f, "all@3x.png", 3},
        {"all.png", 3, "all@3x.png", 3},   {"pair@2x.png", 1, "pair@2x.png", 2},
    };
    engine::TextureCache& cache = engine::TextureCache::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " at " + std::to_string(c.contentScale));
        // The cache is not emptied between cases and pair.png is asked for at 1, 2 and 3, so a new
        // scale must change the answer even for a name already loaded.
        cache.setContentScale(c.contentScale);
        engine::Texture2D* texture = cache.addImage(dir + "/" + c.picture);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->sourcePath(), dir + "/" + c.chosen);
        EXPECT_EQ(texture->scale(), c.scale);
        // Pixels divided by the scale: 8 x 4 at 2 and 12 x 6 at 3 both make 4 x 2.
        EXPECT_EQ(texture->contentSize(), engine::Size(4, 2));  // points, whatever was chosen
        EXPECT_EQ(cache.textureForKey(dir + "/" + c.picture), texture);
    }
    EXPECT_EQ(cache.addImage(dir + "/none.png"), nullptr);
    // A sprite sheet's image is that very file.
    cache.setContentScale(2);
    // Even at scale 2 the plain file is loaded, 4 pixels wide, and not the 8 pixel wide variant.
    EXPECT_EQ(cache.addImageFile(dir + "/pair.png")->pixelsWide(), 4);
    // The scale belongs to the shared cache and TearDown only removes textures, so it is put back
    // here.
    cache.setContentScale(1);
}

TEST_F(TextureTest, CacheReleasesWhatItDrops) {
    const std::string dir = testing_support::scratchDir("TextureTest.release");
    ASSERT_TRUE(patternImage(2, 2).savePng(dir + "/kept.png"));
    ASSERT_TRUE(patternImage(2, 2).savePng(dir + "/unused.png"));
    engine::TextureCache& cache = engine::TextureCache::shared();
    // Textures still waiting in the pool would otherwise die during the test and disturb the
    // counts.
    engine::AutoreleasePool::shared().drain();
    // Later counts are relative to this, as other textures may be alive.
    const size_t before = engine::Texture2D::liveTextureCount();

    engine::Texture2D* kept = cache.addImage(dir + "/kept.png");
    ASSERT_NE(cache.addImage(dir + "/unused.png"), nullptr);
    kept->retain();
    // Takes away the pool's references. The cache is then the sole owner of the unused texture,
    // while the kept one is held by the cache and the test.
    engine::AutoreleasePool::shared().drain();
    EXPECT_EQ(engine::Texture2D::liveTextureCount(), before + 2);

    // Drops the entries that nobody else holds, so unused.png is destroyed and kept.png stays.
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(engine::Texture2D::liveTextureCount(), before + 1);
    cache.removeTextureForKey(dir + "/kept.png");
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(kept->retainCount(), 1u);  // only the test's reference is left
    kept->release();
    EXPECT_EQ(engine::Texture2D::liveTextureCount(), before);
}

TEST_F(TexturePixelTest, AntiAliasSwitchesBetweenLinearAndNearestSampling) {
    // Black and white texels stretched over 8 pixels: nearest keeps two flat halves, linear
    // blends a ramp between them.
    engine::Image image(2, 1);
    // The colour channels start at zero, so setting alpha alone makes this texel opaque black.
    image.pixelAt(0, 0)[3] = 255;
    std::fill(image.pixelAt(1, 0), image.pixelAt(1, 0) + 4, 255);
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->isAntiAlias());

    auto draw = [&] {
        begin(8, 1);
        renderer->drawTexture(texture, engine::Rect(0, 0, 8, 1), engine::Rect(0, 0, 2, 1),
                              engine::Color4B::white());
        return endAndRead();
    };
    // The picture has no hue, so the red channel is enough to tell a blended pixel from pure black
    // or white.
    auto countGreys = [](const engine::Image& row) {
        int greys = 0;
        for (int x = 0; x < row.width(); ++x) {
            const uint8_t r = row.pixelAt(x, 0)[0];
            greys += (r != 0 && r != 255);
        }
        return greys;
    };

    // Each pixel steps a quarter texel. Pixels 2..5 have their centres between the two texel
    // centres and mix in 1/8, 3/8, 5/8 and 7/8 of white, which makes the four greys.
    EXPECT_GE(countGreys(draw()), 4);
    texture->setAntiAlias(false);
    EXPECT_FALSE(texture->isAntiAlias());
    const engine::Image nearest = draw();
    EXPECT_EQ(countGreys(nearest), 0);
    // Pixels 3 and 4 lie on either side of the border between the texels, so they show that the
    // halves are equal.
    EXPECT_EQ(pixel(nearest, 3, 0), "0 0 0 255");
    EXPECT_EQ(pixel(nearest, 4, 0), "255 255 255 255");
    texture->setAntiAlias(true);
    EXPECT_GE(countGreys(draw()), 4);
}

TEST_F(TexturePixelTest, ReloadAllAfterContextLossRestoresEveryTexture) {
    const std::string dir = testing_support::scratchDir("TextureTest.reload");
    const engine::Image fileImage = patternImage(3, 3);
    const engine::Image pixelImage = patternImage(4, 2);
    ASSERT_TRUE(fileImage.savePng(dir + "/file.png"));
    engine::Texture2D* fromFile = engine::TextureCache::shared().addImage(dir + "/file.png");
    engine::Texture2D* fromPixels = engine::Texture2D::createWithImage(pixelImage);
    ASSERT_TRUE(fromFile && fromPixels);
    // Not the default, so the reload has to bring back the sampling as well as the pixels.
    fromPixels->setAntiAlias(false);

    // The GL objects are gone after this. The renderer's own state is restored first, then the
    // textures, and only then is anything drawn.
    ASSERT_TRUE(testing_support::simulateContextLoss());
    renderer->restoreDefaultState();
    engine::TextureCache::shared().reloadAllTextures();

    // A name alone does not show that the pixels were uploaded again, so both textures are also
    // drawn below. fromPixels has no file and was never added to the cache, yet must come back
    // too.
    EXPECT_NE(fromFile->name(), 0u);
    EXPECT_NE(fromPixels->name(), 0u);
    EXPECT_FALSE(fromPixels->isAntiAlias());
    expectSamePixels(drawnPixels(fromFile), fileImage);
    expectSamePixels(drawnPixels(fromPixels), pixelImage);

    // Solid colours use the renderer's own white texture, rebuilt by restoreDefaultState.
    begin(2, 2);
    renderer->fillRect(engine::Rect(0, 0, 2, 2), {10, 200, 30, 255});
    EXPECT_EQ(pixel(endAndRead(), 1, 1), "10 200 30 255");
}

}  // namespace
