/*
 * Checks a confirmation window in its three types: two buttons, one button, and one that closes
 * itself after a countdown. The fixture supplies pictures, the text that follows the countdown
 * number and a Lua handler that collects answers in a global string. Most tests create a window,
 * put it on the stage, then tap a button or step frames, and compare the answer and whether the
 * window has gone. Type 1 starts counting from creation, so each frame stepped afterwards,
 * including the one in the fixture's helper, belongs to its countdown.
 */
#include "game/TwoConfirmationWnd.h"

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzLabel.h"
#include "ui/Game/src/TzTextBox.h"
#include "core/TzPath.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Array.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "core/LanguageTextParser.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/ui/UiTestFixture.h"

using engine::Point;
using engine::Size;
using TzEngine::TwoConfirmationWnd;
using TzEngine::TzButton;

namespace {

class TwoConfirmationWndTest : public tz_ui_test::DemoUiTest {
protected:
    void SetUp() override {
        DemoUiTest::SetUp();
        if (IsSkipped()) return;
        root = setUpdateFolder("twoconfirmationwnd");
        picture("img00500.png", 320, 150);
        picture("img00501.png", 60, 30);
        picture("img00502.png", 60, 30);
        picture("img00333.png", 50, 30);
        std::filesystem::create_directories(root + "/data");
        // The text put after the number in the countdown label, its leading space included: 5
        // becomes "5 s".
        std::ofstream(root + "/data/tip.txt") << "\"str00004\" = \" s\"\n";
    }
    void picture(const std::string& name, int w, int h) {
        writePicture(root + "/img/" + name, w, h, engine::Color4B(90, 60, 30, 255));
    }
    // Each new handler has to start from an empty string: the loop over the closing ways expects
    // "0" in its second round, not "10".
    int answerHandler() { return appendingHandler("answers"); }
    std::string answers() { return scriptGlobal("answers"); }
    TwoConfirmationWnd* shown(int type) {
        TwoConfirmationWnd* window = TwoConfirmationWnd::create(type);
        EXPECT_NE(window, nullptr);
        window->setPosition(Point(200, 100));
        // The handler is set before any frame runs or touch arrives, so no answer can be missed.
        window->setCloseLua(answerHandler());
        ui()->addChild(window);
        step();
        return window;
    }
    static Point centreOf(engine::Node* node) {
        const Size& size = node->getContentSize();
        return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
    }
    std::string countdownText(TwoConfirmationWnd* window) {
        auto* label = dynamic_cast<TzEngine::TzLabel*>(
            window->getChildByTag(TwoConfirmationWnd::kCountdownLabelTag));
        // A missing label gives a readable mismatch in the test output instead of a null
        // dereference.
        return label ? label->getText() : "<none>";
    }
    bool onStage(engine::Node* node) {
        engine::Array* children = ui()->getChildren();
        return children && children->containsObject(node);
    }

    std::string root;
};

TEST_F(TwoConfirmationWndTest, TwoButtonWindowTakesTheBackgroundSizeAndPlacesItsButtons) {
    TwoConfirmationWnd* window = TwoConfirmationWnd::create(TwoConfirmationWnd::kTypeTwoButtons);
    ASSERT_NE(window, nullptr);
    // The window is larger than its 320 x 150 background picture by 28 in width and 10 in height.
    EXPECT_EQ(window->getContentSize(), Size(348, 160));
    EXPECT_EQ(window->getRuntimeClass(), &TzEngine::TzWindow::classTzWindow);  // its base's
    auto* yes = dynamic_cast<TzButton*>(window->getChildByTag(1));
    auto* no = dynamic_cast<TzButton*>(window->getChildByTag(0));
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(yes->getPosition(), Point(60, 18));
    EXPECT_EQ(no->getPosition(), Point(230, 18));
    EXPECT_EQ(yes->getContentSize(), Size(60, 30));
}

// The answer for each way of closing a two-button window.
TEST_F(TwoConfirmationWndTest, AnswersOneForYesAndZeroForNoAndTheCloseButton) {
    struct Case {
        const char* name;
        int tag;  // -1: the window's close button
        const char* expected;
    };
    const Case cases[] = {{"yes", 1, "1"}, {"no", 0, "0"}, {"close", -1, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoConfirmationWnd* window = shown(0);
        // Closing removes the window from the stage; this reference keeps it alive for the
        // getParent() check and is given back at the end of the round.
        window->retain();
        engine::Node* target = c.tag < 0 ? static_cast<engine::Node*>(window->getCloseButton())
                                         : window->getChildByTag(c.tag);
        ASSERT_NE(target, nullptr);
        tap(centreOf(target));
        EXPECT_EQ(answers(), c.expected);
        EXPECT_EQ(window->getParent(), nullptr);
        window->release();
        step();
    }
}

TEST_F(TwoConfirmationWndTest, OneButtonWindowAnswersOne) {
    TwoConfirmationWnd* window = shown(2);
    window->retain();
    TzButton* ok = dynamic_cast<TzButton*>(window->getChildByTag(1));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getPosition(), Point(138, 18));
    // The single button has the tag of the yes button, hence the answer "1"; nothing carries the
    // tag for no.
    EXPECT_EQ(window->getChildByTag(0), nullptr);
    tap(centreOf(ok));
    EXPECT_EQ(answers(), "1");
    EXPECT_FALSE(onStage(window));
    window->release();
}

TEST_F(TwoConfirmationWndTest, AutoCloseCountsDownEverySecondAndAnswersZeroAtTheFifthTick) {
    TwoConfirmationWnd* window = shown(1);
    window->retain();
    EXPECT_EQ(countdownText(window), "5 s");
    EXPECT_EQ(window->getCountdown(), 5);
    EXPECT_EQ(window->getChildByTag(0), nullptr);
    // The helper already ran one frame, so this ends at frame 31, just past the first tick.
    step(30);  // one second of frames
    EXPECT_EQ(countdownText(window), "4 s");
    step(30 * 3);
    EXPECT_EQ(countdownText(window), "1 s");
    EXPECT_EQ(answers(), "");
    EXPECT_TRUE(onStage(window));
    // Frames so far are 1 + 30 + 90 = 121, and 31 more reach 152, past the fifth tick at frame
    // 150.
    step(31);
    EXPECT_EQ(answers(), "0");
    EXPECT_FALSE(onStage(window));
    // Two more seconds would append another "0" to the answers if the timer were still running.
    step(60);  // the timer ended with the removal
    EXPECT_EQ(answers(), "0");
    window->release();
}

TEST_F(TwoConfirmationWndTest, AutoCloseWithoutParentGoesOnBelowZero) {
    TwoConfirmationWnd* window = TwoConfirmationWnd::create(1);
    ASSERT_NE(window, nullptr);
    window->retain();
    // The window is never put on a stage here, so its cleanup for that case is called off;
    // otherwise the countdown would not keep running.
    window->undoCleanupIfNotBeAdded();
    window->setCloseLua(answerHandler());
    // Seven seconds and two spare frames give seven ticks: 5 - 7 = -2. With no parent to be
    // removed from, passing zero neither closes the window nor answers.
    step(30 * 7 + 2);
    EXPECT_EQ(window->getCountdown(), -2);
    EXPECT_EQ(countdownText(window), "-2 s");
    EXPECT_EQ(answers(), "");
    // A second start is ignored while the label exists.
    window->startAutoClose(9);
    EXPECT_EQ(window->getCountdown(), -2);
    // The timer is still running on this parentless window, so it is stopped by hand before the
    // reference is released.
    window->cleanup();
    window->release();
}

TEST_F(TwoConfirmationWndTest, EachSetTextAddsAnotherCentredBox) {
    TwoConfirmationWnd* window = TwoConfirmationWnd::create(0);
    ASSERT_NE(window, nullptr);
    window->setText("first");
    // A null text adds no box, so of the three calls only two count below.
    window->setText(nullptr);
    window->setText("second");
    int boxes = 0;
    engine::Array* children = window->getChildren();
    for (unsigned i = 0; i < children->count(); ++i) {
        auto* box = dynamic_cast<TzEngine::TzTextBox*>(children->objectAtIndex(i));
        if (!box) continue;
        ++boxes;
        // Centring in the 348 x 160 window puts both boxes at (34, 30), the second exactly over
        // the first.
        EXPECT_EQ(box->getPosition(), Point((348 - 280) / 2.0f, (160 - 100) / 2.0f));
        EXPECT_EQ(box->getContentSize(), Size(280, 100));
    }
    EXPECT_EQ(boxes, 2);
}

TEST_F(TwoConfirmationWndTest, MissingPicturesLeaveTheirElementsOut) {
    ASSERT_EQ(
        system(("rm -f '" + root + "/img/img00500.png' '" + root + "/img/img00501.png'").c_str()),
        0);
    TzEngine::TzPath::purgeSingleton();
    TzEngine::TzPath::setUncompressPath(root.c_str());
    // The sample game has every picture: the data folder here is the test folder alone.
    TzEngine::TzPath::setDataPath(root.c_str());
    TwoConfirmationWnd* window = TwoConfirmationWnd::create(0);
    ASSERT_NE(window, nullptr);
    // Without the background picture there is no size to take over, so the window keeps the full
    // size of the stage.
    EXPECT_EQ(window->getContentSize(), engine::Director::shared().getWinSize());
    // Each button depends on its own picture alone: yes is left out with img00501.png gone, while
    // no is still made from img00502.png.
    EXPECT_EQ(window->getChildByTag(1), nullptr);
    EXPECT_NE(window->getChildByTag(0), nullptr);
}

}  // namespace
