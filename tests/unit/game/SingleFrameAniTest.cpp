/*
 * Checks the motions of a picture node by stepping frames and comparing position, scale and
 * rotation with values worked out by hand. At 30 frames a second, step(3) is 0.1 s. Starting a
 * motion replaces the running one and goes on from the state the picture has at that moment, so
 * later expectations in a test depend on where the earlier steps left it.
 */
#include "game/SingleFrameAni.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/TzPath.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/ui/UiTestFixture.h"

using engine::Point;
using TzEngine::SingleFrameAni;

namespace {

class SingleFrameAniTest : public tz_ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        root = testing_support::scratchDir("singleframeani");
        writePicture(root + "/img/star.png", 20, 10, engine::Color4B(255, 128, 0, 255));
        TzEngine::TzPath::setUncompressPath(nullptr);
        TzEngine::TzPath::setDataPath(root.c_str());
    }
    SingleFrameAni* placed(const Point& at) {
        SingleFrameAni* image = SingleFrameAni::create("img/star.png");
        // EXPECT, not ASSERT, since a function that returns a value cannot use the ASSERT macros.
        EXPECT_NE(image, nullptr);
        image->setPosition(at);
        ui()->addChild(image);
        return image;
    }
    std::string root;
};

void expectAt(SingleFrameAni* image, float x, float y, const char* when) {
    EXPECT_NEAR(image->getPosition().x, x, 0.01) << when;
    EXPECT_NEAR(image->getPosition().y, y, 0.01) << when;
}

TEST_F(SingleFrameAniTest, CreateResolvesThePathOrGivesNull) {
    SingleFrameAni* image = SingleFrameAni::create("img/star.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), engine::Size(20, 10));
    EXPECT_TRUE(image->isKindOfClass(&TzEngine::TzImage::classTzImage));
    EXPECT_EQ(SingleFrameAni::create(nullptr), nullptr);
    EXPECT_EQ(SingleFrameAni::create("img/missing.png"), nullptr);
    // Only the resource lookup counts: a full path that would load is not found.
    EXPECT_EQ(SingleFrameAni::create((root + "/img/star.png").c_str()), nullptr);
}

TEST_F(SingleFrameAniTest, BobAndSwayLoopAboutTheStartAndReplaceEachOther) {
    SingleFrameAni* image = placed(Point(100, 100));
    image->actionTaB();
    step(3);
    expectAt(image, 100, 90, "bob, 0.1 s");
    step(3);
    expectAt(image, 100, 80, "bob, 0.2 s");
    step(6);
    expectAt(image, 100, 100, "bob, 0.4 s");
    // A round takes 12 frames, 6 down by 20 and 6 back up, so frame 15 must match frame 3.
    step(3);
    expectAt(image, 100, 90, "bob, second round");

    // The sway stops the bob and swings about where the image is now.
    image->actionLaR();
    EXPECT_EQ(image->numberOfRunningActions(), 1u);
    step(6);
    expectAt(image, 80, 90, "sway, 0.2 s");
    step(6);
    expectAt(image, 100, 90, "sway, 0.4 s");
    // Sixty frames are five whole rounds of 0.4 s, so the picture is back where the sway began,
    // without drift.
    step(60);
    expectAt(image, 100, 90, "sway, 2.4 s");
    EXPECT_EQ(image->numberOfRunningActions(), 1u);
}

TEST_F(SingleFrameAniTest, PulseRotateAndMoveTo) {
    SingleFrameAni* image = placed(Point(50, 50));
    image->actionSaB();
    EXPECT_EQ(image->getAnchorPoint(), Point(0.5f, 0.5f));
    // Shrinking to 0.8 and growing back to 1.0 take 9 frames each, so the third sample is at the
    // small end again.
    step(9);
    EXPECT_NEAR(image->getScale(), 0.8, 0.001);
    step(9);
    EXPECT_NEAR(image->getScale(), 1.0, 0.001);
    step(9);
    EXPECT_NEAR(image->getScale(), 0.8, 0.001);

    image->rotate(1.0f);
    EXPECT_EQ(image->numberOfRunningActions(), 1u);
    // A turn takes 1.0 s, so 15 frames make 180 degrees. The 30 after that add a full turn, which
    // fmod takes off.
    step(15);
    EXPECT_NEAR(std::fmod(image->getRotation(), 360.0f), 180, 0.01);
    step(30);
    EXPECT_NEAR(std::fmod(image->getRotation(), 360.0f), 180, 0.01);

    image->moveTo(10, 20, 0.5f);
    EXPECT_EQ(image->numberOfRunningActions(), 1u);
    // Held to show that the move ended the rotation at the angle it had reached, neither finishing
    // the turn nor resetting it.
    const float angle = image->getRotation();
    step(15);
    expectAt(image, 10, 20, "moved");
    EXPECT_EQ(image->getRotation(), angle);
    EXPECT_EQ(image->numberOfRunningActions(), 0u);
}

}  // namespace
