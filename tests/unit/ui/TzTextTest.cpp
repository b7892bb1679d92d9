/*
 * Tests the rich text control, its markup subclass and the inline pictures and buttons it holds.
 * Added content moves a pixel cursor that starts at (0, 0) and goes down into negative y. Each
 * text run becomes one atlas of glyph quads, pictures and buttons become child nodes, and both are
 * recorded in a list of lines so that the top line can be removed with its content. Further tests
 * feed typed text, taps and frame times through the shared queue, dispatcher and director. Those
 * are global, so the fixture resets the state that a test may leave behind.
 */
#include "ui/Game/src/TzText.h"

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/Game/src/TextEx.h"
#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzImage.h"
#include "ui/Game/src/TzInputFlags.h"
#include "ui/Game/src/TzTextAtlas.h"
#include "tests/unit/ui/UiTestFixture.h"
#include "core/TzPath.h"
#include "core/TzTexture2D.h"
#include "engine/base/Array.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestPaths.h"

using engine::Color4B;
using engine::Point;
using engine::Rect;
using engine::Size;
using TzEngine::stStringTextureNode;
using TzEngine::TextEx;
using TzEngine::TzButton;
using TzEngine::TzText;
using TzEngine::TzTextAtlas;

namespace {

const char* const kFont = "DejaVu Sans";
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kWhite(255, 255, 255, 255);

// Gives each test a fresh data folder holding a single picture. Expected text sizes are measured
// with the helpers below instead of being written as numbers, since they depend on the font
// rendering of the machine.
class TzTextTest : public tz_ui_test::UiTest {
protected:
    using UiTest::UiTest;

    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        // A 12 x 30 picture, the inline image of the layout tests.
        root = testing_support::scratchDir("tztext");
        engine::Image tall(12, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 12; ++x) {
                // Opaque blue, a colour that none of the text runs use.
                uint8_t* p = tall.pixelAt(x, y);
                p[0] = 0, p[1] = 0, p[2] = 255, p[3] = 255;
            }
        ASSERT_TRUE(tall.savePng(root + "/tall.png"));
        TzEngine::TzPath::setUncompressPath(nullptr);
        TzEngine::TzPath::setDataPath(root.c_str());
    }
    void TearDown() override {
        // The scale lives in the shared director, so a test that sets it to 2 would otherwise
        // change the pixel sums of the next one.
        engine::Director::shared().setContentScaleFactor(1);
        UiTest::TearDown();
        // Draining first lets go of the autoreleased controls and their textures before the cache
        // is emptied. The path singleton goes last, so the next test does not inherit this data
        // folder.
        engine::AutoreleasePool::shared().drain();
        engine::TextureCache::shared().removeAllTextures();
        TzEngine::TzPath::purgeSingleton();
    }

    // Renders the text in a texture of its own and returns one node per glyph with its place and
    // size in that texture. The control cuts its quads from nodes of the same kind, so both sides
    // of a comparison come from the same renderer.
    static std::vector<stStringTextureNode> glyphsOf(const char* text, float size = 20) {
        TzEngine::TzTexture2D* texture = TzEngine::TzTexture2D::create();
        EXPECT_TRUE(texture->initWithString(text, kFont, size));
        return texture->getStringTextureNodes();
    }
    static float widthOf(const char* text, float size = 20) {
        float sum = 0;
        for (const stStringTextureNode& g : glyphsOf(text, size)) sum += g.width;
        return sum;
    }
    // The child list exists only once a child was added.
    static unsigned childCount(const TzText* text) {
        return text->getChildren() ? text->getChildren()->count() : 0;
    }
    // The index must be below the count of atlases; callers assert or know the count first.
    static TzTextAtlas* atlasAt(const TzText* text, unsigned i) {
        return static_cast<TzTextAtlas*>(text->getAtlases()->objectAtIndex(i));
    }

    std::string root;
};

using TzTextPixelTest = testing_support::OnGL<TzTextTest>;

TEST_F(TzTextTest, FactoriesSetWidthFontAndBackground) {
    TzText* plain = TzText::text();
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->isKindOfClass(&TzText::classTzText));
    EXPECT_EQ(plain->getWidth(), 800u);
    EXPECT_EQ(plain->getBackgroundColor(), Color4B(255, 0, 255, 255));
    EXPECT_STREQ(plain->getFontName().getData(), "MarkerFelt-Wide");
    EXPECT_EQ(plain->getFontSize(), 13);
    // Before any text is added the content height is just the font size, here 13.
    EXPECT_EQ(plain->getContentSize(), Size(800, 13));
    EXPECT_FALSE(plain->initWithWidthFont(100, kFont, 20)) << "a second init fails";
    EXPECT_EQ(plain->getWidth(), 800u);

    TzText* narrow = TzText::textWithWidth(120);
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(narrow->getBackgroundColor().a, 0);
    EXPECT_EQ(narrow->getContentSize(), Size(120, 13));

    TzText* text = TzText::textWithWidthFont(200, kFont, 20);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getContentSize(), Size(200, 20));
    EXPECT_EQ(text->getTextTypeList().size(), 1u);
    EXPECT_EQ(text->getTextHeight(), 0u);
    EXPECT_EQ(text->getMaxCharCount(), 10000u);
    EXPECT_EQ(text->getKeyboardType(), 0);
    EXPECT_EQ(text->getReturnKeyType(), 0);
}

TEST_F(TzTextTest, OneQuadPerGlyphCutFromTheRenderedTexture) {
    TzText* text = TzText::textWithWidthFont(400, kFont, 20);
    text->addNormalText("Ab", kRed);
    ASSERT_EQ(text->getAtlases()->count(), 1u);
    TzTextAtlas* atlas = atlasAt(text, 0);
    const std::vector<stStringTextureNode>& glyphs = atlas->getGlyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    ASSERT_EQ(atlas->quadCount(), 2u);
    const Size tex = atlas->atlasSize();
    EXPECT_EQ(tex, atlas->getTexture()->contentSizeInPixels());

    // The second glyph shows the layout rule: it starts where the first one ends. Positions have y
    // going up from the top of the line, so the lower edge is at minus the glyph height, while
    // texture coordinates grow downwards and are divided by the texture size.
    const TzEngine::TzTextQuad& q = atlas->quadAt(1);
    const stStringTextureNode& g = glyphs[1];
    EXPECT_FLOAT_EQ(q.tl.x, glyphs[0].width);
    EXPECT_FLOAT_EQ(q.tl.y, 0);
    EXPECT_FLOAT_EQ(q.br.x, glyphs[0].width + g.width);
    EXPECT_FLOAT_EQ(q.br.y, -g.height);
    EXPECT_FLOAT_EQ(q.tl.u, g.x / tex.width);
    EXPECT_FLOAT_EQ(q.tr.u, (g.x + g.width) / tex.width);
    EXPECT_FLOAT_EQ(q.tl.v, g.y / tex.height);
    EXPECT_FLOAT_EQ(q.bl.v, (g.y + g.height) / tex.height);
    EXPECT_EQ(q.bl.colour, kRed);
    EXPECT_EQ(q.tr.colour, kRed);
    EXPECT_FLOAT_EQ(text->getCursor().x, glyphs[0].width + g.width);
    // The glyph height is cut to a whole number and 2 pixels are added, so a glyph 24 high makes a
    // line of 26.
    EXPECT_EQ(text->getLineHeight(), unsigned(int(g.height) + 2));

    // Nothing to render: the control is unchanged.
    text->addNormalText(nullptr, kRed);
    text->addNormalText("", kRed);
    EXPECT_EQ(text->getAtlases()->count(), 1u);
    // The line records hold one node for the whole run, not one for each glyph.
    EXPECT_EQ(text->getTextTypeList().front().nodes.size(), 1u);
}

TEST_F(TzTextTest, ARunFillingTheWidthExactlyStaysOnOneLine) {
    const float w = widthOf("abcd");
    // The control's width is an unsigned number. If the sum had a fraction, the cast below would
    // cut it off and the case that must fit would wrap.
    ASSERT_EQ(w, float(int(w))) << "glyph advances are whole pixels";
    const float lastWidth = glyphsOf("abcd").back().width;

    struct Case {
        unsigned width;
        bool wraps;
    } cases[] = {{unsigned(w), false}, {unsigned(w) - 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        TzText* text = TzText::textWithWidthFont(c.width, kFont, 20);
        text->addNormalText("abcd", kWhite);
        const unsigned lineHeight = text->getLineHeight();
        // One pixel less and only the "d" moves down: the cursor then stands one line height lower
        // and just past that single glyph.
        EXPECT_EQ(text->getCursor().y, c.wraps ? -float(lineHeight) : 0);
        EXPECT_FLOAT_EQ(text->getCursor().x, c.wraps ? lastWidth : w);
        EXPECT_EQ(text->getTextTypeList().size(), 1u) << "wrapping makes no new line record";
        // A line record gets its height when the cursor leaves the line, so it is still 0 while
        // the text stays on the first one.
        EXPECT_EQ(text->getTextTypeList().front().height, c.wraps ? int(lineHeight) : 0);
    }
}

TEST_F(TzTextTest, AdjustmentFocusWrapsOnlyPastTheWidth) {
    TzText* text = TzText::textWithWidthFont(50, kFont, 20);
    // The test is strictly "greater than": 0 + 50 still fits in 50, and 51 does not.
    EXPECT_FALSE(text->adjustmentFocusWithWidth(50));
    EXPECT_TRUE(text->adjustmentFocusWithWidth(51)) << "wider than the control: down even at x 0";
    // Going down subtracts the line height, which is 0 until something has been added, so the
    // cursor does not move.
    EXPECT_EQ(text->getCursor(), Point(0, 0)) << "no line height yet";

    engine::Director::shared().setContentScaleFactor(2);
    // At scale 2 the 50 points are 100 pixels, and the item's width is compared in pixels.
    EXPECT_FALSE(text->adjustmentFocusWithWidth(100)) << "the width is in points";
    EXPECT_TRUE(text->adjustmentFocusWithWidth(101));
}

TEST_F(TzTextTest, TheTallestItemSetsEveryLaterLineUntilClear) {
    TzText* text = TzText::textWithWidthFont(300, kFont, 12);
    text->addNormalImage("tall.png");
    ASSERT_EQ(childCount(text), 1u);
    auto* image = static_cast<TzEngine::TzImage*>(text->getChildren()->objectAtIndex(0));
    EXPECT_EQ(image->getAnchorPoint(), Point(0, 1));
    EXPECT_EQ(image->getPosition(), Point(0, 0));
    EXPECT_EQ(image->getContentSize(), Size(12, 30));
    // A picture counts as its height plus 2, so 30 gives 32. The line height only grows until the
    // control is cleared, which is why the small text below cannot lower it.
    EXPECT_EQ(text->getLineHeight(), 32u);

    text->addNormalText("a\nb\nc", kWhite);
    EXPECT_EQ(text->getCursor().y, -64) << "small glyphs, yet each break goes down 32";
    EXPECT_EQ(text->getTextTypeList().size(), 3u);
    // The two breaks put the cursor at -64, and the line it stands on adds another 32.
    EXPECT_EQ(text->getTextHeight(), 64u + 32u);

    text->clear();
    EXPECT_EQ(text->getLineHeight(), 0u);
    EXPECT_EQ(text->getCursor(), Point(0, 0));
    EXPECT_EQ(text->getTextTypeList().size(), 1u);
    EXPECT_EQ(text->getAtlases()->count(), 0u);
    EXPECT_EQ(childCount(text), 0u);
    // With the picture's 32 forgotten, the one break goes down by the height of the small font
    // alone.
    text->addNormalText("a\nb", kWhite);
    EXPECT_LT(text->getCursor().y, 0);
    EXPECT_GT(text->getCursor().y, -32);

    // Missing pictures add nothing.
    text->addNormalImage("none.png");
    text->addNormalImage("none.png", Rect(0, 0, 4, 4));
    text->addNormalImage(nullptr);
    EXPECT_EQ(childCount(text), 0u);
}

TEST_F(TzTextTest, AnImageRectangleIsPlacedAtThePixelCursor) {
    engine::Director::shared().setContentScaleFactor(2);
    TzText* text = TzText::textWithWidthFont(300, kFont, 12);
    text->addNormalText("ab", kWhite);
    // The cursor counts pixels while child positions are in points, so the expected place is the
    // cursor divided by the scale of 2.
    const float x = text->getCursor().x;
    text->addNormalImage("tall.png", Rect(0, 0, 12, 10));
    auto* image = static_cast<TzEngine::TzImage*>(text->getChildren()->objectAtIndex(0));
    EXPECT_EQ(image->getPosition(), Point(x / 2, 0));
    // The 12 point wide rectangle moves the cursor by 12 * 2 = 24 pixels.
    EXPECT_FLOAT_EQ(text->getCursor().x, x + 24) << "the rectangle's width times the scale";
}

TEST_F(TzTextTest, ABreakInsideARunRegistersTheBatchOnTheLastLine) {
    TzText* text = TzText::textWithWidthFont(300, kFont, 20);
    text->addNormalText("one\ntwo", kWhite);
    const auto& lines = text->getTextTypeList();
    ASSERT_EQ(lines.size(), 2u);
    // The batch is recorded after the whole run has been laid out, when the second line is already
    // the current one. So the first record stays empty although "one" is drawn there.
    EXPECT_TRUE(lines.front().nodes.empty());
    EXPECT_EQ(lines.back().nodes.size(), 1u);
    const int first = lines.front().height;
    EXPECT_EQ(first, int(text->getLineHeight()));

    text->setPosition(Point(10, 100));
    text->removeTopLine();
    EXPECT_EQ(text->getAtlases()->count(), 1u) << "the batch stays with the second line";
    EXPECT_EQ(text->getRemovedHeight(), first);
    // Moving the control up by the removed height puts the second line where the first one was:
    // its top was at 100 - first and is now at 100.
    EXPECT_EQ(text->getPosition(), Point(10, 100 + float(first)));
    EXPECT_EQ(text->getTextTypeList().size(), 1u);

    // Removing the last line takes its batch away but still leaves one record in the list, so code
    // that reads the front or back of the list has an entry.
    text->removeTopLine();
    EXPECT_EQ(text->getAtlases()->count(), 0u);
    EXPECT_EQ(text->getTextTypeList().size(), 1u) << "never empty";
    text->removeTopLine();
    EXPECT_EQ(text->getTextTypeList().size(), 1u);
}

TEST_F(TzTextTest, RemovingTheTopLineDropsItsInlineChildren) {
    TzText* text = TzText::textWithWidthFont(300, kFont, 12);
    text->addNormalImage("tall.png");
    // The last argument is the length of the script content in bytes.
    text->addTextButton("go", kGreen, "ab", 2);
    text->addNormalText("\nnext", kWhite);
    text->addNormalImage("tall.png");
    EXPECT_EQ(childCount(text), 3u);
    text->removeTopLine();
    // The first picture and the button belong to the top line and go with it. The picture added
    // after the break stays.
    EXPECT_EQ(childCount(text), 1u);
    EXPECT_EQ(text->getRemovedHeight(), 32);
    // In numbers: 32 - 32 + 32 = 32.
    EXPECT_EQ(text->getTextHeight(), 32u) << "|cursor y| - removed + line height";
}

TEST_F(TzTextTest, TextHeightIsInPoints) {
    const stStringTextureNode g = glyphsOf("x").front();
    const unsigned pixels = unsigned(int(g.height) + 2);
    TzText* text = TzText::textWithWidthFont(300, kFont, 20);
    text->addNormalText("x", kWhite);
    EXPECT_EQ(text->getTextHeight(), pixels);
    engine::Director::shared().setContentScaleFactor(2);
    // The layout was done at scale 1 and is not redone. The height is divided by the scale when it
    // is asked for, and an odd pixel count loses its half, so 25 would give 12.
    EXPECT_EQ(text->getTextHeight(), pixels / 2);
}

TEST_F(TzTextTest, InlineButtonsCarryTheirContent) {
    TzText* text = TzText::textWithWidthFont(300, kFont, 20);
    // A null or empty title and a missing picture make no button, so there is no empty child that
    // could take up a place in the line.
    text->addTextButton(nullptr, kGreen, "x", 1);
    text->addTextButton("", kGreen, "x", 1);
    text->addImageButton("none.png", "x", 1);
    text->addImageButton("none.png", Rect(0, 0, 2, 2), "x", 1);
    EXPECT_EQ(childCount(text), 0u);

    const int id = 7;
    // The content is raw bytes with a length, not a C string. The int 7 contains zero bytes, and
    // all four bytes must come back.
    text->addTextButton("Shop", kGreen, &id, sizeof id);
    text->addImageButton("tall.png", &id, sizeof id);
    ASSERT_EQ(childCount(text), 2u);
    auto* title = static_cast<TzButton*>(text->getChildren()->objectAtIndex(0));
    auto* picture = static_cast<TzButton*>(text->getChildren()->objectAtIndex(1));
    for (TzButton* button : {title, picture}) {
        void* data = nullptr;
        unsigned size = 0;
        button->getScriptContent(&data, size);
        ASSERT_EQ(size, 4u);
        int stored = 0;
        // Copied instead of read through a cast pointer, because the stored bytes need not be
        // aligned for an int.
        std::memcpy(&stored, data, 4);
        EXPECT_EQ(stored, 7);
        EXPECT_EQ(button->getAnchorPoint(), Point(0, 1));
    }
    EXPECT_GT(title->getContentSize().width, 20);
    EXPECT_EQ(picture->getContentSize(), Size(12, 30));
    // The scale is 1 here, so the cursor after the title can be compared with a position in points
    // directly.
    EXPECT_EQ(picture->getPosition().x, title->getContentSize().width);
    EXPECT_EQ(text->getLineHeight(), 30u) << "image buttons add no 2 pixels";

    // A click reaches the control, which has no box to tell: nothing happens.
    text->onButtonClicked(title);
    text->onButtonClicked(nullptr);
}

TEST_F(TzTextTest, TypingWithoutABoxAppendsWhiteRunsWithinTheLimit) {
    TzText* text = TzText::textWithWidthFont(300, kFont, 20);
    ui()->addChild(text);
    text->setMaxCharCount(5);
    // The length wins over the terminator: only "abc" is taken from the six characters.
    text->insertText("abcXYZ", 3);
    EXPECT_EQ(text->getCharCount(), 3u);
    ASSERT_EQ(text->getAtlases()->count(), 1u);
    EXPECT_EQ(atlasAt(text, 0)->getGlyphs().size(), 3u);
    EXPECT_EQ(atlasAt(text, 0)->quadAt(0).tl.colour, kWhite);
    // 3 + 3 would be 6, over the limit of 5. The text is refused as a whole and not cut to the two
    // characters that would fit.
    text->insertText("def", 3);
    EXPECT_EQ(text->getCharCount(), 3u) << "past the limit: dropped whole";
    text->insertText("d", 7);  // a length past the text reads no further than its end
    EXPECT_EQ(text->getCharCount(), 4u);
    // A flag shared by the input controls: while it is false attachWithIME fails, so it must be
    // true again when the test ends.
    TzEngine::s_can_detach_input = false;
    text->insertText("e", 1);
    EXPECT_EQ(text->getCharCount(), 5u);
    EXPECT_TRUE(TzEngine::s_can_detach_input) << "typing unlocks input switching";
    text->deleteBackward();  // no box: nothing to rebuild
    // One batch for each accepted insertion: "abc", "d" and "e". The refused "def" made none, and
    // the delete took none away.
    EXPECT_EQ(text->getAtlases()->count(), 3u);
    EXPECT_STREQ(text->getContentText(), "");
    text->clear();
    EXPECT_EQ(text->getCharCount(), 0u);
}

TEST_F(TzTextTest, AttachRequestsTheKeyboardAndTheCaretBlinks) {
    TzText* text = TzText::textWithWidthFont(300, kFont, 20);
    ui()->addChild(text);
    text->setKeyboardType(TzEngine::VNKeyboardTypeNumberPad);
    text->setReturnKeyType(TzEngine::VNReturnKeyDone);
    text->setIsTouchEnabled(true);
    step();
    // Only the change is checked, since the caret may be on or off at this moment. Half a second
    // is enough to flip it.
    const bool before = text->getIsFocusVisible();
    engine::Director::shared().stepFrame(0.5);
    EXPECT_NE(text->getIsFocusVisible(), before);

    // While input switching is locked (an edit field below its minimum) nothing attaches.
    TzEngine::s_can_detach_input = false;
    EXPECT_FALSE(text->attachWithIME());
    EXPECT_FALSE(text->getIsInputing());
    TzEngine::s_can_detach_input = true;

    ASSERT_TRUE(text->attachWithIME());
    EXPECT_TRUE(text->getIsInputing());
    const engine::KeyboardState& keyboard = engine::IMEDispatcher::shared().keyboardState();
    EXPECT_TRUE(keyboard.visible);
    // The types set on the control before attaching are handed to the dispatcher when the keyboard
    // is requested.
    EXPECT_EQ(keyboard.keyboardType, int(TzEngine::VNKeyboardTypeNumberPad));
    EXPECT_EQ(keyboard.returnKeyType, int(TzEngine::VNReturnKeyDone));

    // Typed text reaches the control through the host's queue.
    engine::InputQueue::shared().insertText("hi");
    // Queued input is delivered during a frame, so each insertion needs a step before its effect
    // can be read.
    step();
    EXPECT_EQ(text->getCharCount(), 2u);

    // Composing text is marked, not content, until the commit takes its place.
    engine::InputQueue::shared().composeText("ni");
    step();
    EXPECT_EQ(text->getMarkedText(), "ni");
    EXPECT_EQ(text->getCharCount(), 2u);
    // One character of three UTF-8 bytes. The count is in bytes, so it goes from 2 to 5, and the
    // marked text is emptied by the commit.
    engine::InputQueue::shared().insertText("\xE4\xBD\xA0");
    step();
    EXPECT_EQ(text->getMarkedText(), "");
    EXPECT_EQ(text->getCharCount(), 5u);

    ASSERT_TRUE(text->detachWithIME());
    EXPECT_FALSE(text->getIsInputing());
    EXPECT_FALSE(engine::IMEDispatcher::shared().keyboardState().visible);

    text->setIsTouchEnabled(false);
    // The caret may stop in either state; the rule is that it keeps that state once touches are
    // off.
    const bool stopped = text->getIsFocusVisible();
    engine::Director::shared().stepFrame(0.5);
    EXPECT_EQ(text->getIsFocusVisible(), stopped) << "no blinking without touches";
}

TEST_F(TzTextTest, ATapOutsideAScrollBoxNeverOpensTheKeyboard) {
    TzText* text = TzText::textWithWidthFont(300, kFont, 20);
    text->setPosition(Point(0, 400));
    ui()->addChild(text);
    text->setIsTouchEnabled(true);
    step();
    // The text hangs below its position, so 10 under y 400 is a point on the control. The tap is
    // refused because no clip is set, not because it misses.
    tap(Point(10, 390));
    EXPECT_FALSE(text->getIsInputing());
    EXPECT_EQ(engine::IMEDispatcher::shared().attachedDelegate(), nullptr);

    // Clipped (as inside a scroll box) and tapped inside the clip: the keyboard opens.
    text->m_bClip = true;
    // Covers x 0 to 300 and y 300 to 480, so the same tap at (10, 390) now lies inside.
    text->m_clipRect = Rect(0, 300, 300, 180);
    tap(Point(10, 390));
    EXPECT_TRUE(text->getIsInputing());
    // Ends the input session, so the shared dispatcher does not keep this control as its delegate
    // after the test.
    text->detachWithIME();
}

TEST_F(TzTextTest, TextExParsesMarkupAndFliesAway) {
    TextEx* text = TextEx::createTextEx(300, 20, kFont);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getWidth(), 300u);
    text->addNormalText("old", kWhite);
    // The new text replaces "old" instead of following it. The break counts as a batch of its own
    // and opens the second line.
    text->setText("#c(3)#t(red)$ green");
    ASSERT_EQ(text->getAtlases()->count(), 3u) << "cleared, then two runs and the break";
    EXPECT_EQ(atlasAt(text, 0)->quadAt(0).tl.colour, kRed);
    EXPECT_EQ(atlasAt(text, 1)->quadAt(0).tl.colour, kRed) << "the colour holds in the segment";
    EXPECT_EQ(text->getTextTypeList().size(), 2u);

    TextEx* failed = TextEx::createTextEx(300, 20, kFont);
    // The factory has already run the init, and it works only once, as in the base control.
    EXPECT_FALSE(failed->initWithWidthFont(10, kFont, 20));
    ASSERT_NE(TextEx::createTextEx(300, 20, nullptr), nullptr) << "returned even so";

    ui()->addChild(text);
    // The flight ends with the control leaving its parent. This reference keeps it alive for the
    // checks on its parent and position afterwards.
    text->retain();
    text->moveTo(100, 50, 1.0f);
    // 15 frames end inside the one second flight, and the 20 that follow take it past the end.
    step(15);
    EXPECT_NE(text->getParent(), nullptr);
    EXPECT_GT(text->getPosition().x, 0);
    step(20);
    EXPECT_EQ(text->getParent(), nullptr);
    EXPECT_EQ(text->getPosition(), Point(100, 50));
    text->release();

    // The parent held the last reference: the control outlives its own removal.
    TextEx* only = TextEx::createTextEx(300, 20, kFont);
    ui()->addChild(only);
    only->moveTo(10, 10, 0.1f);
    step(10);
    // The control may be destroyed by now, so nothing is read through the pointer. The child list
    // can be null and is tested first.
    EXPECT_FALSE(ui()->getChildren() && ui()->getChildren()->containsObject(only));
}

TEST_F(TzTextPixelTest, DrawsEachRunInItsColourOverTheBackground) {
    engine::Director::shared().setContentScaleFactor(1);
    TzText* text = TzText::textWithWidthFont(190, kFont, 20);
    text->setBackgroundColor(Color4B(60, 60, 60, 255));
    // The background fills y 100 to 200 and the text goes down from y 100, so the two do not
    // overlap. With x from 5 to 195 the control stays inside the 200 pixel wide crop.
    text->setContentSize(Size(190, 100));
    // The background covers the content rectangle above the origin; the text hangs below.
    text->setPosition(Point(5, 100));
    text->addNormalText("Red ", kRed);
    text->addNormalText("green wraps here\n", kGreen);
    text->addNormalImage("tall.png");
    text->addNormalText("end", kWhite);
    ui()->addChild(text);
    step();
    engine::Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    engine::Image crop(200, 150);
    // Takes the lower left 200 x 150 pixels. Image rows start at the top, so row 0 of the crop is
    // row height - 150 of the screen: 330 for a height of 480. Each row is copied as 200 pixels of
    // 4 bytes.
    for (int y = 0; y < 150; ++y)
        std::memcpy(crop.pixelAt(0, y), image.pixelAt(0, image.height() - 150 + y), 200 * 4);
    // Filled by the comparison and printed when the test fails.
    std::string report;
    EXPECT_TRUE(testing_support::compareImages(
        crop, testing_support::sourcePath("tests/golden/ui/text_runs.png"), 40, 0.02, &report))
        << report;
}

}  // namespace
