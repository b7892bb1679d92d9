/*
 * Runs the banner shown at the start of a game frame by frame and checks its roulette: an
 * indicator switches sides on each tick, lands on the side of the first player, and later the
 * banner leaves its parent. The fixture writes small pictures to a scratch directory, and the
 * tests find plates by picture size and the indicator by tag. Three frames make one tick, so the
 * step counts in the tests are tied to that rate. The fixture holds its own reference to the
 * banner, which allows checks after its removal.
 */
#include "game/GameStartShow.h"

#include <string>

#include <gtest/gtest.h>

#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzImage.h"
#include "ui/Game/src/TzLabel.h"
#include "core/TzPath.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/ui/UiTestFixture.h"

using engine::Point;
using engine::Size;
using TzEngine::GameStartShow;

namespace {

class GameStartShowTest : public tz_ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // GoogleTest still runs TearDown after a skip, which works because show is null until
        // shown() is called.
        if (IsSkipped()) return;
        root = testing_support::scratchDir("gamestartshow");
        // The three sizes differ on purpose: platesWith recognises a name plate by its 100 by 40.
        picture("img00214.png", 100, 40);
        picture("img00202.png", 60, 60);
        picture("img00211.png", 30, 20);
        // Clearing this path and pointing the data path at the scratch directory makes the lookups
        // find the pictures written above.
        TzEngine::TzPath::setUncompressPath(nullptr);
        TzEngine::TzPath::setDataPath(root.c_str());
    }
    void TearDown() override {
        // Gives back the reference taken in shown(). A test that releases the banner itself must
        // set show to null, or it would be released twice.
        if (show) show->release();
        UiTest::TearDown();
    }
    void picture(const std::string& name, int w, int h) {
        writePicture(root + "/img/" + name, w, h, engine::Color4B(200, 100, 50, 255));
    }
    // Kept alive past its removal.
    GameStartShow* shown() {
        show = GameStartShow::create();
        EXPECT_NE(show, nullptr);
        // One reference for the fixture, besides the one its parent takes in addChild.
        show->retain();
        ui()->addChild(show);
        return show;
    }
    Point indicator() const {
        engine::Node* node = show->getChildByTag(GameStartShow::kIndicatorTag);
        // Point(-1, -1) stands for a missing indicator, so a comparison with kLeft or kRight fails
        // instead of reading through null.
        return node ? node->getPosition() : Point(-1, -1);
    }
    // Counts the plates whose first child is a label with this exact text. Children of another
    // type or size are skipped.
    int platesWith(const char* name) const {
        int found = 0;
        engine::Array* children = show->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            auto* plate = dynamic_cast<TzEngine::TzImage*>(children->objectAtIndex(i));
            if (!plate || plate->getContentSize() != Size(100, 40)) continue;
            auto* label =
                plate->getChildren()
                    ? dynamic_cast<TzEngine::TzLabel*>(plate->getChildren()->objectAtIndex(0))
                    : nullptr;
            if (label && std::string(label->getText()) == name) ++found;
        }
        return found;
    }
    std::string root;
    GameStartShow* show = nullptr;
};

TEST_F(GameStartShowTest, CreateIsACentredBannerWithoutCloseButton) {
    GameStartShow* banner = GameStartShow::create();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getContentSize(), Size(780, 200));
    EXPECT_EQ(banner->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(banner->getPosition(), Point(400, 240));
    if (banner->getCloseButton()) {
        EXPECT_FALSE(banner->getCloseButton()->getIsVisible());
    }
    EXPECT_EQ(banner->getChildByTag(GameStartShow::kIndicatorTag), nullptr);
}

TEST_F(GameStartShowTest, RouletteAlternatesThenLandsOnTheFirstPlayerAndTheBannerGoes) {
    // Only 1 puts the first player on the left; 2 and also 0 end on the right.
    for (int first : {1, 2, 0}) {
        SCOPED_TRACE(first);
        GameStartShow* banner = shown();
        banner->setTwoFighterName("Ann", "Bob", first);
        EXPECT_EQ(platesWith("Ann"), 1);
        EXPECT_EQ(platesWith("Bob"), 1);
        EXPECT_EQ(indicator(), GameStartShow::kLeft);
        for (int tick = 1; tick <= 16; ++tick) {
            step(3);
            // The indicator starts on the left, so odd ticks show it on the right and even ticks
            // on the left.
            EXPECT_EQ(indicator(), tick % 2 ? GameStartShow::kRight : GameStartShow::kLeft)
                << "tick " << tick;
        }
        step(3);  // the 17th tick, 1.7 s
        // Plain alternation would put tick 17 on the right, so ending on the left for first == 1
        // shows that the last place is chosen.
        EXPECT_EQ(indicator(), first == 1 ? GameStartShow::kLeft : GameStartShow::kRight);
        EXPECT_EQ(banner->getTicksLeft(), -1);
        step(3);  // the timer stopped
        EXPECT_EQ(indicator(), first == 1 ? GameStartShow::kLeft : GameStartShow::kRight);
        // 51 frames up to the landing, then 3 and 26 make 80; the next step is frame 81, which is
        // 2.7 s at 30 frames a second.
        step(26);  // 2.7 s minus a frame
        EXPECT_EQ(banner->getParent(), ui());
        step(1);
        EXPECT_EQ(banner->getParent(), nullptr);
        // Dropped and cleared here so that the next pass starts with a new banner and TearDown
        // does not release this one again.
        show->release();
        show = nullptr;
    }
}

TEST_F(GameStartShowTest, AMissingNameLeavesItsPlateOutAndTheRouletteRuns) {
    GameStartShow* banner = shown();
    banner->setTwoFighterName(nullptr, "Bob", 1);
    EXPECT_EQ(platesWith("Bob"), 1);
    // The count is exact, so an empty plate left for the missing name would be noticed.
    EXPECT_EQ(banner->getChildrenCount(), 2u /*window backdrops*/ + 1 + 1 + 1);
    step(3);
    EXPECT_EQ(indicator(), GameStartShow::kRight);
}

TEST_F(GameStartShowTest, FourFightersShowNothingAndRemovingEarlyStopsTheRoulette) {
    GameStartShow* banner = shown();
    const unsigned before = banner->getChildrenCount();
    banner->setFourFighterName("a", "b", "c", "d", 1);
    EXPECT_EQ(banner->getChildrenCount(), before);
    step(60);
    EXPECT_EQ(banner->getParent(), ui());

    banner->setTwoFighterName("Ann", "Bob", 1);
    // Frame 3 completes one tick and frame 4 is not enough for a second, hence kStartTicks - 1 at
    // the end.
    step(4);
    banner->removeFromParentAndCleanup(true);
    const Point at = indicator();
    // 90 frames would cover a whole run of 81, so a timer still going would have moved the
    // indicator or lowered the count.
    step(90);
    EXPECT_EQ(indicator(), at);
    EXPECT_EQ(banner->getTicksLeft(), GameStartShow::kStartTicks - 1);
}

TEST_F(GameStartShowTest, WithoutTheIndicatorPictureNothingRuns) {
    // The file has to go before the banner asks for it, so it is deleted ahead of shown().
    ASSERT_EQ(remove((root + "/img/img00211.png").c_str()), 0);
    GameStartShow* banner = shown();
    banner->setTwoFighterName("Ann", "Bob", 1);
    EXPECT_EQ(banner->getChildByTag(GameStartShow::kIndicatorTag), nullptr);
    // Well past the 81 frames of a full run, yet the banner keeps its parent and the tick count is
    // untouched.
    step(120);
    EXPECT_EQ(banner->getParent(), ui());
    EXPECT_EQ(banner->getTicksLeft(), GameStartShow::kStartTicks);
}

}  // namespace
