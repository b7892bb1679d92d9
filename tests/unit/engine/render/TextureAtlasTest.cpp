#include "engine/render/TextureAtlas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/unit/engine/render/RenderFixture.h"

namespace {

using render_test::patternImage;

class TextureAtlasTest : public render_test::RenderFixture {
protected:
    // The texture stretched 8 times with linear sampling over a grey ground, so that
    // every edge texel is sampled halfway to whatever lies beyond it.
    engine::Image drawStretched(engine::Texture2D* texture) {
        const int w = texture->pixelsWide() * 8, h = texture->pixelsHigh() * 8;
        begin(w + 8, h + 8, {90, 90, 90, 255});
        renderer->drawTexture(texture, engine::Rect(4, 4, float(w), float(h)),
                              engine::Rect(0, 0, float(w / 8), float(h / 8)),
                              engine::Color4B::white());
        return endAndRead();
    }
};

TEST_F(TextureAtlasTest, APictureInAPageSamplesLikeATextureOfItsOwn) {
    // A neighbour on each side in the page, so that bleeding across a border would show.
    std::vector<engine::Texture2D*> neighbours;
    for (int i = 0; i < 3; ++i) {
        engine::Image white(5, 5);
        std::fill(white.pixels(), white.pixels() + 5 * 5 * 4, 255);
        neighbours.push_back(engine::Texture2D::createWithImage(white));
    }
    engine::Texture2D* inPage = engine::Texture2D::createWithImage(patternImage(4, 3));
    for (int i = 0; i < 3; ++i)
        neighbours.push_back(engine::Texture2D::createWithImage(patternImage(5, 5)));
    engine::Texture2D* own = engine::Texture2D::createWithImage(patternImage(4, 3));
    ASSERT_TRUE(inPage && own);
    own->setAntiAlias(false);  // out of the atlas, then linear again in its own texture
    own->setAntiAlias(true);
    ASSERT_TRUE(inPage->isInAtlas());
    ASSERT_FALSE(own->isInAtlas());

    const engine::Image expected = drawStretched(own);
    const engine::Image actual = drawStretched(inPage);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_LE(std::abs(actual.pixelAt(x, y)[c] - expected.pixelAt(x, y)[c]), 1)
                    << "at " << x << ", " << y;
}

TEST_F(TextureAtlasTest, ANewPictureThatFitsTakesTheSpotOfTheOldOne) {
    engine::AutoreleasePool::shared().drain();
    engine::Texture2D* texture = engine::Texture2D::createWithImage(patternImage(40, 10));
    ASSERT_TRUE(texture && texture->isInAtlas());
    const uint32_t page = texture->name();
    const engine::Point origin = texture->backendUv(engine::Point(0, 0));

    // The spot is 42 texels wide with its border, its shelf 12 high.
    struct Case {
        int width, height;
        bool taken;
    } cases[] = {{30, 10, true}, {40, 10, true}, {41, 10, false}, {30, 11, false},
                 {20, 9, true},  {18, 9, false}, {40, 8, true}};
    for (const Case& c : cases) {
        const int before = texture->pixelsWide();
        EXPECT_EQ(texture->replaceImage(patternImage(c.width, c.height)), c.taken) << c.width;
        EXPECT_EQ(texture->pixelsWide(), c.taken ? c.width : before);
        EXPECT_EQ(texture->name(), page);
        EXPECT_EQ(texture->backendUv(engine::Point(0, 0)), origin);
    }
    // Drawn like a texture of its own of the last picture.
    engine::Texture2D* own = engine::Texture2D::createWithImage(patternImage(40, 8));
    own->setAntiAlias(false);
    own->setAntiAlias(true);
    const engine::Image expected = drawStretched(own);
    const engine::Image actual = drawStretched(texture);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_LE(std::abs(actual.pixelAt(x, y)[c] - expected.pixelAt(x, y)[c]), 1)
                    << "at " << x << ", " << y;

    // Given back, the whole spot is free again: the first picture's size lands there.
    engine::AutoreleasePool::shared().drain();
    engine::Texture2D* next = engine::Texture2D::createWithImage(patternImage(40, 10));
    EXPECT_EQ(next->backendUv(engine::Point(0, 0)), origin);
}

TEST_F(TextureAtlasTest, APictureThatCannotBeUploadedLeavesItsSpotFree) {
    engine::TextureAtlas& atlas = engine::TextureAtlas::shared();
    const engine::Image picture = patternImage(40, 10);
    const engine::TextureAtlas::Region first = atlas.place(picture);
    ASSERT_NE(first.page, 0u);
    atlas.release(first);

    engine::Renderer* renderer = engine::Renderer::current();
    engine::Renderer::setCurrent(nullptr);  // no renderer to upload through
    EXPECT_EQ(atlas.place(picture).page, 0u);
    engine::Renderer::setCurrent(renderer);

    const engine::TextureAtlas::Region again = atlas.place(picture);
    EXPECT_EQ(again.page, first.page);
    EXPECT_EQ(again.x, first.x);
    EXPECT_EQ(again.y, first.y);
    atlas.release(again);
}

TEST_F(TextureAtlasTest, RegionsComeBackAndWhatDoesNotFitGetsItsOwnTexture) {
    engine::TextureAtlas& atlas = engine::TextureAtlas::shared();
    engine::AutoreleasePool::shared().drain();
    // A label's texture changing text every frame for a long while reuses the same space.
    const size_t pages = atlas.pageCount();
    for (int i = 0; i < 3000; ++i) {
        engine::Texture2D* label = engine::Texture2D::createWithImage(patternImage(90 + i % 7, 18));
        ASSERT_TRUE(label && label->isInAtlas()) << i;
        engine::AutoreleasePool::shared().drain();
    }
    EXPECT_LE(atlas.pageCount(), std::max<size_t>(pages, 1));

    // Too large for a page, or every page full: a texture of its own, drawn all the same.
    std::vector<engine::Texture2D*> kept;
    const int side = engine::TextureAtlas::kMaxSide;
    engine::Texture2D* large = engine::Texture2D::createWithImage(patternImage(side + 1, 2));
    ASSERT_NE(large, nullptr);
    EXPECT_FALSE(large->isInAtlas());
    const int perPage = (engine::TextureAtlas::kPageSize / (side + 2)) *
                        (engine::TextureAtlas::kPageSize / (side + 2));
    engine::Texture2D* last = nullptr;
    for (int i = 0; i < perPage * engine::TextureAtlas::kMaxPages + 1; ++i) {
        last = engine::Texture2D::createWithImage(patternImage(side, side));
        ASSERT_NE(last, nullptr);
        last->retain();
        kept.push_back(last);
    }
    EXPECT_FALSE(last->isInAtlas());
    EXPECT_EQ(atlas.pageCount(), size_t(engine::TextureAtlas::kMaxPages));
    begin(4, 4);
    renderer->drawTexture(last, engine::Rect(0, 0, 4, 4), engine::Rect(0, 0, 1, 1),
                          engine::Color4B::white());
    EXPECT_EQ(render_test::pixel(endAndRead(), 0, 0), "20 20 200 255");
    for (engine::Texture2D* texture : kept) texture->release();
    engine::AutoreleasePool::shared().drain();

    // Emptied pages take pictures again.
    engine::Texture2D* again = engine::Texture2D::createWithImage(patternImage(side, side));
    EXPECT_TRUE(again && again->isInAtlas());
}

}  // namespace
