/*
 * Checks the short text labels that move by themselves and then leave their parent. The tests
 * start an action, advance the manual clock in frames of 1/30 s and compare position, scale and
 * parent at chosen moments. Since a label drops out of its parent when its action ends, the
 * fixture holds a reference of its own to keep it readable.
 */
#include "game/actionLabel.h"

#include <gtest/gtest.h>

#include "ui/Game/src/DisplayScale.h"
#include "tests/unit/ui/UiTestFixture.h"

using engine::Point;
using TzEngine::actionLabel;

namespace {

class ActionLabelTest : public tz_ui_test::UiTest {
protected:
    // Kept alive past its removal, so the test can look at it after it vanished.
    actionLabel* placed(const Point& at) {
        actionLabel* label = actionLabel::createActionText("Hit", ::getDefaultFontName(), 20);
        EXPECT_NE(label, nullptr);
        label->retain();
        held = label;
        label->setPosition(at);
        ui()->addChild(label);
        return label;
    }
    void TearDown() override {
        // Gives back the reference taken by retain. Tests that only use the factories leave held
        // null.
        if (held) held->release();
        UiTest::TearDown();
    }
    actionLabel* held = nullptr;
};

TEST_F(ActionLabelTest, FactoriesTakeTheFontAndRefuseANullText) {
    actionLabel* byDefault = actionLabel::createActionText("12");
    ASSERT_NE(byDefault, nullptr);
    EXPECT_STREQ(byDefault->getFontName(), ::getDefaultFontName());
    // The default size goes through getFontSize, whereas an explicit size such as 30 below is
    // taken as it is.
    EXPECT_EQ(byDefault->getFontSize(), ::getFontSize(12.0f));
    EXPECT_GT(byDefault->getContentSize().width, 0);

    actionLabel* sized = actionLabel::createActionText("12", "DejaVu Sans", 30);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->getFontSize(), 30);
    EXPECT_TRUE(sized->isKindOfClass(&TzEngine::TzLabel::classTzLabel));

    // A null text or a null font gives no label, but an empty text gives a valid one of size 0 x
    // 0.
    EXPECT_EQ(actionLabel::createActionText(nullptr), nullptr);
    EXPECT_EQ(actionLabel::createActionText("12", nullptr, 20), nullptr);
    actionLabel* empty = actionLabel::createActionText("", ::getDefaultFontName(), 20);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), engine::Size(0, 0));
}

TEST_F(ActionLabelTest, ShowActionUpRisesLingersAndVanishes) {
    actionLabel* label = placed(Point(100, 200));
    label->showActionUp();
    // 15 frames are 0.5 s, half of a rise of 100 points in one second. The label then rests for
    // 0.7 s, so it goes in frame 51.
    step(15);
    EXPECT_NEAR(label->getPosition().y, 250, 0.01);
    EXPECT_NEAR(label->getPosition().x, 100, 0.01);
    step(15);
    EXPECT_NEAR(label->getPosition().y, 300, 0.01);
    step(20);  // 1.67 s: still lingering
    EXPECT_EQ(label->getParent(), ui());
    EXPECT_NEAR(label->getPosition().y, 300, 0.01);
    step(1);  // 1.7 s
    EXPECT_EQ(label->getParent(), nullptr);
    EXPECT_EQ(label->numberOfRunningActions(), 0u);
}

TEST_F(ActionLabelTest, MoveToRunsBesideTheRise) {
    actionLabel* label = placed(Point(100, 200));
    label->showActionUp();
    label->moveTo(400, 200, 0.5f);
    EXPECT_EQ(label->numberOfRunningActions(), 2u);
    step(15);
    EXPECT_NEAR(label->getPosition().x, 400, 0.01);  // the later move writes last
    EXPECT_EQ(label->numberOfRunningActions(), 1u);
    // 15 + 36 = 51 frames, the same moment as without the move.
    step(36);  // the rise went on and still ends the label at 1.7 s
    EXPECT_EQ(label->getParent(), nullptr);
}

TEST_F(ActionLabelTest, ForPsSpeActionWaitsHiddenThenFliesScalesAndVanishes) {
    actionLabel* label = placed(Point(100, 100));
    label->forPsSpeAction(300, 50, 0.5f, 0.3f, 2.0f);
    EXPECT_FALSE(label->getIsVisible());
    // The delay of 0.3 s is nine frames, so the label must stay hidden and unmoved for the first
    // eight.
    for (int frame = 1; frame < 9; ++frame) {
        step();
        EXPECT_FALSE(label->getIsVisible()) << "frame " << frame;
        EXPECT_EQ(label->getPosition(), Point(100, 100)) << "frame " << frame;
        EXPECT_EQ(label->getScale(), 1.0f) << "frame " << frame;
    }
    step();  // 0.3 s: shown, the flight starts
    EXPECT_TRUE(label->getIsVisible());
    step(6);  // 0.2 s into the flight
    // 0.2 s of a 0.5 s flight is the fraction 0.4. That gives x 180, y 80 and a scale of 1 + (2 -
    // 1) * 0.4 = 1.4.
    EXPECT_NEAR(label->getPosition().x, 100 + 200 * 0.4, 0.01);
    EXPECT_NEAR(label->getPosition().y, 100 - 50 * 0.4, 0.01);
    EXPECT_NEAR(label->getScale(), 1.4, 0.001);
    step(8);
    EXPECT_EQ(label->getParent(), ui());
    step(1);  // 0.8 s: arrived at full scale, then gone
    EXPECT_NEAR(label->getPosition().x, 300, 0.01);
    EXPECT_NEAR(label->getScale(), 2.0, 0.001);
    EXPECT_EQ(label->getParent(), nullptr);
}

TEST_F(ActionLabelTest, WithoutAParentTheLabelStays) {
    actionLabel* label = actionLabel::createActionText("x");
    ASSERT_NE(label, nullptr);
    label->retain();
    held = label;
    label->undoCleanupIfNotBeAdded();
    label->showActionUp();
    step(60);
    // The label starts at y 0 and rises the full 100; the removal at the end must cope with a
    // missing parent.
    EXPECT_NEAR(label->getPosition().y, 100, 0.01);
    EXPECT_EQ(label->numberOfRunningActions(), 0u);
}

}  // namespace
