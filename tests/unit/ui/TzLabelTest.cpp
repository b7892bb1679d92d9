/*
 * Checks that a label renders its text into a texture, takes its size from it and draws it in the
 * text colour. Changing the text either redraws the texture in place or replaces it, depending on
 * whether the new text fits and whether someone else holds the texture; pointers and pixels tell
 * the two apart. Tests that read back the frame use the GL fixture, and the others need no drawn
 * pixels. The content scale is global, so the test that changes it also puts it back.
 */
#include "ui/Game/src/TzLabel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/unit/ui/UiTestFixture.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

using engine::Color4B;
using engine::Point;
using engine::Size;
using TzEngine::TzLabel;
using TzEngine::TzNode;

namespace {

const char* const kFont = "DejaVu Sans";

class TzLabelTest : public tz_ui_test::UiTest {
protected:
    using UiTest::UiTest;

    // The brightest pixel of the label's rectangle in the last drawn frame: where the glyphs
    // are fully covered it is the text colour.
    Color4B brightestIn(const TzLabel* label) {
        // Reads the last frame, so step() has to run after a change. Position and size are used as
        // pixel coordinates, which holds for a label placed directly on the UI node at a content
        // scale of 1.
        engine::Image image;
        EXPECT_TRUE(renderer->readPixels(image));
        const Point origin = label->getPosition();
        const Size size = label->getContentSize();
        Color4B best(0, 0, 0, 0);
        // Starts below 0 so that the first pixel is taken even if it is black, with a sum of 0. Of
        // equally bright pixels the first one found is kept.
        int bestSum = -1;
        for (int y = int(origin.y); y < int(origin.y + size.height); ++y)
            for (int x = int(origin.x); x < int(origin.x + size.width); ++x) {
                const uint8_t* p = image.pixelAt(x, image.height() - 1 - y);
                const int sum = p[0] + p[1] + p[2];
                if (sum > bestSum) bestSum = sum, best = Color4B(p[0], p[1], p[2], p[3]);
            }
        return best;
    }
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzLabelPixelTest : public TzLabelTest {
protected:
    TzLabelPixelTest() : TzLabelTest(testing_support::Graphics::GL) {}
};

TEST_F(TzLabelTest, FactoryRendersTheTextAndTakesItsSize) {
    // A null text or font gives no label, while an empty text is valid and gives a label without a
    // texture.
    EXPECT_EQ(TzLabel::labelWithStringFont(nullptr, kFont, 20), nullptr);
    EXPECT_EQ(TzLabel::labelWithStringFont("x", nullptr, 20), nullptr);
    EXPECT_EQ(TzLabel::labelWithStringFont("x", kFont, 0), nullptr);  // cannot render

    TzLabel* label = TzLabel::labelWithStringFont("Hello", kFont, 20);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_TRUE(label->isKindOfClass(&TzLabel::classTzLabel));
    EXPECT_STREQ(label->getText(), "Hello");
    EXPECT_EQ(label->getContentSize(), label->getTexture()->contentSizeInPixels());
    EXPECT_GT(label->getContentSize().width, 20);
    EXPECT_GT(label->getContentSize().height, 10);
    EXPECT_EQ(label->getColor(), Color4B(255, 255, 255, 255));
    EXPECT_EQ(label->getDoubleRenderColor(), Color4B(255, 0, 255, 255));
    // A second init is refused and changes nothing.
    EXPECT_FALSE(label->initWithString("again", kFont, 20));
    EXPECT_STREQ(label->getText(), "Hello");

    // The scale factor turns the texture's pixels into points.
    engine::Director::shared().setContentScaleFactor(2);
    TzLabel* hiDpi = TzLabel::labelWithStringFont("Hello", kFont, 20);
    ASSERT_NE(hiDpi, nullptr);
    // Both textures have the same pixels, and at scale 2 two of them make one point, so the width
    // in points is halved.
    EXPECT_EQ(hiDpi->getContentSize().width, label->getContentSize().width / 2);
    engine::Director::shared().setContentScaleFactor(1);
}

TEST_F(TzLabelTest, SetTextRendersOnlyANewText) {
    TzLabel* label = TzLabel::labelWithStringFont("Hi", kFont, 20);
    ASSERT_NE(label, nullptr);
    engine::Texture2D* first = label->getTexture();
    first->retain();  // so that a new texture cannot take its address
    const Size shortSize = label->getContentSize();

    // Neither the same text nor null renders anything; the texture stays the same object.
    label->setText("Hi");
    label->setText(nullptr);
    EXPECT_EQ(label->getTexture(), first);

    label->setText("Hi there");
    EXPECT_NE(label->getTexture(), first);
    EXPECT_STREQ(label->getText(), "Hi there");
    EXPECT_GT(label->getContentSize().width, shortSize.width);
    first->release();

    // Unlike null, an empty string is a real change: it drops the texture and sets the size to
    // zero.
    label->setText("");
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
}

// Reuse needs two things: the label is the sole holder of the texture, and the new text fits in
// its place. "score 98" is shorter than "score 1234", so the texture object and its place in the
// atlas both stay.
TEST_F(TzLabelPixelTest, ANewTextThatFitsIsDrawnInTheOldTexturesSpot) {
    TzLabel* label = TzLabel::labelWithStringFont("score 1234", kFont, 16);
    ASSERT_NE(label, nullptr);
    label->setPosition(10, 10);
    ui()->addChild(label);
    step();  // the frame's pool lets go of what it held
    engine::Texture2D* texture = label->getTexture();
    ASSERT_TRUE(texture->isInAtlas());
    const Point spot = texture->backendUv(Point(0, 0));

    label->setText("score 98");
    EXPECT_EQ(label->getTexture(), texture);
    EXPECT_EQ(texture->backendUv(Point(0, 0)), spot);
    step();
    engine::Image inSpot;
    ASSERT_TRUE(renderer->readPixels(inSpot));

    // The same text in a label of its own draws the same pixels.
    TzLabel* fresh = TzLabel::labelWithStringFont("score 98", kFont, 16);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->getTexture(), texture);
    EXPECT_EQ(fresh->getContentSize(), label->getContentSize());
    const int oldWidth = texture->pixelsWide();  // the texture goes with its label
    label->removeFromParentAndCleanup(true);
    // Put at the same position as the label just removed, so the two whole frames can be compared.
    // Any remains of the longer "score 1234" in the reused spot would show as a difference.
    fresh->setPosition(10, 10);
    ui()->addChild(fresh);
    step();
    engine::Image alone;
    ASSERT_TRUE(renderer->readPixels(alone));
    // std::equal takes its length from the first image alone, at 4 bytes a pixel, so the widths
    // are compared before it reads the second.
    ASSERT_EQ(inSpot.width(), alone.width());
    EXPECT_TRUE(std::equal(inSpot.pixels(), inSpot.pixels() + inSpot.width() * inSpot.height() * 4,
                           alone.pixels()));

    // A texture someone else holds keeps its picture; a text too long moves.
    engine::Texture2D* held = fresh->getTexture();
    // The extra reference makes the label one of two holders. "score 12" would fit, but the label
    // has to take another texture or it would change the picture under the other holder.
    held->retain();
    fresh->setText("score 12");
    EXPECT_NE(fresh->getTexture(), held);
    EXPECT_EQ(held->pixelsWide(), oldWidth);
    held->release();
    step();
    engine::Texture2D* second = fresh->getTexture();
    fresh->setText("score 12 and a good deal more");
    EXPECT_NE(fresh->getTexture(), second);
}

TEST_F(TzLabelPixelTest, DrawsInTheTextColourWhichNeedsATexture) {
    TzLabel* label = TzLabel::labelWithStringFont("", kFont, 24);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    label->setColor(Color4B(255, 0, 0, 255));  // no texture: ignored
    EXPECT_EQ(label->getColor(), Color4B(255, 255, 255, 255));

    label->setPosition(100, 100);
    ui()->addChild(label);
    label->setText("WWW");
    step();
    // White, not red: the colour set while there was no texture was dropped, not saved for later.
    EXPECT_EQ(brightestIn(label), Color4B(255, 255, 255, 255));

    label->setColor(Color4B(0, 200, 0, 255));
    // setColor() overwrites the second colour as well, so a different one has to be set after it.
    EXPECT_EQ(label->getDoubleRenderColor(), Color4B(0, 200, 0, 255));
    step();
    EXPECT_EQ(brightestIn(label), Color4B(0, 200, 0, 255));

    // The second colour is only stored.
    label->setDoubleRenderWithColor(Color4B(255, 0, 255, 255));
    step();
    EXPECT_EQ(brightestIn(label), Color4B(0, 200, 0, 255));
}

}  // namespace
