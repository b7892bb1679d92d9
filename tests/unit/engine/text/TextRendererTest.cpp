/*
 * Turns short strings into bitmaps and checks the layout through the glyph records that come back
 * with them. Nearly all tests go through render(), then compare records with each other, with the
 * image size or with a second rendering, so few expectations depend on exact font metrics.
 * coverage() ties a record to the pixels by adding up the ink in its cell. The font tests also
 * need DejaVu Sans at the path below and a fallback face whose file name contains "wqy".
 */
#include "engine/text/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "tests/support/CapturedLog.h"

namespace engine {
namespace {

const char* const kLatinFont = "DejaVu Sans";
const char* const kLatinFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A failed render is a non-fatal expectation, so the caller still receives whatever is in the
// result. That is why tests that index far into the glyphs first assert how many there are. A zero
// in the dimensions leaves that direction to the size of the text.
RenderedText render(const std::string& text, const std::string& font = kLatinFont,
                    Size dimensions = Size(), TextAlignment alignment = TextAlignment::Left,
                    float size = 20) {
    TextRequest request;
    request.text = text;
    request.fontName = font;
    request.fontSize = size;
    request.dimensions = dimensions;
    request.alignment = alignment;
    RenderedText out;
    EXPECT_TRUE(TextRenderer::shared().render(request, out)) << text;
    return out;
}

// Sum of alpha inside a record's cell, clipped to the image.
int coverage(const RenderedText& t, const GlyphRecord& g) {
    int sum = 0;
    // Only the bottom and right edges are clipped here, so a record passed in must not start at a
    // negative position. A cell wholly below the image gives 0.
    for (int y = int(g.y); y < int(g.y + g.height) && y < t.image.height(); ++y)
        for (int x = int(g.x); x < int(g.x + g.width) && x < t.image.width(); ++x)
            sum += t.image.pixelAt(x, y)[3];
    return sum;
}

TEST(TextRendererTest, LineBreakRecordsAndSecondLine) {
    const RenderedText t = render("ab\ncd");
    // The newline has a record of its own, at index 2 between "b" and "c".
    ASSERT_EQ(t.glyphs.size(), 5u);
    const float lh = t.lineHeight;
    EXPECT_GT(lh, 20 * 0.9f);
    EXPECT_EQ(t.image.height(), int(2 * lh));

    const GlyphRecord &a = t.glyphs[0], &b = t.glyphs[1], &br = t.glyphs[2];
    const GlyphRecord &c = t.glyphs[3], &d = t.glyphs[4];
    for (int i : {0, 1, 3, 4}) {
        EXPECT_FALSE(t.glyphs[i].lineBreak) << i;
        EXPECT_GT(t.glyphs[i].width, 0) << i;
        EXPECT_EQ(t.glyphs[i].height, lh) << i;
        EXPECT_GT(coverage(t, t.glyphs[i]), 0) << i;
    }
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(b.x, a.x + a.width);
    EXPECT_EQ(b.y, 0);
    EXPECT_TRUE(br.lineBreak);
    // The break stands where the next character of the first line would go and takes no width, so
    // it does not widen the image.
    EXPECT_EQ(br.x, b.x + b.width);
    EXPECT_EQ(br.y, 0);
    EXPECT_EQ(br.width, 0);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, lh);
    EXPECT_EQ(d.x, c.width);
    EXPECT_EQ(d.y, lh);
    // The image is as wide as the wider of the two lines, cut down to whole pixels.
    EXPECT_EQ(t.image.width(), int(std::max(b.x + b.width, d.x + d.width)));
}

TEST(TextRendererTest, ImageIsPremultipliedWhiteWithCoverageInEveryChannel) {
    const RenderedText t = render("Hi");
    EXPECT_TRUE(t.image.isPremultiplied());
    bool anyOpaque = false, anyClear = false;
    for (int y = 0; y < t.image.height(); ++y) {
        for (int x = 0; x < t.image.width(); ++x) {
            const uint8_t* p = t.image.pixelAt(x, y);
            // White premultiplied by its alpha has colour equal to alpha: 255 * a / 255 = a. A
            // pixel whose channels differ would be tinted or not premultiplied.
            ASSERT_TRUE(p[0] == p[3] && p[1] == p[3] && p[2] == p[3]) << x << "," << y;
            anyOpaque = anyOpaque || p[3] == 255;
            anyClear = anyClear || p[3] == 0;
        }
    }
    EXPECT_TRUE(anyOpaque);
    EXPECT_TRUE(anyClear);
}

TEST(TextRendererTest, WrapsAtLastSpaceOfTheLine) {
    const RenderedText one = render("aaaa bbbb");
    // Four letters, a space and four letters make nine records, so index 8 is the last "b" and its
    // right edge is the width of the whole text.
    const float wordsWidth = one.glyphs[8].x + one.glyphs[8].width;
    // Room for "aaaa bb" but not "aaaa bbbb": "bbbb" moves down whole.
    const RenderedText t = render("aaaa bbbb cc", kLatinFont, Size(wordsWidth - 2, 0));
    ASSERT_EQ(t.glyphs.size(), 12u);
    EXPECT_EQ(t.image.width(), int(wordsWidth - 2));
    const float lh = t.lineHeight;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.glyphs[i].y, 0) << i;  // the space stays up
    EXPECT_EQ(t.glyphs[5].x, 0);
    for (int i = 5; i < 12; ++i) EXPECT_EQ(t.glyphs[i].y, lh) << i;  // "bbbb cc" fits
    EXPECT_EQ(t.image.height(), int(2 * lh));
    // Twelve characters gave twelve records: a wrap moves glyphs to the next line without adding a
    // break record, unlike a newline in the text.
    for (const GlyphRecord& g : t.glyphs) EXPECT_FALSE(g.lineBreak);

    // The space a wrap leaves hanging does not count when aligning the line.
    const RenderedText r =
        render("aaaa bbbb cc", kLatinFont, Size(wordsWidth - 2, 0), TextAlignment::Right);
    // Index 3 is the last "a". It touches the right edge, so the space at index 4 lies beyond it.
    EXPECT_EQ(r.glyphs[3].x + r.glyphs[3].width, r.image.width());
    EXPECT_EQ(r.glyphs[11].x + r.glyphs[11].width, r.image.width());
}

TEST(TextRendererTest, WrapsBetweenCharactersWithoutSpaces) {
    const std::string zh = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文
    const RenderedText single = render(zh, ENGINE_FALLBACK_FONT);
    const float advance = single.glyphs[0].width;
    // Two and a half advances hold two characters, so the six fall into three lines of two.
    const RenderedText t = render(zh + zh + zh, ENGINE_FALLBACK_FONT, Size(advance * 2.5f, 0));
    ASSERT_EQ(t.glyphs.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        // The remainder gives the column and the quotient the row: glyph 5 is at column 1 of row
        // 2. This relies on both characters having the same advance.
        EXPECT_EQ(t.glyphs[i].x, (i % 2) * advance) << i;
        EXPECT_EQ(t.glyphs[i].y, (i / 2) * t.lineHeight) << i;
    }
    // A word longer than the width breaks between letters too.
    const RenderedText w = render("abcdefgh", kLatinFont, Size(30, 0));
    // This can hold only while each single letter is narrower than 30 pixels, as it is at size 20.
    for (const GlyphRecord& g : w.glyphs) EXPECT_LE(g.x + g.width, 30);
    EXPECT_GT(w.glyphs.back().y, 0);
}

TEST(TextRendererTest, ChineseRendersThroughPerGlyphFallback) {
    // DejaVu has no CJK: those characters come from the fallback face, Latin from DejaVu.
    EXPECT_EQ(TextRenderer::shared().resolveFont(kLatinFont), kLatinFile);
    const RenderedText t = render("A\xE4\xBD\xA0\xE5\xA5\xBD", kLatinFont);  // A你好
    const RenderedText cjk = render("\xE4\xBD\xA0\xE5\xA5\xBD", ENGINE_FALLBACK_FONT);
    const RenderedText latin = render("A", ENGINE_FALLBACK_FONT);
    ASSERT_EQ(t.glyphs.size(), 3u);
    // The threshold equals twenty fully opaque pixels, enough to rule out a blank cell or a few
    // stray edge pixels.
    for (const GlyphRecord& g : t.glyphs) EXPECT_GT(coverage(t, g), 20 * 255) << g.x;
    // Same ink as the fallback face draws, not DejaVu's missing-glyph box.
    for (int i : {0, 1}) {
        // "A" comes first in the mixed text, so its glyph i + 1 matches glyph i of the purely
        // Chinese one.
        EXPECT_EQ(t.glyphs[i + 1].width, cjk.glyphs[i].width) << i;
        EXPECT_EQ(coverage(t, t.glyphs[i + 1]), coverage(cjk, cjk.glyphs[i])) << i;
    }
    EXPECT_NE(t.glyphs[0].width, latin.glyphs[0].width);  // 'A' still from DejaVu
    // The line holds the taller of the two faces.
    EXPECT_EQ(t.lineHeight, std::max(render("A").lineHeight, cjk.lineHeight));
}

TEST(TextRendererTest, TheGamesFontNamesStandForInstalledFacesSilently) {
    // The capture has to exist before the first lookup, because the last check of the test counts
    // every line logged since.
    testing_support::CapturedLog log;
    const std::string fallbackFile = TextRenderer::shared().resolveFont(ENGINE_FALLBACK_FONT);
    EXPECT_NE(fallbackFile.find("wqy"), std::string::npos) << fallbackFile;
    const struct {
        std::string name;
        std::string file;
    } cases[] = {
        {"\xCB\xCE\xCC\xE5", fallbackFile},  // 宋体 in GBK, the default font name
        {"STHeiti-Light", fallbackFile},
        {"MarkerFelt-Wide", TextRenderer::shared().resolveFont("sans-serif")},
    };
    // Each name is tried with one Chinese and one Latin character, so a face that lacks either
    // must still end up with ink for both.
    for (const auto& c : cases) {
        EXPECT_EQ(TextRenderer::shared().resolveFont(c.name), c.file) << c.name;
        const RenderedText t =
            render("\xE5\xAD\x97x", c.name);  // 字x: the CJK one from the fallback
        ASSERT_EQ(t.glyphs.size(), 2u) << c.name;
        EXPECT_GT(coverage(t, t.glyphs[0]), 0) << c.name;
        EXPECT_GT(coverage(t, t.glyphs[1]), 0) << c.name;
    }
    EXPECT_EQ(log.lines(), 0) << log.text();
}

TEST(TextRendererTest, UnknownAndNonUtf8FontNamesFallBack) {
    testing_support::CapturedLog log;
    const std::string fallbackFile = TextRenderer::shared().resolveFont(ENGINE_FALLBACK_FONT);
    // A name warns only the first time the process looks it up: new names on each run.
    static int run = 0;
    // When the test is repeated within one process, the counter makes the names end in 1, then 2,
    // so the warnings expected below appear again.
    const std::string suffix = std::to_string(++run);
    // Four ways to miss: bytes that are not UTF-8 (0xB0 cannot start a character), a well-formed
    // but unknown name, an empty name and a path to no file. All must resolve to the fallback
    // file.
    for (const std::string& name : {"\xB0\xA1\xCC" + suffix, "NoSuchFace-Wide" + suffix,
                                    std::string(""), "/no/such/font" + suffix + ".ttf"}) {
        EXPECT_EQ(TextRenderer::shared().resolveFont(name), fallbackFile) << name;
        const RenderedText t = render("\xE5\xAD\x97x", name);  // 字x
        ASSERT_EQ(t.glyphs.size(), 2u) << name;
        EXPECT_GT(coverage(t, t.glyphs[0]), 0) << name;
        EXPECT_GT(coverage(t, t.glyphs[1]), 0) << name;
    }
    EXPECT_TRUE(log.contains("font name is not UTF-8")) << log.text();
    EXPECT_TRUE(log.contains("font 'NoSuchFace-Wide" + suffix + "' is not installed"))
        << log.text();
    // A font file path is used as given.
    EXPECT_EQ(TextRenderer::shared().resolveFont(kLatinFile), kLatinFile);
    // The style after the colon takes part in the lookup, so the file found is a bold one.
    EXPECT_EQ(
        TextRenderer::shared().resolveFont("DejaVu Sans:bold").find("Bold") != std::string::npos,
        true);
}

TEST(TextRendererTest, EmptyTextGivesOnePixelAndNoRecords) {
    const RenderedText t = render("");
    EXPECT_EQ(t.image.width(), 1);
    EXPECT_EQ(t.image.height(), 1);
    EXPECT_TRUE(t.glyphs.empty());
    // The line height comes from the font and not from the glyphs, so it is there even without
    // text.
    EXPECT_GT(t.lineHeight, 0);
}

TEST(TextRendererTest, AlignmentShiftsEachLine) {
    const RenderedText natural = render("ab\nabcd");
    // In "ab\nabcd" the break is record 2 and the last "d" record 6. The first line starts at 0,
    // so the x of its break is also its width.
    const float shortW = natural.glyphs[2].x, longW = natural.glyphs[6].x + natural.glyphs[6].width;
    struct Case {
        TextAlignment alignment;
        float firstX, secondX;
    };
    const float W = 200;
    for (const Case& c :
         {Case{TextAlignment::Left, 0, 0},
          Case{TextAlignment::Center, float(int(W - shortW) / 2), float(int(W - longW) / 2)},
          Case{TextAlignment::Right, W - shortW, W - longW}}) {
        const RenderedText t = render("ab\nabcd", kLatinFont, Size(W, 0), c.alignment);
        EXPECT_EQ(t.glyphs[0].x, c.firstX) << int(c.alignment);
        // The break moves with its line and stays right behind the "b".
        EXPECT_EQ(t.glyphs[2].x, c.firstX + shortW) << int(c.alignment);  // the break
        EXPECT_EQ(t.glyphs[3].x, c.secondX) << int(c.alignment);
        EXPECT_GT(coverage(t, t.glyphs[0]), 0) << int(c.alignment);
    }
    // Without a width, lines align within the widest one.
    const RenderedText r = render("ab\nabcd", kLatinFont, Size(), TextAlignment::Right);
    // The widest line sets the width, so it starts at 0 and the shorter one is moved by the
    // difference.
    EXPECT_EQ(r.glyphs[0].x, longW - shortW);
    EXPECT_EQ(r.glyphs[3].x, 0);
}

TEST(TextRendererTest, FixedHeightClipsButKeepsRecords) {
    const RenderedText natural = render("a\nb\nc");
    // Room for one line of three. The records are a, break, b, break, c, so index 4 is the "c" of
    // the third line.
    const RenderedText t = render("a\nb\nc", kLatinFont, Size(0, natural.lineHeight));
    EXPECT_EQ(t.image.height(), int(natural.lineHeight));
    ASSERT_EQ(t.glyphs.size(), 5u);
    // This position lies below the bottom of the image: clipping drops pixels, not records.
    EXPECT_EQ(t.glyphs[4].y, 2 * natural.lineHeight);
    const RenderedText tall = render("a", kLatinFont, Size(50, 100));
    EXPECT_EQ(tall.image.width(), 50);
    EXPECT_EQ(tall.image.height(), 100);
}

TEST(TextRendererTest, InvalidUtf8GivesOneRecordPerBadByte) {
    // 0xE4 0xB8 is the start of a three-byte character cut off by "z". Each of its two bytes
    // becomes a replacement of its own, as do the lone 0xFF and 0x80.
    const RenderedText t = render("a\xFF\xE4\xB8z\x80", kLatinFont);
    ASSERT_EQ(t.glyphs.size(), 6u);  // a, FFFD, FFFD, FFFD, z, FFFD
    for (size_t i = 1; i < t.glyphs.size(); ++i) {
        EXPECT_EQ(t.glyphs[i].x, t.glyphs[i - 1].x + t.glyphs[i - 1].width) << i;
        EXPECT_GT(t.glyphs[i].width, 0) << i;
    }
}

TEST(TextRendererTest, RejectsNonPositiveSize) {
    TextRequest request;
    request.text = "a";
    RenderedText out;
    // The renderer is called directly because render() above expects success. A refused request
    // still leaves a usable result, with no glyphs and an image one pixel wide.
    for (float size : {0.0f, -3.0f}) {
        request.fontSize = size;
        EXPECT_FALSE(TextRenderer::shared().render(request, out)) << size;
        EXPECT_TRUE(out.glyphs.empty());
        EXPECT_EQ(out.image.width(), 1);
    }
}

}  // namespace
}  // namespace engine
