/*
 * Checks where tiles, primitives and textures drawn at a point land, and in which colours, by
 * reading back single pixels. A test calls begin with the target size and perhaps a content scale,
 * issues its draws, then calls endAndRead and compares samples as text through rgba. pixelUp
 * counts rows from the bottom, so a larger y is higher up. The textured draws share a texture with
 * four different corners, so a flip, a tint or a wrong source rectangle shows in the sampled
 * colours.
 */
#include "core/TzTile.h"

#include <gtest/gtest.h>

#include "core/TzDraw.h"
#include "engine/render/Texture2D.h"
#include "tests/unit/core/TzDrawTestFixture.h"

namespace {

using engine::Color4B;
using tz_draw_test::pixelUp;
using tz_draw_test::rgba;

// Each channel is 0 or 255, so a tint made of 0 and 255 either keeps a channel or removes it, and
// the expected colours need no rounding.
const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255}, kBlack{0, 0, 0, 255};

// 2 x 2: red green on the top row, blue yellow below; nearest sampling so each texel
// covers a clean quarter of whatever it is stretched to.
engine::Texture2D* quadrantTexture() {
    engine::Image image(2, 2);
    // Row 0 of the image is the top one, while pixelUp counts from the bottom, so this texel is
    // later sampled at the larger y.
    tz_draw_test::setPixel(image, 0, 0, kRed);
    tz_draw_test::setPixel(image, 1, 0, kGreen);
    tz_draw_test::setPixel(image, 0, 1, kBlue);
    tz_draw_test::setPixel(image, 1, 1, kYellow);
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
    if (texture) texture->setAntiAlias(false);
    return texture;
}

class TzTileTest : public tz_draw_test::DrawingTest {};

TEST_F(TzTileTest, TransformFlipsInsideTheFrameAtAnyContentScale) {
    // The colours are listed as seen on screen. With both flags set, red goes from the top left to
    // the bottom right, a half turn: yellow blue over green red.
    struct Case {
        int transform;
        float scale;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {TzEngine::kTzTileNormal, 1, kRed, kGreen, kBlue, kYellow},
        {TzEngine::kTzTileFlipVertical, 1, kBlue, kYellow, kRed, kGreen},
        {TzEngine::kTzTileFlipHorizontal, 1, kGreen, kRed, kYellow, kBlue},
        {TzEngine::kTzTileFlipVertical | TzEngine::kTzTileFlipHorizontal, 1, kYellow, kBlue, kGreen,
         kRed},
        // Geometry is in pixels, so a scale of 2 lands on the same pixels.
        {TzEngine::kTzTileNormal, 2, kRed, kGreen, kBlue, kYellow},
        {TzEngine::kTzTileFlipHorizontal, 2, kGreen, kRed, kYellow, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("transform " + std::to_string(c.transform) + " scale " +
                     std::to_string(c.scale));
        TzEngine::TzTile tile(quadrantTexture());
        tile.setPosition(engine::Point(10, 10));
        tile.setSize(engine::Size(20, 20));
        tile.setTransform(c.transform);
        EXPECT_EQ(tile.getTransform(), c.transform);
        begin(40, 40, c.scale);
        tile.draw();
        const engine::Image image = endAndRead();
        // The frame spans pixels 10 to 29 and its halves meet at 20, so 12 and 27 sit well inside
        // opposite quarters.
        EXPECT_EQ(rgba(pixelUp(image, 12, 27)), rgba(c.topLeft));
        EXPECT_EQ(rgba(pixelUp(image, 27, 27)), rgba(c.topRight));
        EXPECT_EQ(rgba(pixelUp(image, 12, 12)), rgba(c.bottomLeft));
        EXPECT_EQ(rgba(pixelUp(image, 27, 12)), rgba(c.bottomRight));
        // Nothing outside the frame rectangle (10, 10, 20, 20).
        EXPECT_EQ(rgba(pixelUp(image, 9, 20)), rgba(kBlack));
        EXPECT_EQ(rgba(pixelUp(image, 30, 20)), rgba(kBlack));
        EXPECT_EQ(rgba(pixelUp(image, 20, 30)), rgba(kBlack));
    }
}

TEST_F(TzTileTest, TextureRectangleSizeAndTint) {
    TzEngine::TzTile tile;
    engine::Texture2D* texture = quadrantTexture();
    ASSERT_NE(texture, nullptr);
    tile.setTexture(texture);
    EXPECT_EQ(tile.getTexture(), texture);
    // Without a rectangle or size: the whole texture at its pixel size.
    EXPECT_EQ(tile.getFrameRect(), engine::Rect(0, 0, 2, 2));

    tile.setTextureRect(engine::Rect(1, 0, 1, 2));  // the right column: green over yellow
    EXPECT_EQ(tile.getFrameRect(), engine::Rect(0, 0, 1, 2));
    tile.setPosition(engine::Point(4, 6));
    // A set size replaces the rectangle's own 1 x 2, so each texel of the column is stretched to
    // 10 x 10 pixels: yellow over rows 6 to 15, green over rows 16 to 25.
    tile.setSize(engine::Size(10, 20));
    EXPECT_EQ(tile.getFrameRect(), engine::Rect(4, 6, 10, 20));
    tile.setColor(Color4B(255, 0, 255, 255));  // takes green out

    begin(40, 40);
    tile.draw();
    const engine::Image image = endAndRead();
    EXPECT_EQ(rgba(pixelUp(image, 8, 22)), rgba(kBlack));  // green x (1, 0, 1)
    EXPECT_EQ(rgba(pixelUp(image, 8, 10)), rgba(kRed));    // yellow x (1, 0, 1)
    // The frame ends at 4 + 10 = 14, so column 15 stays background.
    EXPECT_EQ(rgba(pixelUp(image, 15, 10)), rgba(kBlack));
}

TEST_F(TzTileTest, KeepsItsTextureAlive) {
    engine::Texture2D* texture = quadrantTexture();
    ASSERT_NE(texture, nullptr);
    // Later counts are compared with this starting value, so the test does not depend on how many
    // references createWithImage leaves.
    const unsigned before = texture->retainCount();
    {
        TzEngine::TzTile tile(texture);
        EXPECT_EQ(texture->retainCount(), before + 1);
        tile.setTexture(nullptr);
        EXPECT_EQ(texture->retainCount(), before);
        // Set again so that the tile still holds a reference when the scope ends and has to give
        // it back; the draw in between must not leave one behind either.
        tile.setTexture(texture);
        begin(8, 8);
        tile.draw();
        endAndRead();
    }
    EXPECT_EQ(texture->retainCount(), before);
    // A tile without a texture draws nothing and does not fail.
    TzEngine::TzTile empty;
    begin(8, 8);
    empty.draw();
    EXPECT_EQ(rgba(pixelUp(endAndRead(), 0, 0)), rgba(kBlack));
}

class TzDrawTest : public tz_draw_test::DrawingTest {};

TEST_F(TzDrawTest, PrimitivesDrawInTheCurrentNodeSpace) {
    begin(60, 40);
    renderer->pushMatrix();
    // Everything up to popMatrix shifts by (10, 5): the red square covers 10 to 19 by 5 to 14, the
    // outline starts at (30, 5), and the line runs along y = 25 from x = 10 to 40.
    renderer->multMatrix(engine::AffineTransform::translation(10, 5));
    TzEngine::TzDraw::drawRecttangle(engine::Rect(0, 0, 10, 10), kRed);
    TzEngine::TzDraw::drawPolygon(engine::Rect(20, 0, 10, 10), kGreen, 2);
    TzEngine::TzDraw::drawLine(engine::Point(0, 20), engine::Point(30, 20), kBlue, 2);
    renderer->popMatrix();
    const engine::Image image = endAndRead();
    EXPECT_EQ(rgba(pixelUp(image, 15, 10)), rgba(kRed));
    EXPECT_EQ(rgba(pixelUp(image, 9, 10)), rgba(kBlack));
    EXPECT_EQ(rgba(pixelUp(image, 30, 10)), rgba(kGreen));  // left border, inside the rect
    EXPECT_EQ(rgba(pixelUp(image, 35, 10)), rgba(kBlack));  // the outline is hollow
    EXPECT_EQ(rgba(pixelUp(image, 25, 25)), rgba(kBlue));
    EXPECT_EQ(rgba(pixelUp(image, 25, 28)), rgba(kBlack));
}

TEST_F(TzDrawTest, TextureAtPointUsesPointsTintAndFlags) {
    engine::Texture2D* texture = quadrantTexture();
    ASSERT_NE(texture, nullptr);
    // Scale 2, art of 2 pixels a point: the 2-pixel texture is 1 point wide and lands on
    // 2 x 2 pixels at (10, 10).
    texture->setScale(2);
    begin(40, 40, 2);
    TzEngine::TzDraw::drawTextureAtPoint(texture, engine::Point(5, 5), Color4B::white());
    TzEngine::TzDraw::drawTextureAtPoint(texture, engine::Point(10, 5), Color4B::white(),
                                         TzEngine::kTzDrawTextureFlipHorizontal);
    TzEngine::TzDraw::drawTextureAtPoint(texture, engine::Point(15, 5), Color4B(255, 0, 255, 255),
                                         TzEngine::kTzDrawTextureFlipVertical);
    TzEngine::TzDraw::drawTextureAtPoint(nullptr, engine::Point(0, 0), Color4B::white());
    const engine::Image image = endAndRead();
    EXPECT_EQ(rgba(pixelUp(image, 10, 11)), rgba(kRed));
    EXPECT_EQ(rgba(pixelUp(image, 11, 10)), rgba(kYellow));
    // The texture covers columns 10 and 11, so a black column 12 shows that it was not drawn at
    // twice the size.
    EXPECT_EQ(rgba(pixelUp(image, 12, 10)), rgba(kBlack));
    // Point (10, 5) is pixel (20, 10) at scale 2. Mirrored, the rows read green red over yellow
    // blue.
    EXPECT_EQ(rgba(pixelUp(image, 20, 11)), rgba(kGreen));
    EXPECT_EQ(rgba(pixelUp(image, 21, 10)), rgba(kBlue));
    // Flipped vertically the top row is blue yellow; the tint turns yellow red.
    EXPECT_EQ(rgba(pixelUp(image, 30, 11)), rgba(kBlue));
    EXPECT_EQ(rgba(pixelUp(image, 31, 11)), rgba(kRed));
}

}  // namespace
