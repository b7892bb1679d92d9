/*
 * Checks a node that shows numbers with glyphs cut from an image strip: the number format, loading
 * and sizing, drawing, and the countdown. The fixture writes strips in which every glyph has its
 * own shade of red, so one pixel read back tells which glyph was drawn there. Tests of text and
 * size run on the plain fixture, and those that read pixels on the GL one. A number strip holds
 * twelve glyphs, with "1" first, "0" at index 9 and "/" at index 11.
 */
#include "game/NunNode.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/TzPath.h"
#include "engine/base/Clock.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/ui/UiTestFixture.h"

using engine::Color4B;
using engine::Point;
using TzEngine::NunNode;

namespace {

// Glyph i of a strip is filled with red = 20 * (i + 1).
Color4B glyphColour(int i) {
    // Index 11, the last of a twelve-glyph strip, gives 240. Index 12 would give 260 and no longer
    // fit in a byte.
    return Color4B(uint8_t(20 * (i + 1)), 0, 0, 255);
}

// The assertion at the end leaves only this helper, so a caller carries on after a failed save
// although the test is marked as failed.
void writeStrip(const std::string& path, int glyphs, int width, int height) {
    engine::Image strip(glyphs * width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < glyphs * width; ++x) {
            // Integer division finds the glyph a column belongs to: with a width of 10, column 25
            // is in glyph 2.
            const Color4B c = glyphColour(x / width);
            uint8_t* p = strip.pixelAt(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    ASSERT_TRUE(strip.savePng(path));
}

class NunNodeTest : public tz_ui_test::UiTest {
protected:
    using UiTest::UiTest;

    void SetUp() override {
        UiTest::SetUp();
        // A skip inside the base set-up returns only from that function, so it has to be checked
        // again here.
        if (IsSkipped()) return;
        const std::string root = testing_support::scratchDir("nunnode");
        std::filesystem::create_directories(root + "/img/num");
        writeStrip(root + "/img/num/num00.png", 12, 10, 8);
        // Its glyphs are 6 wide against 10 in num00, so the advance reveals which of the two
        // strips is loaded.
        writeStrip(root + "/img/num/num03.png", 12, 6, 4);
        writeStrip(root + "/abc.png", 3, 10, 8);
        TzEngine::TzPath::setUncompressPath(nullptr);
        TzEngine::TzPath::setDataPath(root.c_str());
    }
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class NunNodePixelTest : public NunNodeTest {
protected:
    NunNodePixelTest() : NunNodeTest(testing_support::Graphics::GL) {}
};

TEST(NunNodeFormat, ThousandsSeparatorsAndTwoDigitsAtLeast) {
    // Numbers below 10 are padded to two digits, and the last row is the largest 32-bit value,
    // with three separators.
    const struct {
        unsigned n;
        const char* shown;
    } cases[] = {{0, "00"},
                 {7, "07"},
                 {42, "42"},
                 {123, "123"},
                 {999, "999"},
                 {1000, "1,000"},
                 {1234, "1,234"},
                 {123456, "123,456"},
                 {1234567, "1,234,567"},
                 {4294967295u, "4,294,967,295"}};
    for (const auto& c : cases) EXPECT_STREQ(NunNode::formatNumber(c.n).getData(), c.shown) << c.n;
}

TEST_F(NunNodeTest, ImageTypesLoadOnceAndSizeTheNode) {
    NunNode* node = NunNode::create();
    ASSERT_NE(node, nullptr);
    node->setImgType(9);
    EXPECT_EQ(node->glyphCount(), 0u);
    node->setNum(5);
    EXPECT_STREQ(node->getTextNum(), "05");
    EXPECT_EQ(node->getContentSize().width, 800);  // no glyphs: the size is kept

    node->setImgType(0);
    EXPECT_EQ(node->getImgType(), 0);
    EXPECT_EQ(node->glyphCount(), 12u);
    EXPECT_EQ(node->getPer(), 10);
    node->setImgType(3);  // accepted, but the glyphs stay those of num00
    EXPECT_EQ(node->getImgType(), 3);
    EXPECT_EQ(node->getPer(), 10);
    // Type 1 is refused once glyphs are loaded, and the type stays at 3.
    node->setImgType(1);
    EXPECT_EQ(node->getImgType(), 3);

    node->setNum(1234);
    EXPECT_STREQ(node->getTextNum(), "1,234");
    // "1,234" has five characters, the comma included, at 10 each.
    EXPECT_EQ(node->getContentSize().width, 50);
    EXPECT_EQ(node->getContentSize().height, 8);

    NunNode* missing = NunNode::create();
    missing->setImgPath("img/num/none.png");
    missing->setImgPath(nullptr);
    EXPECT_EQ(missing->glyphCount(), 0u);
}

TEST_F(NunNodePixelTest, DrawsOneGlyphPerCharacterAtTheAdvance) {
    NunNode* node = NunNode::create();
    node->setImgType(0);
    node->setTextNum("1x0/");
    node->setPosition(100, 100);
    ui()->addChild(node);
    step();
    // Glyph k covers 100 + 10k to 110 + 10k, so the samples at 105, 115, 125 and 135 lie in the
    // middle of the cells.
    EXPECT_EQ(at(105, 104), glyphColour(0));         // "1"
    EXPECT_EQ(at(115, 104), Color4B(0, 0, 0, 255));  // "x": no glyph, left empty
    EXPECT_EQ(at(125, 104), glyphColour(9));         // "0"
    EXPECT_EQ(at(135, 104), glyphColour(11));        // "/"

    node->setPer(12);
    step();
    // An advance of 12 puts the third glyph at 100 + 2 * 12 = 124 and its middle at 129. The
    // fourth starts at 136, with its middle at 141.
    EXPECT_EQ(at(129, 104), glyphColour(9));
    EXPECT_EQ(at(141, 104), glyphColour(11));
}

TEST_F(NunNodePixelTest, CustomStripFromADictionary) {
    NunNode* node = NunNode::create();
    node->bulid();
    node->setDictionary("AB+");
    // A dictionary without a strip builds nothing.
    node->bulid();
    EXPECT_EQ(node->glyphCount(), 0u);
    node->setImgPathEx("abc.png");
    // Null leaves the earlier dictionary in place: the build that follows still finds the three
    // glyphs of "AB+".
    node->setDictionary(nullptr);
    node->bulid();
    EXPECT_EQ(node->glyphCount(), 3u);
    EXPECT_EQ(node->getPer(), 10);
    node->setTextNum("B+A");
    EXPECT_EQ(node->getContentSize().width, 30);
    node->setPosition(0, 0);
    ui()->addChild(node);
    step();
    // The position in "AB+" picks the glyph, so "B+A" shows glyphs 1, 2 and 0.
    EXPECT_EQ(at(5, 4), glyphColour(1));
    EXPECT_EQ(at(15, 4), glyphColour(2));
    EXPECT_EQ(at(25, 4), glyphColour(0));
}

// On a screen of 2 pixels a point the glyphs keep their size and spacing in points, from
// 1x strips and from 2x strips alike, for both kinds of strip.
TEST_F(NunNodePixelTest, GlyphsKeepTheirPointsOnADenserScreen) {
    const std::string root = TzEngine::TzPath::getDataPath();
    // The 1x pass has to come first, because the second pass adds the @2x files to the same folder
    // and they stay there.
    for (bool denserArt : {false, true}) {
        SCOPED_TRACE(denserArt ? "2x strips" : "1x strips");
        if (denserArt) {
            writeStrip(root + "/img/num/num00@2x.png", 12, 20, 16);
            writeStrip(root + "/abc@2x.png", 3, 20, 16);
        }
        engine::Director::shared().setContentScaleFactor(2);
        NunNode* digits = NunNode::create();
        digits->setImgType(0);
        digits->setTextNum("10");
        digits->setPosition(100, 100);
        NunNode* custom = NunNode::create();
        custom->setImgPathEx("abc.png");
        custom->setDictionary("AB+");
        custom->bulid();
        custom->setTextNum("B+A");
        EXPECT_EQ(custom->getContentSize(), engine::Size(30, 8));
        ui()->addChild(digits);
        ui()->addChild(custom);
        step();
        // Glyph centres (edges blend when 1x art is drawn larger).
        EXPECT_EQ(at(210, 208), glyphColour(0));  // "1": 10 x 8 points from (100, 100)
        // The middle of the second glyph is at (115, 104) in points, which is (230, 208) in
        // pixels.
        EXPECT_EQ(at(230, 208), glyphColour(9));  // "0"
        // Pixel 242 is point 121, just past the two glyphs, which end at 120. Glyphs drawn too
        // wide would show up here.
        EXPECT_EQ(at(242, 208), Color4B(0, 0, 0, 255));
        EXPECT_EQ(at(10, 8), glyphColour(1));  // "B"
        EXPECT_EQ(at(30, 8), glyphColour(2));  // "+"
        EXPECT_EQ(at(50, 8), glyphColour(0));  // "A"
        digits->removeFromParentAndCleanup(true);
        custom->removeFromParentAndCleanup(true);
        // With the textures dropped, the second pass has to load its strips again instead of
        // reusing those of the first.
        engine::TextureCache::shared().removeAllTextures();
    }
    // The director is shared, so a factor of 2 would carry over into later tests.
    engine::Director::shared().setContentScaleFactor(1);
}

TEST_F(NunNodeTest, CountsDownOncePerSecondAndStopsAtZero) {
    NunNode* node = NunNode::create();
    ui()->addChild(node);
    node->setNum(3);
    node->countDown();
    const char* expected[] = {"02", "01", "00"};
    for (const char* shown : expected) {
        // Thirty frames make one second: after 29 the old text must still stand, and the next one
        // changes it.
        step(29);
        EXPECT_STRNE(node->getTextNum(), shown);
        step(1);
        EXPECT_STREQ(node->getTextNum(), shown);
    }
    EXPECT_EQ(node->getNum(), 0u);
    // Three more seconds must not take the unsigned number below zero, where it would wrap to a
    // huge value.
    step(90);
    EXPECT_EQ(node->getNum(), 0u);
    EXPECT_STREQ(node->getTextNum(), "00");
}

}  // namespace
