/*
 * Draws small scenes through the renderer and checks them either by the frame counters or by the
 * pixels read back. A test opens a frame with begin, whose optional Size sets how many world
 * points span the pixels, queues its drawing, then calls endAndRead to finish the frame and get
 * the image. The batching test calls endFrame instead and reads frameStats. World y points up
 * while rows of the image count from the top, so the expected pixels are turned over by hand.
 * Textures come from patternImage, whose distinct colours show which texel landed where.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "engine/render/Texture2D.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/engine/render/RenderFixture.h"

namespace {

using engine::Color4B;
using engine::Point;
using engine::Rect;
using render_test::patternImage;
using render_test::pixel;
using render_test::rgba;

const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
// Also the ground when begin gets no colour, so a black probe means that nothing was drawn there.
const Color4B kBlack{0, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};

class RendererTest : public render_test::RenderFixture {
protected:
    // A failed expectation here does not end the test, so callers assert on the returned pointer
    // before they use it.
    engine::Texture2D* makeTexture(int w, int h) {
        engine::Texture2D* texture = engine::Texture2D::createWithImage(patternImage(w, h));
        EXPECT_NE(texture, nullptr);
        return texture;
    }
};

TEST_F(RendererTest, BatchesQuadsUntilTextureOrScissorChanges) {
    // Nearest sampling keeps textures out of the atlas: each has a GL texture of its own.
    engine::Texture2D* a = makeTexture(2, 2);
    engine::Texture2D* b = makeTexture(2, 2);
    ASSERT_TRUE(a && b);
    a->setAntiAlias(false);
    b->setAntiAlias(false);
    // These keep the default linear sampling and so stay in the atlas. Their sizes differ, so
    // sharing a call cannot depend on equal pictures.
    engine::Texture2D* inAtlas[2] = {makeTexture(2, 2), makeTexture(3, 5)};
    ASSERT_TRUE(inAtlas[0] && inAtlas[1]);
    ASSERT_TRUE(inAtlas[0]->isInAtlas() && inAtlas[1]->isInAtlas());
    ASSERT_FALSE(a->isInAtlas());
    const Rect dst(0, 0, 4, 4), src(0, 0, 2, 2);
    // More quads of one texture than an old fixed-size batch held.
    const size_t kMany = 20000;
    // The limit is asked of the backend, so the expected count follows it. The cast to a reference
    // throws std::bad_cast if the renderer is not the GLES2 one.
    const size_t limit = dynamic_cast<engine::gles2::GLES2Renderer&>(*renderer).batchQuadLimit();

    // Each case is drawn in a frame of its own and compared with that frame's draw calls and
    // quads.
    struct Case {
        const char* name;
        std::function<void(engine::Renderer&)> draw;
        unsigned drawCalls, quads;
    } cases[] = {
        {"one texture",
         [&](engine::Renderer& r) {
             for (int i = 0; i < 10; ++i) r.drawTexture(a, dst, src, kRed);
         },
         1, 10},
        {"alternating textures",
         [&](engine::Renderer& r) {
             // Even turns draw a and odd turns b, so no two neighbours share a texture and 10
             // quads need 10 calls.
             for (int i = 0; i < 10; ++i) r.drawTexture(i % 2 ? b : a, dst, src, kRed);
         },
         10, 10},
        {"pictures of one atlas page and solid colours between them are one call",
         [&](engine::Renderer& r) {
             // 10 pictures and 10 rectangles make 20 quads. One call is possible only if the solid
             // colour is sampled from the same GL texture as the pictures.
             for (int i = 0; i < 10; ++i) {
                 r.drawTexture(inAtlas[i % 2], dst, src, kRed);
                 r.fillRect(dst, kGreen);
             }
         },
         1, 20},
        {"solid shapes share the white texture",
         [&](engine::Renderer& r) {
             r.fillRect(Rect(0, 0, 5, 5), kRed);
             // An outline counts as four quads, so the case adds up to 1 + 4 + 1 + 1 = 7.
             r.drawRect(Rect(1, 1, 20, 20), kGreen, 2);
             r.drawLine(Point(0, 0), Point(30, 9), kGreen, 3);
             // A null texture means a plain colour. All corners are zero, so the quad covers
             // nothing but is still counted. The temporary arrays live until the call returns,
             // which is long enough for the pointers passed here.
             r.drawQuad(nullptr, std::array<Point, 4>{}.data(), std::array<Point, 4>{}.data(),
                        kRed);
         },
         1, 7},
        {"matrix changes do not split a batch",
         [&](engine::Renderer& r) {
             for (int i = 0; i < 5; ++i) {
                 r.pushMatrix();
                 // The angles run 0, 30, 60, 90, 120. Five matrices in one call mean that each
                 // quad keeps the matrix that was current when it was queued.
                 r.multMatrix(engine::AffineTransform::rotationDegrees(float(i * 30)));
                 r.drawTexture(a, dst, src, kRed);
                 r.popMatrix();
             }
         },
         1, 5},
        {"a long run of one texture is one call as far as the indices reach",
         [&](engine::Renderer& r) {
             // The expected count is kMany / limit rounded up: a limit of 16384 gives 19999 /
             // 16384 + 1 = 2 calls, a limit of 20000 gives 1.
             for (size_t i = 0; i < kMany; ++i) r.fillRect(dst, kRed);
         },
         unsigned((kMany - 1) / limit + 1), unsigned(kMany)},
        {"scissor changes split, repeats do not",
         [&](engine::Renderer& r) {
             // The calls are the first rectangle, the two under the same scissor, and the one
             // after clearing: 3 calls for 4 quads. The repeated setScissor and clearScissor must
             // add none.
             r.fillRect(dst, kRed);
             r.setScissor(Rect(0, 0, 10, 10));
             r.fillRect(dst, kRed);
             r.setScissor(Rect(0, 0, 10, 10));
             r.fillRect(dst, kRed);
             r.clearScissor();
             r.clearScissor();
             r.fillRect(dst, kRed);
         },
         3, 4},
        {"an empty frame draws nothing", [&](engine::Renderer&) {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin(64, 64);
        c.draw(*renderer);
        // The last batch is still waiting until the frame ends, so the counters are read after
        // this.
        renderer->endFrame();
        EXPECT_EQ(renderer->frameStats().drawCalls, c.drawCalls);
        EXPECT_EQ(renderer->frameStats().quads, c.quads);
    }
}

TEST_F(RendererTest, WorldPointsMapToPixelsWithYUp) {
    // 40 x 20 points on 80 x 40 pixels: every point is 2 x 2 pixels; point y = 0 is the bottom
    // row of the image read back.
    begin(80, 40, engine::Size(40, 20));
    // Doubled to 20 x 10 pixels at the bottom left: columns 0..19, rows 30..39 from the top.
    renderer->fillRect(Rect(0, 0, 10, 5), kRed);
    renderer->pushMatrix();
    // Moves the next rectangle to the points (30, 15)-(40, 20), the top right corner: columns
    // 60..79, rows 0..9.
    renderer->multMatrix(engine::AffineTransform::translation(30, 15));
    renderer->fillRect(Rect(0, 0, 10, 5), kGreen);
    renderer->popMatrix();
    // One point at x = 15 covers columns 30..31 and rows 38..39. Had the translation stayed, it
    // would land at x = 45, outside the frame.
    renderer->fillRect(Rect(15, 0, 1, 1), kGreen);  // the translation is gone again
    const engine::Image image = endAndRead();
    ASSERT_EQ(image.width(), 80);
    ASSERT_EQ(image.height(), 40);

    // Each large rectangle is probed at two opposite corners and one pixel beyond two of its
    // edges, so an error of a single pixel shows.
    EXPECT_EQ(pixel(image, 0, 39), rgba(kRed));
    EXPECT_EQ(pixel(image, 19, 30), rgba(kRed));
    EXPECT_EQ(pixel(image, 20, 39), rgba(kBlack));
    EXPECT_EQ(pixel(image, 19, 29), rgba(kBlack));
    EXPECT_EQ(pixel(image, 60, 0), rgba(kGreen));
    EXPECT_EQ(pixel(image, 79, 9), rgba(kGreen));
    EXPECT_EQ(pixel(image, 59, 0), rgba(kBlack));
    EXPECT_EQ(pixel(image, 60, 10), rgba(kBlack));
    EXPECT_EQ(pixel(image, 30, 38), rgba(kGreen));
}

TEST_F(RendererTest, ScissorClipsInWorldPoints) {
    // Scissor (5, 10)-(20, 25) points at 2 pixels per point: pixels x 10..39, rows from the
    // bottom 20..49, i.e. rows 30..59 from the top of a 60-pixel-high image.
    begin(100, 80, engine::Size(50, 40));
    // The frame is 80 pixels high, so row r from the bottom is row 79 - r from the top, and 20..49
    // becomes 59..30.
    renderer->setScissor(Rect(5, 10, 15, 15));
    EXPECT_TRUE(renderer->isScissorEnabled());
    // Covers the whole world, so the edges of the red area can come only from the scissor.
    renderer->fillRect(Rect(0, 0, 50, 40), kRed);
    renderer->clearScissor();
    EXPECT_FALSE(renderer->isScissorEnabled());
    renderer->fillRect(Rect(45, 35, 5, 5), kGreen);  // after clearing, drawing is unclipped
    const engine::Image image = endAndRead();

    // Two corners and a point inside, then one pixel beyond each of the four sides, then the far
    // corners of the frame.
    struct Probe {
        int x, y;
        Color4B expected;
    } probes[] = {
        {10, 30, kRed},   {39, 59, kRed},   {25, 45, kRed},  {9, 45, kBlack}, {40, 45, kBlack},
        {25, 29, kBlack}, {25, 60, kBlack}, {0, 79, kBlack}, {99, 0, kGreen},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(pixel(image, p.x, p.y), rgba(p.expected)) << "at " << p.x << ", " << p.y;
}

// A screen filled past the design shows world points left of (and below) the origin: the
// frame's bottom-left corner is the world point (-10, -5), and scissors follow.
TEST_F(RendererTest, TheViewportMayShowTheWorldFromANegativeOrigin) {
    // One pixel per point: world x lands in column x + 10 and the row of pixels above world y is
    // row 14 - y. The green square at the origin therefore takes columns 10..14 and rows 10..14.
    renderer->beginFrame(40, 20, Rect(0, 0, 40, 20), Rect(-10, -5, 40, 20), kBlack);
    renderer->fillRect(Rect(-10, -5, 10, 20), kRed);  // left of the world's origin
    renderer->fillRect(Rect(0, 0, 5, 5), kGreen);
    // World x 25..30 is columns 35..39 over the full height. The blue fill covers the whole frame,
    // so red and green survive only if the scissor is shifted with the origin.
    renderer->setScissor(Rect(25, -5, 5, 20));
    renderer->fillRect(Rect(-10, -5, 40, 20), kBlue);
    renderer->clearScissor();
    const engine::Image image = endAndRead();
    struct Probe {
        int x, y;
        Color4B expected;
    } probes[] = {{0, 0, kRed},     {9, 19, kRed},   {10, 14, kGreen}, {14, 10, kGreen},
                  {15, 14, kBlack}, {10, 9, kBlack}, {35, 0, kBlue},   {39, 19, kBlue},
                  {34, 10, kBlack}, {20, 19, kBlack}};
    for (const Probe& p : probes)
        EXPECT_EQ(pixel(image, p.x, p.y), rgba(p.expected)) << "at " << p.x << ", " << p.y;
}

TEST_F(RendererTest, ScissorDoesNotLeakIntoTheNextFrame) {
    begin(20, 20);
    // Left set on purpose when the frame ends. It admits only the bottom left pixel.
    renderer->setScissor(Rect(0, 0, 1, 1));
    renderer->endFrame();
    begin(20, 20);
    EXPECT_FALSE(renderer->isScissorEnabled());
    // The flag could be reset while GL still clips, so a pixel outside the old scissor is checked
    // as well.
    renderer->fillRect(Rect(0, 0, 20, 20), kRed);
    EXPECT_EQ(pixel(endAndRead(), 10, 10), rgba(kRed));
}

TEST_F(RendererTest, DrawTextureTakesTheSourceRectangleFromTheImageTop) {
    // 4 x 4 pattern; the source rectangle (1, 0, 2, 1) is row 0 (the top), columns 1..2.
    const engine::Image image = patternImage(4, 4);
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
    ASSERT_NE(texture, nullptr);
    // With nearest sampling every output pixel is one unblended texel, so colours can be compared
    // exactly.
    texture->setAntiAlias(false);
    // The columns name the source texel expected at each output pixel. flipX swaps them within the
    // source rectangle. flipY has one row to turn over and must change nothing, where flipping the
    // whole image would fetch row 3.
    struct Case {
        bool flipX, flipY;
        int leftColumn, rightColumn;
    } cases[] = {{false, false, 1, 2}, {true, false, 2, 1}, {false, true, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flipX ? "flipX" : c.flipY ? "flipY" : "plain");
        begin(2, 1);
        renderer->drawTexture(texture, Rect(0, 0, 2, 1), Rect(1, 0, 2, 1), Color4B::white(),
                              c.flipX, c.flipY);
        const engine::Image out = endAndRead();
        EXPECT_EQ(pixel(out, 0, 0), pixel(image, c.leftColumn, 0));
        EXPECT_EQ(pixel(out, 1, 0), pixel(image, c.rightColumn, 0));
    }
    // A vertical flip over two rows puts the top source row at the bottom.
    begin(1, 2);
    renderer->drawTexture(texture, Rect(0, 0, 1, 2), Rect(0, 0, 1, 2), Color4B::white(), false,
                          true);
    const engine::Image flipped = endAndRead();
    EXPECT_EQ(pixel(flipped, 0, 0), pixel(image, 0, 1));
    EXPECT_EQ(pixel(flipped, 0, 1), pixel(image, 0, 0));
}

TEST_F(RendererTest, TintsAndTranslucentTexelsBlendOverWhatIsThere) {
    engine::Image whiteImage(1, 1);
    // A white texel leaves the tint itself as the result.
    std::fill(whiteImage.pixels(), whiteImage.pixels() + 4, 255);
    engine::Texture2D* white = engine::Texture2D::createWithImage(whiteImage);
    ASSERT_NE(white, nullptr);
    // A translucent texel: the texture holds it premultiplied, the picture must not show it.
    engine::Image translucentImage(1, 1);
    const uint8_t redHalf[4] = {255, 0, 0, 128};
    std::copy(redHalf, redHalf + 4, translucentImage.pixels());
    engine::Texture2D* translucent = engine::Texture2D::createWithImage(translucentImage);
    ASSERT_NE(translucent, nullptr);
    begin(3, 1, {0, 0, 200, 255});
    renderer->drawTexture(white, Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), {255, 128, 0, 255});
    // White at alpha 128 over blue 200: red becomes 128, and blue 128 + 200 * 127 / 255, about
    // 228.
    renderer->fillRect(Rect(1, 0, 1, 1), {255, 255, 255, 128});
    renderer->drawTexture(translucent, Rect(2, 0, 1, 1), Rect(0, 0, 1, 1), Color4B::white());
    const engine::Image out = endAndRead();
    const uint8_t* tinted = out.pixelAt(0, 0);
    EXPECT_EQ(tinted[0], 255);
    EXPECT_NEAR(tinted[1], 128, 1);
    EXPECT_EQ(tinted[2], 0);
    const uint8_t* blended = out.pixelAt(1, 0);
    EXPECT_NEAR(blended[0], 128, 2);
    EXPECT_NEAR(blended[2], 228, 2);
    EXPECT_EQ(blended[3], 255);  // an opaque framebuffer stays opaque under translucent drawing
    const uint8_t* overBlue = out.pixelAt(2, 0);
    // Red 255 at alpha 128 gives 128, and the blue ground keeps 200 * 127 / 255, about 100.
    // Multiplying by alpha twice would leave red near 64.
    EXPECT_NEAR(overBlue[0], 128, 2);
    EXPECT_EQ(overBlue[1], 0);
    EXPECT_NEAR(overBlue[2], 100, 2);
    EXPECT_EQ(overBlue[3], 255);
}

TEST_F(RendererTest, ShapesMatchTheReferenceImage) {
    engine::Texture2D* texture = makeTexture(4, 4);
    ASSERT_NE(texture, nullptr);
    texture->setAntiAlias(false);

    begin(240, 160, {24, 28, 40, 255});
    renderer->fillRect(Rect(10, 10, 60, 40), {200, 60, 50, 255});
    renderer->fillRect(Rect(40, 30, 60, 40), {60, 120, 220, 160});  // translucent overlap
    renderer->drawRect(Rect(120, 10, 100, 60), {250, 220, 90, 255}, 3);
    renderer->drawLine(Point(10, 150), Point(110, 90), {255, 255, 255, 255}, 1);
    renderer->drawLine(Point(10, 130), Point(110, 130), {120, 230, 120, 255}, 6);
    renderer->drawTexture(texture, Rect(130, 85, 64, 64), Rect(0, 0, 4, 4), {255, 255, 255, 255});
    renderer->drawTexture(texture, Rect(200, 85, 32, 32), Rect(0, 0, 4, 4), {255, 140, 140, 255});
    renderer->pushMatrix();
    renderer->multMatrix(engine::AffineTransform::translation(80, 100));
    renderer->multMatrix(engine::AffineTransform::rotationDegrees(30));
    // Centred on its local origin, so the rotation turns the square about its own middle.
    renderer->fillRect(Rect(-8, -8, 16, 16), {240, 150, 40, 255});
    renderer->popMatrix();
    renderer->setScissor(Rect(160, 20, 40, 30));
    // The lines run past the scissor on the left and right, so their cut ends are part of the
    // picture. The last three pass wholly above it and must leave no trace.
    for (int i = 0; i < 8; ++i)
        renderer->drawLine(Point(140, float(10 + i * 8)), Point(220, float(40 + i * 8)),
                           {90, 230, 230, 255}, 2);
    renderer->clearScissor();
    const engine::Image image = endAndRead();

    // Filled by the comparison and printed only if the expectation fails.
    std::string report;
    EXPECT_TRUE(testing_support::compareImages(
        image, testing_support::sourcePath("tests/golden/render_shapes.png"), 8, 0.002, &report))
        << report;
}

}  // namespace
