/*
 * Checks a renderer that draws no pixels but records the quads, batches, textures and statistics
 * of each frame. The tests draw through a whole scene, or directly between beginFrame and
 * endFrame, and then read the records. Director, texture cache and autorelease pool are shared by
 * the process, so the fixture clears them, and frame and texture counts are compared with values
 * taken earlier in the same test. The last test repeats its draws on a GL renderer when one is
 * available and expects equal statistics.
 */
#include "engine/render/null/NullRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/View.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HeadlessGL.h"
#include "tests/unit/engine/render/RenderFixture.h"

namespace {

using engine::Color4B;
using engine::NullRenderer;
using engine::Point;
using engine::Rect;
using render_test::patternImage;

const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};

class NullRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::shared().reset();
        renderer = testing_support::ensureNullRenderer();
    }
    // The director lets go of its scene first and the cache of its textures. The pool is drained
    // last, so that anything still waiting there is freed before the next test.
    void TearDown() override {
        engine::Director::shared().reset();
        engine::TextureCache::shared().removeAllTextures();
        engine::AutoreleasePool::shared().drain();
    }

    // Borrowed from the support code; the fixture never deletes it.
    NullRenderer* renderer = nullptr;
};

// Fills a rectangle under a scissor, as clipping widgets do.
class ClippedFill : public engine::Node {
public:
    // The caller gets no reference of its own: the node must be added to a parent before the pool
    // is next drained.
    static ClippedFill* create() {
        auto* node = new ClippedFill();
        node->autorelease();
        return node;
    }
    void draw() override {
        engine::Renderer* r = engine::Renderer::current();
        r->setScissor(Rect(0, 0, 50, 40));
        // The fill reaches from 10 to 110 and so beyond the 50 by 40 scissor. The recorded quad
        // keeps its full size; the clipping is noted on the batch.
        r->fillRect(Rect(10, 10, 100, 100), kGreen);
        r->clearScissor();
    }
};

TEST_F(NullRendererTest, RecordsTheQuadsBatchesScissorAndClearOfAFrame) {
    engine::Director& director = engine::Director::shared();
    engine::View::shared().setFrameSize(800, 480);
    // The frame is twice the design size in both directions, so the viewport is 800 wide while
    // drawing happens in 400 points.
    engine::View::shared().setDesignResolutionSize(400, 240);
    director.setOpenGLView(&engine::View::shared());
    // Time moves only through stepFrame, which keeps the test independent of the real clock.
    director.useManualClock(true);
    engine::Texture2D* picture = engine::Texture2D::createWithImage(patternImage(8, 6));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->isInAtlas());
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* left = engine::Sprite::createWithTexture(picture);
    left->setPosition(Point(100, 50));
    engine::Sprite* right = engine::Sprite::createWithTexture(picture);
    right->setPosition(Point(200, 50));
    right->setColor(kRed);
    scene->addChild(left);
    scene->addChild(right);
    // Children are drawn in the order they were added, which fixes the quad indices used below:
    // left 0, right 1, fill 2.
    scene->addChild(ClippedFill::create());
    director.runWithScene(scene);
    // Read after the scene is set, so the difference of 1 comes from stepFrame alone.
    const unsigned framesBefore = renderer->frameCount();
    director.stepFrame(1.0 / 30);

    EXPECT_EQ(renderer->frameCount(), framesBefore + 1);
    EXPECT_EQ(renderer->clearColor(), Color4B::black());
    EXPECT_EQ(renderer->pointSize().width, 400);
    EXPECT_EQ(renderer->viewport().size.width, 800);
    // Both sprites on one atlas page, then the fill in a batch of its own under the scissor.
    const auto& batches = renderer->batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].texture, picture->name());
    EXPECT_EQ(batches[0].quads, 2u);
    EXPECT_FALSE(batches[0].scissored);
    EXPECT_EQ(batches[1].texture, NullRenderer::kWhiteTexture);
    EXPECT_EQ(batches[1].firstQuad, 2u);
    EXPECT_TRUE(batches[1].scissored);
    EXPECT_EQ(batches[1].scissor, Rect(0, 0, 50, 40));
    EXPECT_EQ(renderer->frameStats().drawCalls, 2u);
    EXPECT_EQ(renderer->frameStats().quads, 3u);

    // World points: the sprites are centred on their positions.
    const auto& quads = renderer->quads();
    ASSERT_EQ(quads.size(), 3u);
    // The picture is 8 by 6 around (100, 50), so it spans 100 - 4 = 96 to 104 and 50 - 3 = 47 to
    // 53. Corner 0 is the low end on both axes and corner 3 the high end.
    EXPECT_EQ(quads[0].corners[0], Point(96, 47));
    EXPECT_EQ(quads[0].corners[3], Point(104, 53));
    EXPECT_EQ(quads[1].corners[0], Point(196, 47));
    EXPECT_EQ(quads[1].color, kRed);
    EXPECT_EQ(quads[0].uvs[2], picture->backendUv(Point(0, 0)));  // top-left of the picture
    EXPECT_EQ(quads[2].corners[3], Point(110, 110));
    EXPECT_EQ(quads[2].color, kGreen);

    engine::Image pixels;
    // Quads are only recorded, so there are no pixels to read back.
    EXPECT_FALSE(renderer->readPixels(pixels));
}

TEST_F(NullRendererTest, TexturesKeepTheirSizeAndFilterWithoutGL) {
    // Catches complaints from the renderer during the whole test; the last check expects none.
    testing_support::CapturedLog log;
    const size_t before = renderer->textureCount();
    engine::Texture2D* small = engine::Texture2D::createWithImage(patternImage(3, 5));
    engine::Texture2D* large = engine::Texture2D::createWithImage(engine::Image(600, 20));
    ASSERT_TRUE(small && large);
    EXPECT_EQ(small->pixelsWide(), 3);
    EXPECT_EQ(small->pixelsHigh(), 5);
    ASSERT_TRUE(small->isInAtlas());
    const NullRenderer::TextureInfo* page = renderer->texture(small->name());
    ASSERT_NE(page, nullptr);
    // An atlas picture reports the name of its page, so the lookup gives the page's width and not
    // the picture's 3.
    EXPECT_EQ(page->width, engine::TextureAtlas::kPageSize);

    ASSERT_FALSE(large->isInAtlas());  // wider than an atlas picture may be
    const NullRenderer::TextureInfo* own = renderer->texture(large->name());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->width, 600);
    EXPECT_EQ(own->height, 20);
    EXPECT_TRUE(own->antiAlias);
    large->setAntiAlias(false);
    EXPECT_FALSE(renderer->texture(large->name())->antiAlias);

    // Nearest sampling takes the small one out of its page into a texture of its own.
    small->setAntiAlias(false);
    ASSERT_FALSE(small->isInAtlas());
    // The name has to be asked for again, because leaving the page gives the picture a different
    // texture.
    const NullRenderer::TextureInfo* moved = renderer->texture(small->name());
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->width, 3);
    EXPECT_FALSE(moved->antiAlias);

    // Copied now because the drain destroys large, after which its name can no longer be read from
    // it.
    const uint32_t largeName = large->name();
    engine::AutoreleasePool::shared().drain();  // both go
    EXPECT_EQ(renderer->texture(largeName), nullptr);
    EXPECT_LE(renderer->textureCount(), before + 1);  // at most the page stays
    EXPECT_EQ(log.count("NullRenderer:"), 0) << log.text();
}

TEST_F(NullRendererTest, UploadsOutsideATextureFail) {
    const uint32_t name = renderer->createBlankTexture(4, 4);
    ASSERT_NE(name, 0u);
    // 2 + 2 = 4 just reaches the edge and is accepted, while the next upload needs column 3 + 2 =
    // 5 and fails.
    EXPECT_TRUE(renderer->uploadSubImage(name, 2, 2, engine::Image(2, 2)));
    EXPECT_FALSE(renderer->uploadSubImage(name, 3, 0, engine::Image(2, 2)));
    EXPECT_FALSE(renderer->uploadSubImage(name + 1000, 0, 0, engine::Image(1, 1)));
    renderer->deleteTexture(name);
    EXPECT_EQ(renderer->texture(name), nullptr);
}

// The same draws on both renderers give the same draw calls and quads, and textures made
// on the null renderer move to the GL one with their pixels.
TEST_F(NullRendererTest, BatchesLikeTheGLES2RendererAndTexturesMoveToIt) {
    engine::Texture2D* own = engine::Texture2D::createWithImage(patternImage(2, 2));
    engine::Texture2D* inAtlas[2] = {engine::Texture2D::createWithImage(patternImage(2, 2)),
                                     engine::Texture2D::createWithImage(patternImage(3, 5))};
    ASSERT_TRUE(own && inAtlas[0] && inAtlas[1]);
    // Nearest sampling moves this picture out of the atlas, so the draws below can mix a separate
    // texture with atlas pictures.
    own->setAntiAlias(false);
    const Rect dst(0, 0, 4, 4), src(0, 0, 2, 2);
    const std::function<void(engine::Renderer&)> draws[] = {
        [&](engine::Renderer& r) {
            // Even steps use the separate texture and odd ones the atlas, so the texture changes
            // at every step and neighbouring quads cannot share a draw call.
            for (int i = 0; i < 6; ++i) r.drawTexture(i % 2 ? inAtlas[0] : own, dst, src, kRed);
        },
        [&](engine::Renderer& r) {
            for (int i = 0; i < 6; ++i) {
                // Both pictures come from the atlas and alternate with plain fills; with the two
                // draws after the loop this makes 14 quads.
                r.drawTexture(inAtlas[i % 2], dst, src, kRed);
                r.fillRect(dst, kGreen);
            }
            r.drawTexture(own, dst, src, kRed);
            r.fillRect(dst, kGreen);  // after a texture of its own: the white texture
        },
        [&](engine::Renderer& r) {
            r.fillRect(dst, kRed);
            r.setScissor(Rect(0, 0, 10, 10));
            r.fillRect(dst, kRed);
            // Setting the same scissor twice, and clearing it twice further down, tests how each
            // renderer batches around state changes that change nothing.
            r.setScissor(Rect(0, 0, 10, 10));
            r.drawTexture(own, dst, src, kRed);
            r.clearScissor();
            r.clearScissor();
            r.fillRect(dst, kRed);
        },
    };
    std::vector<engine::FrameStats> onNull;
    // The null renderer goes first because the textures move to the GL one once that is set up.
    // The statistics are copied after each frame, to be compared by index later.
    for (const auto& draw : draws) {
        renderer->beginFrame(64, 64, engine::Size(64, 64), Color4B::black());
        draw(*renderer);
        renderer->endFrame();
        onNull.push_back(renderer->frameStats());
    }

    engine::Renderer* gl = testing_support::ensureHeadlessGL();
    // A machine without headless GL skips the comparison; the null frames above have run by then.
    if (!gl) GTEST_SKIP() << "no headless GL to compare with";
    // A name other than 0 shows that the texture exists on the new renderer too.
    ASSERT_NE(own->name(), 0u);
    ASSERT_TRUE(inAtlas[1]->isInAtlas());
    for (size_t i = 0; i < std::size(draws); ++i) {
        SCOPED_TRACE(i);
        gl->beginFrame(64, 64, engine::Size(64, 64), Color4B::black());
        draws[i](*gl);
        gl->endFrame();
        EXPECT_EQ(gl->frameStats().drawCalls, onNull[i].drawCalls);
        EXPECT_EQ(gl->frameStats().quads, onNull[i].quads);
    }
    // The target has the size of the picture, so one texel covers one pixel and filtering blends
    // in no neighbours; white leaves the colours as they are.
    gl->beginFrame(3, 5, engine::Size(3, 5), Color4B::black());
    gl->drawTexture(inAtlas[1], Rect(0, 0, 3, 5), Rect(0, 0, 3, 5), Color4B::white());
    gl->endFrame();
    engine::Image pixels;
    ASSERT_TRUE(gl->readPixels(pixels));
    // (2, 4) is the last column and row of the 3 by 5 picture, so a wrong offset or a flipped
    // image would give another pixel.
    EXPECT_EQ(render_test::pixel(pixels, 2, 4), render_test::pixel(patternImage(3, 5), 2, 4));
}

}  // namespace
