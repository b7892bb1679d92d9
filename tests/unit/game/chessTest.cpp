/*
 * Tests a board piece: the values derived from its data number, the pictures it shows, and the
 * timed sequences that open, move, kill or change it. The fixture writes a small set of pictures
 * and animations to a scratch directory, with sizes that reveal which picture is loaded. The tests
 * find a piece's parts by child tag: 10 is the image, 11 the fire, 13 the name plate, 14 the step
 * badge, 15 the radar fade and 1000 an image on its way out. Suit map, user colour and user order
 * are static and shared by all pieces, so tests that change them affect later ones unless they are
 * reset.
 */
#include "game/chess.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "ui/Game/src/TzAnimationNode.h"
#include "ui/Game/src/TzImage.h"
#include "ui/Game/src/TzLabel.h"
#include "audio/TzAudioProcssor.h"
#include "core/TzAnimation.h"
#include "core/TzAnimationFactory.h"
#include "core/TzPath.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "game/ActionNode.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/ui/UiTestFixture.h"

using engine::Size;
using TzEngine::chess;
using TzEngine::TzNode;

namespace {

// A single 8 x 16 frame is enough, since the animation tests look at timing, tags and flags and
// not at pixels.
const char* kSheet = R"({
  "frames": {"a.png": {"frame": {"x": 0, "y": 0, "w": 8, "h": 16}}},
  "meta": {"image": "sheet.png"}
})";

// Two frames: at speed 12 one play takes 1/6 s, at speed 20 0.1 s.
std::string group(int id) {
    // The speed of 10 in the file is not the one used in play: the tests expect 12 for the fire
    // and 20 for the fight animation.
    return R"({"sheet": "data/ani/sheet.json", "speed": 10, "animations": {")" +
           std::to_string(id) + R"(": {"frames": ["a.png", "a.png"], "anchor": [4, 16]}}})";
}

class ChessTest : public tz_ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        root = testing_support::scratchDir("chess");
        // The directories must exist first, because an ofstream does not create them.
        ASSERT_EQ(system(("mkdir -p '" + root + "/img/chess/1' '" + root + "/img/num' '" + root +
                          "/data/ani'")
                             .c_str()),
                  0);
        // Sizes tell the pictures apart: back 60, faces 70 (kind 2 of level 3: 72), plate 40 x 20,
        // badges 10 + count.
        picture("img/img000900.png", 60, 60);
        picture("img/img00220.png", 40, 20);
        // The digits of a face's name are suit, colour, a fixed 1, kind and level. This writes
        // suit 1 at level 1 for every colour and kind; the one level 3 picture follows separately.
        for (int kind = 1; kind <= 7; ++kind)
            for (int colour = 1; colour <= 4; ++colour)
                picture(
                    "img/chess/1/1" + std::to_string(colour) + "1" + std::to_string(kind) + "1.png",
                    70, 70);
        picture("img/chess/1/11123.png", 72, 72);
        picture("img/num/numSP03.png", 13, 13);
        picture("img/num/numSP010.png", 20, 20);
        picture("data/ani/sheet.png", 8, 16);
        std::ofstream(root + "/data/ani/sheet.json") << kSheet;
        // Only these three ids have an animation: 1111 is a fire, 2201 an effect and 9000 the
        // fight. Any other id stands for a missing one.
        for (int id : {1111, 2201, 9000})
            std::ofstream(root + "/data/ani/" + std::to_string(id) + ".json") << group(id);
        TzEngine::TzPath::setUncompressPath(nullptr);
        TzEngine::TzPath::setDataPath(root.c_str());
        // These values are static and survive a test, so they are set here as well as in TearDown.
        // The tests rely on colour 1 and order 1 to find the pictures written above.
        chess::m_mapSuit.clear();
        chess::setUserCurColor(1);
        chess::setUserCurOrder(1);
    }
    void TearDown() override {
        UiTest::TearDown();
        TzEngine::TzAnimationFactory::purgeSingleton();
        TzEngine::TzAudioProcssor::purgeSingleton();
        engine::AutoreleasePool::shared().drain();
        engine::TextureCache::shared().removeAllTextures();
        TzEngine::TzPath::purgeSingleton();
        chess::m_mapSuit.clear();
        chess::setUserCurColor(1);
        chess::setUserCurOrder(1);
    }
    void picture(const std::string& name, int w, int h) {
        engine::Image image(w, h);
        // Only the alpha is set, to make the picture opaque. Colours do not matter, as the tests
        // tell pictures apart by size.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.pixelAt(x, y)[3] = 255;
        ASSERT_TRUE(image.savePng(root + "/" + name));
    }
    chess* placed(int data = 0) {
        chess* piece = chess::createChess(0, 0);
        EXPECT_NE(piece, nullptr);
        piece->setPosition(200, 100);
        ui()->addChild(piece, 1);
        // Data 0 is not passed on, which leaves the piece showing its back. An explicit
        // setChessData(0, true) would hide the image instead.
        if (data) piece->setChessData(data, true);
        return piece;
    }
    // A missing node gives -1, which matches no picture size, so a check fails instead of
    // crashing.
    static float side(TzNode* node) { return node ? node->getContentSize().width : -1; }
    // A missing node counts as not shown. A check for false therefore passes both for a hidden
    // child and for one that does not exist.
    static bool shown(TzNode* node) { return node && node->getIsVisible(); }
    // Seconds on the manual clock, rounded to whole frames.
    void seconds(double s) { step(int(s * 30 + 0.5)); }

    std::string root;
};

// Each seat owns seven consecutive numbers: the seat is (data - 1) / 7 + 1 and the kind (data - 1)
// % 7 + 1. For 20 that is seat 3 and kind 6. Data 0 is the empty value and gives 0 for both.
// getChessData returns the kind, while getData returns the whole number.
TEST(ChessValues, DerivedValuesFollowTheDataEncoding) {
    const struct {
        int data, seat, kind;
    } cases[] = {{0, 0, 0},  {1, 1, 1},  {2, 1, 2},  {7, 1, 7}, {8, 2, 1},
                 {14, 2, 7}, {20, 3, 6}, {21, 3, 7}, {28, 4, 7}};
    for (const auto& c : cases) {
        chess piece;
        piece.undoCleanupIfNotBeAdded();
        piece.setChessData(c.data, false);
        EXPECT_EQ(piece.chessPos(), c.seat) << c.data;
        EXPECT_EQ(piece.getChessData(), c.kind) << c.data;
    }

    chess piece;
    piece.undoCleanupIfNotBeAdded();
    // Colours of seats 1..4 for (local seat, local colour).
    const struct {
        int order, colour;
        int expected[4];
    } colours[] = {
        {1, 1, {1, 2, 3, 4}}, {2, 3, {4, 3, 1, 2}}, {3, 4, {1, 2, 4, 3}}, {4, 2, {3, 4, 1, 2}}};
    // In each row the local seat gets the local colour, and the four seats get four different
    // colours. With seat 2 and colour 3, seat 2 has colour 3 and seats 1, 3 and 4 have 4, 1 and 2.
    for (const auto& c : colours) {
        chess::setUserCurOrder(c.order);
        chess::setUserCurColor(c.colour);
        for (int seat = 1; seat <= 4; ++seat) {
            // Picks kind 3 of every seat, that is 3, 10, 17 and 24.
            piece.setChessData((seat - 1) * 7 + 3, false);
            EXPECT_EQ(piece.getChessColor(), c.expected[seat - 1])
                << c.order << "/" << c.colour << " seat " << seat;
        }
    }
    chess::setUserCurOrder(1);
    chess::setUserCurColor(4);
    piece.setChessData(1, false);
    EXPECT_EQ(piece.getChessColor(), 4);  // own colour 4 stays 4
    chess::setUserCurColor(1);

    // Suit map, face path (level only for kind 2), fire and effect ids.
    EXPECT_EQ(piece.getSuitType(), 1);
    chess::setSuit(3, 2);
    piece.setChessData(16, false);  // seat 3, kind 2: colour 3
    piece.setLev(4, false);
    EXPECT_EQ(piece.getSuitType(), 2);
    // Suit 2, colour 3, the fixed 1, kind 2 and level 4 make 23124. Kind 5 in the next line
    // ignores level 4 and ends in 1, and data 2 falls back to suit 1 because only suit 2 for 3 was
    // entered.
    EXPECT_STREQ(piece.facePath(16).getData(), "img/chess/2/23124.png");
    EXPECT_STREQ(piece.facePath(19).getData(), "img/chess/2/23151.png");
    EXPECT_STREQ(piece.facePath(2).getData(), "img/chess/1/11124.png");
    EXPECT_EQ(piece.getFireIndex(), 1000 + 200 + 30 + 4);
    chess::m_mapSuit.clear();

    // The id is 2000 plus 100 times the first argument plus the second: 2, 5 gives 2205. With 4 or
    // 5 in front, ten times the third is added, so 4, 6, 3 gives 2436. With 1 in front the result
    // is 2101 although the second argument is 2.
    EXPECT_EQ(piece.getEffectIndex(1, 2, 9), 2101);
    EXPECT_EQ(piece.getEffectIndex(2, 5, 9), 2205);
    EXPECT_EQ(piece.getEffectIndex(4, 6, 3), 2436);
    EXPECT_EQ(piece.getEffectIndex(5, 6, 2), 2526);
    EXPECT_EQ(piece.getEffectIndex(3, 6, 2), 2306);

    EXPECT_STREQ(chess::stepsPath(3).getData(), "img/num/numSP03.png");
    // The count is appended without padding, so the names differ in length. The name keys work
    // alike with kind + 4: kind 1 ends in 5, kind 7 in 11.
    EXPECT_STREQ(chess::stepsPath(12).getData(), "img/num/numSP012.png");
    EXPECT_STREQ(chess::nameKey(1).getData(), "str00005");
    EXPECT_STREQ(chess::nameKey(7).getData(), "str000011");

    piece.setSourcePos(12, -7);
    EXPECT_EQ(piece.getSourcePosX(), 12);
    EXPECT_EQ(piece.getSourcePosY(), -7);
}

TEST_F(ChessTest, DisplaysBackFaceNamePlateAndBadge) {
    chess* piece = placed();
    EXPECT_EQ(piece->getContentSize(), Size(74, 74));
    TzNode* image = piece->getChildByTag(10);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(side(image), 60);
    EXPECT_EQ(image->getPosition(), engine::Point(37, 37));
    // The plate does not exist while the back is shown; it appears with the first face.
    EXPECT_EQ(piece->getChildByTag(13), nullptr);

    // The count is set before the data, so the redraw for the face also creates the badge. Its
    // width of 13 is 10 + 3.
    piece->setLeftStep(3);
    piece->setChessData(3, true);
    EXPECT_EQ(piece->getChildByTag(10), image);  // reused
    EXPECT_EQ(side(image), 70);
    TzNode* plate = piece->getChildByTag(13);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getPosition(), engine::Point(50, 50));
    EXPECT_EQ(plate->getZOrder(), 2);
    auto* label = dynamic_cast<TzEngine::TzLabel*>(plate->getChildByTag(1));
    ASSERT_NE(label, nullptr);
    TzNode* badge = piece->getChildByTag(14);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(side(badge), 13);
    EXPECT_EQ(badge->getPosition(), engine::Point(4, 50));
    EXPECT_EQ(badge->getZOrder(), 3);
    // Kind 3 without fire direction: mirrored; kind 2 the opposite.
    auto* face = static_cast<TzEngine::TzImage*>(image);
    EXPECT_EQ(face->getTransform(), 2u);
    piece->setFireTRDir(true);
    piece->showChangeMir();
    EXPECT_EQ(face->getTransform(), 0u);
    // Level 3 only has a picture for kind 2, whose width of 72 shows that the level went into the
    // path.
    piece->setLev(3, true);
    piece->setChessData(2, true);
    EXPECT_EQ(side(image), 72);
    EXPECT_EQ(face->getTransform(), 2u);

    piece->setLeftStep(10);
    piece->showLeftStep(true);
    // With true the new count appears late: after 25 frames the badge still has the old picture,
    // after 35 the new one. With false, further down, the change shows at once, and a count of 0
    // hides the badge.
    step(25);
    EXPECT_EQ(side(badge), 13);
    step(10);
    EXPECT_EQ(side(badge), 20);
    EXPECT_TRUE(shown(badge));
    piece->setLeftStep(0);
    piece->showLeftStep(false);
    EXPECT_FALSE(shown(badge));

    // A face whose picture is missing leaves the image as it was.
    chess::setSuit(1, 7);
    piece->setChessData(4, true);
    EXPECT_EQ(side(image), 72);
    chess::m_mapSuit.clear();

    // Data 0 hides the parts but keeps them, so the next face can show the same image, plate and
    // label again.
    piece->setChessData(0, true);
    EXPECT_FALSE(shown(image));
    EXPECT_FALSE(shown(plate));
    piece->setChessData(5, true);
    EXPECT_TRUE(shown(image));
    EXPECT_TRUE(shown(plate));
    EXPECT_TRUE(shown(label));
    piece->showBack();
    EXPECT_EQ(side(image), 60);
    EXPECT_TRUE(shown(image));
    EXPECT_FALSE(shown(plate));

    // Draws the face of another value without storing it: the picture is kind 2 while the data
    // stays 5.
    piece->showPreTempData(2);
    EXPECT_EQ(side(image), 72);
    EXPECT_EQ(piece->getData(), 5);
}

TEST_F(ChessTest, OpenFlipsAndOpenWithDeathEmptiesTheCell) {
    chess* piece = placed();
    // The data changes at once, the picture only in the middle of the flip. After four frames the
    // image is narrow but still the back; by frame ten it is the face at full width.
    piece->open(3, false);
    EXPECT_EQ(piece->getData(), 3);
    TzNode* image = piece->getChildByTag(10);
    step(4);
    EXPECT_LT(image->getScaleX(), 0.5f);
    EXPECT_EQ(side(image), 60);
    step(6);
    EXPECT_EQ(side(image), 70);
    EXPECT_FLOAT_EQ(image->getScaleX(), 1);
    EXPECT_TRUE(shown(piece->getChildByTag(13)));

    chess* dying = placed();
    // The sequence is wait, show the face, let it fly off. The value 9 is readable during the wait
    // and becomes 0 when the image leaves.
    dying->openWithDeath(9);
    TzNode* back = dying->getChildByTag(10);
    const engine::Point from = back->getPosition();
    seconds(1.25);
    EXPECT_EQ(side(back), 60);
    EXPECT_EQ(dying->getData(), 9);
    seconds(0.1);  // 1.35 s: the face is shown, the image leaves on tag 1000
    EXPECT_EQ(side(back), 70);
    EXPECT_EQ(dying->getData(), 0);
    // The leaving image moves from tag 10 to tag 1000, so that the piece can take a new image on
    // tag 10 during the flight.
    EXPECT_EQ(dying->getChildByTag(1000), back);
    EXPECT_EQ(dying->getChildByTag(10), nullptr);
    EXPECT_TRUE(shown(dying->getChildByTag(13)));
    seconds(0.3);  // 1.65 s: flying
    EXPECT_LT(back->getPosition().x, from.x);
    EXPECT_GT(back->getPosition().y, from.y);
    seconds(0.5);  // 2.15 s
    EXPECT_EQ(dying->getChildByTag(1000), nullptr);
    EXPECT_FALSE(shown(dying->getChildByTag(13)));
    EXPECT_EQ(dying->getData(), 0);
}

TEST_F(ChessTest, DeathFliesTheImageAwayNowOrDelayed) {
    chess* piece = placed(3);
    TzNode* image = piece->getChildByTag(10);
    piece->death(0, false);
    EXPECT_EQ(piece->getData(), 0);
    EXPECT_EQ(piece->getChildByTag(1000), image);
    seconds(0.25);
    // 0.25 s rounds to eight frames, about 0.27 s, so the image is a little off half a turn; the
    // tolerance of 20 degrees allows for that.
    EXPECT_NEAR(image->getRotation(), 180, 20);
    seconds(0.3);
    EXPECT_EQ(piece->getChildByTag(1000), nullptr);
    EXPECT_FALSE(shown(piece->getChildByTag(13)));

    chess* late = placed(4);
    TzNode* face = late->getChildByTag(10);
    // With true the flight starts late: there is no rotation yet at 1.7 s, and the image is gone
    // by 2.4 s.
    late->death(0, true);
    seconds(1.7);
    EXPECT_EQ(face->getRotation(), 0);
    seconds(0.7);
    EXPECT_EQ(late->getChildByTag(1000), nullptr);

    chess* none = placed(4);
    // A first argument of 1 leaves the piece untouched, data included.
    none->death(1, false);  // no outgoing image
    EXPECT_EQ(none->getData(), 4);
}

TEST_F(ChessTest, TravelVanishesOrDiesAndReturnsEmpty) {
    for (bool survives : {true, false}) {
        SCOPED_TRACE(survives ? "survives" : "loses");
        chess* piece = placed(3);
        chess* other = placed(5);
        // The third argument decides how the trip ends. With 3, the piece's own value, the image
        // simply vanishes on arrival; with 10 it flies off on tag 1000. The cell counts as empty
        // from the start, although the image is still shown on the way.
        piece->moveTo(300, 200, survives ? 3 : 10, 0.5f, 0.2f);
        EXPECT_EQ(piece->getZOrder(), 10);
        EXPECT_EQ(piece->getData(), 0);
        TzNode* image = piece->getChildByTag(10);
        EXPECT_TRUE(shown(image));
        seconds(0.5);
        EXPECT_EQ(piece->getPosition(), engine::Point(300, 200));
        // The piece reaches its goal after 0.5 s and stays for the further 0.2 s before the
        // outcome shows.
        seconds(0.25);  // arrived
        if (survives) {
            EXPECT_FALSE(shown(image));
            EXPECT_EQ(piece->getChildByTag(1000), nullptr);
        } else {
            EXPECT_EQ(piece->getChildByTag(1000), image);
        }
        seconds(0.55);
        // In both cases the node returns to its own cell with nothing visible, ready for new data.
        EXPECT_EQ(piece->getPosition(), engine::Point(200, 100));
        EXPECT_EQ(piece->getChildByTag(1000), nullptr);
        EXPECT_FALSE(shown(piece->getChildByTag(10)));
        EXPECT_FALSE(shown(piece->getChildByTag(13)));
        (void)other;
    }
}

TEST_F(ChessTest, DelayedChangeFliesTheOldFaceOnlyWhenItChanged) {
    chess* same = placed(3);
    // The new value equals the old one, so no image may fly off when the delay is over.
    same->setDelayData(3, 0.5f);
    seconds(0.55);
    EXPECT_EQ(same->getChildByTag(1000), nullptr);
    EXPECT_EQ(same->getData(), 3);

    chess* piece = placed(3);
    TzNode* old = piece->getChildByTag(10);
    piece->setDelayData(2, 0.5f);
    seconds(0.4);
    EXPECT_EQ(piece->getData(), 3);
    seconds(0.15);
    EXPECT_EQ(piece->getData(), 2);
    // The old image keeps its node and leaves on tag 1000, while a second node takes over tag 10
    // with the new face. Both exist until the flight ends.
    EXPECT_EQ(piece->getChildByTag(1000), old);
    TzNode* fresh = piece->getChildByTag(10);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(shown(fresh));
    seconds(0.55);
    EXPECT_EQ(piece->getChildByTag(1000), nullptr);
    EXPECT_EQ(piece->getChildByTag(10), fresh);
    EXPECT_TRUE(shown(fresh));  // the flight's end redraws the new face
}

TEST_F(ChessTest, FireEffectAndFightAnimationsPlayOnceAndGo) {
    chess* piece = placed(1);  // suit 1, colour 1, level 1: fire 1111
    piece->setFireTRDir(true);
    piece->showFire();
    EXPECT_EQ(piece->getZOrder(), 10);
    // The image is hidden while the fire plays and comes back when the animation ends.
    EXPECT_FALSE(shown(piece->getChildByTag(10)));
    auto* fire = dynamic_cast<TzEngine::TzAnimationNode*>(piece->getChildByTag(11));
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(fire->getAnimation(), nullptr);
    EXPECT_TRUE(fire->getAnimation()->getFlipX());
    EXPECT_EQ(fire->getAnimation()->getIdentifier(), 11);
    EXPECT_FLOAT_EQ(fire->getAnimation()->getSpeed(), 12);
    piece->setLeftStep(3);
    // Two frames at speed 12 last 1/6 s, which is five clock frames, so eight are enough for the
    // fire to finish.
    step(8);
    EXPECT_EQ(piece->getChildByTag(11), nullptr);
    EXPECT_TRUE(shown(piece->getChildByTag(10)));
    EXPECT_TRUE(shown(piece->getChildByTag(13)));
    EXPECT_EQ(piece->getChildByTag(14), nullptr);  // the badge stays hidden

    // Effect 2201 (e1 2, e2 1): after 0.6 s, then gone; the face stays as it is.
    piece->showEffect(2, 1, 0);
    // The effect is only added when its delay of 0.6 s is over, so the child must be missing
    // before that and present shortly after.
    seconds(0.55);
    EXPECT_EQ(piece->getChildByTag(2201), nullptr);
    seconds(0.1);
    ASSERT_NE(piece->getChildByTag(2201), nullptr);
    step(8);
    EXPECT_EQ(piece->getChildByTag(2201), nullptr);

    piece->showFightEffect();
    TzNode* image = piece->getChildByTag(10);
    seconds(0.35);
    // The fight animation hangs on the image and not on the piece, so it is looked up there.
    auto* fight = dynamic_cast<TzEngine::TzAnimationNode*>(image->getChildByTag(9000));
    ASSERT_NE(fight, nullptr);
    EXPECT_FLOAT_EQ(fight->getAnimation()->getSpeed(), 20);
    step(6);
    EXPECT_EQ(image->getChildByTag(9000), nullptr);

    // No animation for the fire id: nothing is added, the display is hidden.
    chess::setUserCurColor(2);
    // With colour 2 the fire id becomes 1000 + 100 + 20 + 1 = 1121, for which SetUp wrote no
    // animation. The effect 2909 below has none either, so its delay ends without a child.
    piece->showFire();
    EXPECT_EQ(piece->getChildByTag(11), nullptr);
    piece->showEffect(9, 9, 9);
    seconds(0.7);
    EXPECT_EQ(piece->getChildByTag(2909), nullptr);
}

TEST_F(ChessTest, RadarFadeIsCreatedByOnAndToggled) {
    chess* piece = placed(1);
    // Switching off a fade that was never on must not create the node.
    piece->showRadarFade(false);
    EXPECT_EQ(piece->getChildByTag(15), nullptr);
    piece->showRadarFade(true);
    auto* radar = dynamic_cast<TzEngine::ActionNode*>(piece->getChildByTag(15));
    ASSERT_NE(radar, nullptr);
    EXPECT_EQ(radar->getZOrder(), 2);
    EXPECT_EQ(radar->getContentSize(), Size(74, 74));
    EXPECT_EQ(radar->getFadeMode(), TzEngine::ActionNode::kFadeInOut);
    EXPECT_EQ(radar->getLowerAlpha(), 30);
    EXPECT_EQ(radar->getUpperAlpha(), 180);
    EXPECT_EQ(radar->getBackgroundColor(), engine::Color4B(130, 30, 150, 200));
    // The fade starts at alpha 200, above its upper bound of 180, and is pulled into the range
    // first. Three frames later it is 15 lower.
    step(4);
    EXPECT_EQ(radar->getBackgroundColor().a, 180);  // clamped to the upper bound
    step(3);
    EXPECT_EQ(radar->getBackgroundColor().a, 165);
    piece->showRadarFade(false);
    EXPECT_FALSE(radar->getIsVisible());
    // A hidden fade stands still: alpha is 165 before and after the nine frames. Switching on
    // again uses the same node.
    step(9);
    EXPECT_EQ(radar->getBackgroundColor().a, 165);
    piece->showRadarFade(true);
    EXPECT_TRUE(radar->getIsVisible());
    EXPECT_EQ(piece->getChildByTag(15), radar);
}

TEST_F(ChessTest, DrawOrderGoesToTenAndToTheLineOrder) {
    chess* piece = placed(1);
    // The value stored here is the order that changeDrawOrderToLine restores after the piece was
    // raised to 10.
    piece->setPosForText(4);
    piece->changeDrawOrder();
    EXPECT_EQ(piece->getZOrder(), 10);
    piece->changeDrawOrderToLine();
    EXPECT_EQ(piece->getZOrder(), 4);
    chess* loose = chess::createChess(1, 2);
    loose->changeDrawOrder();  // no parent: nothing
    EXPECT_EQ(loose->getZOrder(), 0);
}

}  // namespace
