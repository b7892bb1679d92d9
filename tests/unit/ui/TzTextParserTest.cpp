/*
 * Checks the markup scanner by itself and then its replay on a real text control. parserText cuts
 * one segment into a list of items, and scan() turns that list into short strings to compare.
 * parser() takes a whole text, splits it at "#l" and adds runs, buttons and a closing break for
 * each segment to the control, without clearing it first. The parser is one shared object whose
 * item list is replaced by the next scan, so results are copied out at once.
 */
#include "ui/Game/src/TextPaser.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzText.h"
#include "ui/Game/src/TzTextAtlas.h"
#include "tests/unit/ui/UiTestFixture.h"
#include "engine/base/Array.h"

using engine::Color4B;
using TzEngine::parserData;
using TzEngine::TextPaser;
using TzEngine::TzString;
using TzEngine::TzText;
using TzEngine::TzTextAtlas;

namespace {

// One item as a short text: "t:<text>", "c<index>", "i:<path>", "a<group>_<index>",
// "b:name=<name>,path=<path>,id=<id>,col=<col>".
std::string describe(const parserData& item) {
    switch (item.getType()) {
        case parserData::kText:
            return "t:" + item.getText().str();
        case parserData::kColour:
            return "c" + std::to_string(item.getCol());
        case parserData::kImage:
            return "i:" + item.getPath().str();
        case parserData::kAnimation:
            return "a" + std::to_string(item.getGroub()) + "_" + std::to_string(item.getIndex());
        case parserData::kButton:
            return "b:name=" + item.getName().str() + ",path=" + item.getPath().str() +
                   ",id=" + std::to_string(item.getId()) + ",col=" + std::to_string(item.getCol());
        default:
            return "?";
    }
}

std::vector<std::string> scan(const std::string& segment) {
    TextPaser* parser = TextPaser::getSingleton();
    // The length is passed along because a segment may hold NUL bytes, and a plain C string would
    // end at the first one.
    parser->parserText(TzString(segment.data(), int(segment.size())));
    std::vector<std::string> out;
    for (const parserData& item : parser->getItemList()) out.push_back(describe(item));
    return out;
}

using Items = std::vector<std::string>;

// A command needs at least six bytes from its "#" to the end of the segment: "#t()$" has five and
// stays text, while "#t()$x" gives an empty text and then "x". In "#t(1) see)$" the argument runs
// to the ")$" and keeps its inner ")"; in "#t(ab)cd" there is no ")$" and the first ")" ends it.
TEST(TextPaserScanTest, SegmentsGiveTheseItems) {
    struct Case {
        const char* segment;
        // Colour numbers are held in one byte, so 256 wraps to 0 and -1 to 255. An argument of the
        // wrong shape becomes text: "#a(1_2_3)" gives "1_2_3", whereas "#a(x_y)" has the right
        // shape and its two parts read as 0.
        Items items;
    } cases[] = {
        {"", {}},
        {"plain", {"t:plain"}},
        {"#c(3)#t(Warning:)$#c(2) you have #c(8)#t(5)$#c(2) gold",
         {"c3", "t:Warning:", "c2", "t: you have ", "c8", "t:5", "c2", "t: gold"}},
        {"Click #b(name[Shop]id[7]col[6]) now",
         {"t:Click ", "b:name=Shop,path=,id=7,col=6", "t: now"}},
        {"#i(icon/gold.png)x3 #a(12_4)+", {"i:icon/gold.png", "t:x3 ", "a12_4", "t:+"}},
        // An unknown letter is text up to the next "#".
        {"a #x(1) b #t(c)$", {"t:a ", "t:#x(1) b ", "t:c"}},
        // Five bytes left from the "#" are too few for a command.
        {"Total: #t(9)", {"t:Total: ", "t:#t(9)"}},
        {"#t(ab)cd", {"t:ab", "t:cd"}},
        // No ")" after the "#": the rest is one text.
        {"50% #off", {"t:50% #off"}},
        {"#b(title)", {"t:title"}},
        {"#t(1) see)$", {"t:1) see"}},
        {"#c(12)x", {"c12", "t:x"}},
        {"#c(256)x", {"c0", "t:x"}},
        {"#c(-1)x", {"c255", "t:x"}},
        {"#b(path[img/b.png])", {"b:name=,path=img/b.png,id=0,col=0"}},
        {"#b(col[3]name[Go]path[p.png]id[-2])", {"b:name=Go,path=p.png,id=-2,col=3"}},
        {"#b(name[open)", {"t:name[open"}},
        {"#T(x)y", {"t:#T(x)y"}},
        {"#z(x)y", {"t:#z(x)y"}},
        {"#a(1_2_3)", {"t:1_2_3"}},
        {"#a(7)", {"t:#a(7)"}},
        {"#a(7)x", {"t:7", "t:x"}},
        {"#a(x_y)", {"a0_0"}},
        {"##t(a)$", {"t:#", "t:a"}},
        {"#(t(a)zz", {"t:#(t(a)zz"}},
        {"#t()$", {"t:#t()$"}},
        {"#t()$x", {"t:", "t:x"}},
        {"#i()xy", {"i:", "t:xy"}},
        {"x)#", {"t:x)#"}},
        {"\xe4\xbd\xa0#t(\xe5\xa5\xbd)$", {"t:\xe4\xbd\xa0", "t:\xe5\xa5\xbd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        EXPECT_EQ(scan(c.segment), c.items);
    }
}

TEST(TextPaserScanTest, EmbeddedNulBytesAreScannedAsBytes) {
    // Both lengths are given by hand, 9 bytes in and 5 out, since a string built from the literal
    // alone would stop at the NUL.
    EXPECT_EQ(scan(std::string("#t(a\0b)$c", 9)), (Items{std::string("t:a\0b", 5), "t:c"}));
}

TEST(TextPaserScanTest, ColourTable) {
    const Color4B expected[] = {{60, 255, 0, 255},  {165, 177, 191, 255}, {255, 255, 255, 255},
                                {255, 0, 0, 255},   {134, 134, 134, 255}, {186, 155, 96, 255},
                                {0, 132, 255, 255}, {228, 0, 255, 255},   {255, 252, 0, 255},
                                {255, 132, 0, 123}, {0, 252, 255, 255},   {0, 0, 0, 160}};
    TextPaser* parser = TextPaser::getSingleton();
    for (int i = 0; i < 12; ++i) EXPECT_EQ(parser->getColorByIndex(i), expected[i]) << i;
    // Outside the twelve entries the answer is opaque white. 255 is among the values tried because
    // "#c(-1)" scans to it.
    for (int i : {12, 255, -1, 1000})
        EXPECT_EQ(parser->getColorByIndex(i), Color4B(255, 255, 255, 255)) << i;
}

TEST(TextPaserScanTest, NoInputCrashesOrHangsTheScan) {
    // Random bytes over an alphabet rich in markup, and every prefix of a busy string.
    std::mt19937 random(1234);
    const char alphabet[] = "#()$[]_tbicalTz0123-namepathidcol\xe4\xbd\x80 ";
    for (int round = 0; round < 3000; ++round) {
        std::string s(random() % 40, ' ');
        // sizeof counts the terminator, so one is taken off; NUL bytes come in through the next
        // line alone, in every seventh round that has text.
        for (char& ch : s) ch = alphabet[random() % (sizeof alphabet - 1)];
        if (!s.empty() && round % 7 == 0) s[random() % s.size()] = '\0';
        const Items items = scan(s);
        EXPECT_LE(items.size(), s.size() + 1) << s;
    }
    const std::string busy = "#b(path[a]id[1]name[n]col[2])#t(x)$#c(3)#a(1_2)#i(p)#l#q(";
    // No result is compared: each prefix, which may stop inside a command, just has to return.
    for (size_t n = 0; n <= busy.size(); ++n) scan(busy.substr(0, n));
}

// The replay, on a real control.
class TextPaserReplayTest : public tz_ui_test::UiTest {
protected:
    static std::vector<Color4B> runColours(const TzText* text) {
        std::vector<Color4B> out;
        for (engine::Ref* object : *text->getAtlases()) {
            auto* atlas = static_cast<TzTextAtlas*>(object);
            // The first quad's corner speaks for the whole run. quadAt(0) needs a quad, so a run
            // without one is given a fully clear colour, which differs from all the table's
            // entries.
            out.push_back(atlas->quadCount() ? atlas->quadAt(0).tl.colour : Color4B(0, 0, 0, 0));
        }
        return out;
    }
};

TEST_F(TextPaserReplayTest, ColoursRestartAtGreenInEverySegment) {
    // A segment without "#c" starts at entry 0, green. The first segment gives four runs and a
    // break, the second one run and a break: seven entries.
    TzText* text = TzText::textWithWidthFont(600, "DejaVu Sans", 16);
    TextPaser::getSingleton()->parser(
        text, "#c(3)#t(Warning:)$#c(2) you have #c(8)#t(5)$#c(2) gold#lnext line");
    const Color4B red(255, 0, 0, 255), white(255, 255, 255, 255), yellow(255, 252, 0, 255),
        green(60, 255, 0, 255), none(0, 0, 0, 0);
    // A break renders no quad: its batch has no quads.
    EXPECT_EQ(runColours(text),
              (std::vector<Color4B>{red, white, yellow, white, none, green, none}));
    EXPECT_EQ(text->getTextTypeList().size(), 3u) << "every segment ends with a break";

    // Appends: the parser does not clear.
    TextPaser::getSingleton()->parser(text, "");
    // An empty text still counts as one segment, so it adds a break and nothing else: 7 + 1 = 8.
    // The null calls below leave it at 8.
    EXPECT_EQ(text->getAtlases()->count(), 8u);
    EXPECT_EQ(text->getTextTypeList().size(), 4u);
    TextPaser::getSingleton()->parser(nullptr, "x");
    TextPaser::getSingleton()->parser(text, nullptr);
    EXPECT_EQ(text->getAtlases()->count(), 8u);
}

TEST_F(TextPaserReplayTest, AButtonCarriesItsIdAsFourBytes) {
    TzText* text = TzText::textWithWidthFont(600, "DejaVu Sans", 16);
    TextPaser::getSingleton()->parser(
        text, "Click #b(name[Shop]id[7]col[6]) now #b(id[3]) #b(path[missing.png]id[1])");
    ASSERT_TRUE(text->getChildren());
    ASSERT_EQ(text->getChildren()->count(), 1u) << "no title and no path, or a missing image";
    auto* button = static_cast<TzEngine::TzButton*>(text->getChildren()->objectAtIndex(0));
    void* data = nullptr;
    unsigned size = 0;
    button->getScriptContent(&data, size);
    ASSERT_EQ(size, 4u);
    int id = 0;
    // The id is stored as the raw bytes of an int; the size is asserted first, so the copy stays
    // inside the stored data.
    std::memcpy(&id, data, 4);
    EXPECT_EQ(id, 7);
    // Colour 6 belongs to the button, so the text before it stays green.
    EXPECT_EQ(runColours(text).front(), Color4B(60, 255, 0, 255));
}

}  // namespace
