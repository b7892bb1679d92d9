// The sample game's generated art and texts hold everything the game classes ask for, under
// the names the classes build (scripts/make-demo-game-art.py, scripts/make-demo-texts.py).
#include <gtest/gtest.h>

#include <string>

#include "core/TzAnimationFactory.h"
#include "engine/render/Image.h"
#include "game/chess.h"
#include "core/LanguageTextParser.h"
#include "tests/unit/ui/UiTestFixture.h"

namespace {

using TzEngine::chess;
using TzEngine::TzAnimationFactory;
using TzEngine::TzPath;

// Builds picture paths and animation ids in the way the game classes do and checks that the demo
// data answers each of them. Suits and the animation factory are shared by the whole process, so
// TearDown resets them before the base fixture cleans up.
class DemoArtTest : public tz_ui_test::DemoUiTest {
protected:
    void TearDown() override {
        for (int seat = 1; seat <= 4; ++seat) chess::setSuit(seat, 1);
        TzAnimationFactory::purgeSingleton();
        DemoUiTest::TearDown();
    }
    // The picture at a data path, decoded; empty when it is missing.
    static engine::Image picture(const std::string& relative) {
        // The image starts out empty and stays so when no file is found, which lets callers test
        // empty() for both a missing and an undecodable picture.
        engine::Image image;
        if (const char* path = TzPath::getResourceFile(nullptr, relative.c_str()))
            image.initWithFile(path);
        return image;
    }
    static bool animates(int id) {
        // The same number serves as both ids, and a null animation means that it could not be
        // built.
        return TzAnimationFactory::getSingleton()->generateAnimationFormPlist(id, id, 0) != nullptr;
    }
};

TEST_F(DemoArtTest, EveryPieceOfEverySeatSuitAndLevelHasItsFaceAndFireAnimation) {
    // These settings belong to the class and not to a piece. Fixing them keeps the outcome
    // independent of tests that ran earlier.
    chess::setUserCurOrder(1);
    chess::setUserCurColor(1);
    for (int suit : {1, 2}) {
        // All four seats get the same suit, so whichever seat a piece belongs to, its face comes
        // from the suit under test.
        for (int seat = 1; seat <= 4; ++seat) chess::setSuit(seat, suit);
        for (int data = 1; data <= 28; ++data) {
            chess* piece = chess::createChess(0, 0);
            ASSERT_NE(piece, nullptr);
            piece->setChessData(data, false);
            for (int level : {1, 2, 3}) {
                // The kind is read back from the piece because the 28 data values are not
                // themselves the kinds used in file names.
                const int kind = piece->getChessData();
                // Only kind 2 has a picture for each level. For the others the break ends the
                // level loop after level 1 and goes on to the next data value.
                if (kind != 2 && level > 1) break;
                SCOPED_TRACE("suit " + std::to_string(suit) + " data " + std::to_string(data) +
                             " level " + std::to_string(level));
                piece->setLev(level, false);
                const int s = piece->getSuitType(), c = piece->getChessColor();
                // Suit type 1, colour 2, kind 2 at level 3 gives img/chess/1/12123.png; kind 5 in
                // the same suit and colour gives img/chess/1/12151.png.
                const engine::Image face = picture(
                    "img/chess/" + std::to_string(s) + "/" + std::to_string(s) + std::to_string(c) +
                    "1" + std::to_string(kind) + std::to_string(kind == 2 ? level : 1) + ".png");
                ASSERT_FALSE(face.empty());
                EXPECT_LE(face.width(), 74);
                EXPECT_LE(face.height(), 74);
                // Only pieces of kind 2 are asked for a fire animation, once for each of their
                // levels.
                if (kind == 2) {
                    EXPECT_TRUE(animates(piece->getFireIndex()));
                }
            }
        }
    }
    chess* piece = chess::createChess(0, 0);
    // These effects do not depend on the suit and data loops above, so one fresh piece is enough
    // to ask for their ids.
    for (int level : {1, 2, 3}) EXPECT_TRUE(animates(piece->getEffectIndex(level, 1, 0)));
    EXPECT_TRUE(animates(piece->getEffectIndex(1, 4, 0)));  // a piece's death
    EXPECT_TRUE(animates(9000));                            // the fight
}

TEST_F(DemoArtTest, WindowsBadgesStripsAndTheStartShowHaveTheirPictures) {
    for (const char* name :
         {"img000900", "img00220", "img00500", "img00501", "img00502", "img00333", "img00601",
          "img00602", "img00202", "img00211", "img00214"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(picture(std::string("img/") + name + ".png").empty());
    }
    // The "0" belongs to the fixed prefix and is no padding: step 9 is numSP09 and step 10 is
    // numSP010.
    for (int steps = 1; steps <= 12; ++steps)
        EXPECT_FALSE(picture("img/num/numSP0" + std::to_string(steps) + ".png").empty()) << steps;
    // Digit strips hold 12 glyphs of one width: the number widgets divide by 12.
    for (const std::string strip : {"num00", "num01", "num02", "num03", "num04", "num05", "num06",
                                    "num07", "num08", "time00", "time01"}) {
        SCOPED_TRACE(strip);
        const engine::Image image = picture("img/num/" + strip + ".png");
        ASSERT_FALSE(image.empty());
        // A strip 240 pixels wide gives glyphs of 20; with a remainder the cuts would drift off
        // the digits.
        EXPECT_EQ(image.width() % 12, 0);
    }
}

TEST_F(DemoArtTest, BothLanguageTablesHoldTheKeysTheLibraryLooksUp) {
    for (const char* table : {"data/tip.txt", "data/lang/en/tip.txt", "data/lang/zh/tip.txt"}) {
        SCOPED_TRACE(table);
        const char* path = TzPath::getResourceFile(nullptr, table);
        // Stops the test here, so parse is never handed a null path.
        ASSERT_NE(path, nullptr);
        auto* texts = TzEngine::LanguageTextParser::getSingleton();
        texts->parse(path);
        for (int n = 4; n <= 11; ++n) {
            // The zeros are fixed text here as well, so 4 gives str00004 and 10 gives str000010.
            const std::string key = "str0000" + std::to_string(n);
            // A value equal to its own key counts as a missing entry, hence the comparison with
            // the key instead of with an empty text.
            EXPECT_NE(std::string(texts->valueOfKey(key.c_str())), key);
        }
        for (const char* key :
             {"tip101", "tip102", "tip103", "tip104", "tip105", "tip201", "tip202"})
            EXPECT_NE(std::string(texts->valueOfKey(key)), key);
    }
}

}  // namespace
