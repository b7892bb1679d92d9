/*
 * Checks a pop-up card that is filled through setters, built by show() and closed by a button or
 * by a touch outside it. The fixture supplies the pictures and a Lua handler that records the tag
 * of the chosen button in a global string. Layout tests look through the window's direct children
 * after show() and compare sizes and positions, while touch tests tap at world positions and then
 * ask whether the window is still on the stage and what the handler recorded. Content has to be
 * set before show(), which reads it once and adds children for it.
 */
#include "game/TipWindow.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzImage.h"
#include "ui/Game/src/TzLabel.h"
#include "ui/Game/src/TzTextBox.h"
#include "core/TzPath.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Array.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/ui/UiTestFixture.h"

using engine::Point;
using engine::Size;
using TzEngine::TipWindow;
using TzEngine::TzButton;

namespace {

class TipWindowTest : public tz_ui_test::DemoUiTest {
protected:
    void SetUp() override {
        DemoUiTest::SetUp();
        if (IsSkipped()) return;
        root = setUpdateFolder("tipwindow");
        // The first picture serves enabled buttons and the second disabled ones; the test with a
        // missing picture relies on that split.
        picture("img00601.png", 120, 40);
        picture("img00602.png", 120, 40);
        picture("icon.png", 50, 50);
    }
    void picture(const std::string& name, int w, int h) {
        writePicture(root + "/img/" + name, w, h, engine::Color4B(40, 120, 200, 255));
    }
    // The handler appends, so an empty string means that it never ran, and a second call would
    // show as an extra digit.
    int pickHandler() { return appendingHandler("picked"); }
    std::string picked() { return scriptGlobal("picked"); }
    // A window with a tip, two buttons and the button list text, on the stage at (100, 50).
    TipWindow* shownCard() {
        TipWindow* window = TipWindow::create();
        EXPECT_NE(window, nullptr);
        window->setName("Sapper");
        window->setIcon("img/icon.png");
        window->setTip("clears mines");
        window->setBtnList("x");
        window->addBtn("Use", true);
        window->addBtn("Drop", true);
        window->luaSetReturnSelector(pickHandler());
        window->setPosition(Point(100, 50));
        ui()->addChild(window);
        window->show();
        step();
        return window;
    }
    template <class T>
    static std::vector<T*> childrenOf(engine::Node* node) {
        std::vector<T*> found;
        engine::Array* children = node->getChildren();
        // The guard covers a node that has no child array. The cast also accepts types derived
        // from T, and the result keeps the child order.
        for (unsigned i = 0; children && i < children->count(); ++i)
            if (auto* child = dynamic_cast<T*>(children->objectAtIndex(i))) found.push_back(child);
        return found;
    }
    static Point centreOf(engine::Node* node) {
        const Size& size = node->getContentSize();
        // Converting through the node takes in the window's own position, so the result can be
        // passed straight to tap().
        return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
    }
    bool onStage(engine::Node* node) {
        engine::Array* children = ui()->getChildren();
        return children && children->containsObject(node);
    }

    std::string root;
};

TEST_F(TipWindowTest, CreateMakesATouchEnabledFramedWindow) {
    TipWindow* window = TipWindow::create();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->getIsTouchEnabled());
    EXPECT_TRUE(window->getFrameVisibled());
    EXPECT_NE(window->getFrame(), nullptr);
    EXPECT_TRUE(window->getCloseOnOutsideTouch());
    EXPECT_EQ(window->getRuntimeClass(), &TzEngine::TzDragNode::classTzDragNode);  // its base's
}

// Height grows by 120 for a tip, 60 for an extra tip and 80 for a button list text.
TEST_F(TipWindowTest, ShowSizesTheWindowByWhatIsSet) {
    struct Case {
        const char* tip;
        const char* extra;
        const char* list;
        float height;
    };
    // The height starts from 100, so all three texts give 100 + 120 + 60 + 80 = 360. An empty
    // string counts as not set, and the two buttons add no height.
    const Case cases[] = {{nullptr, nullptr, nullptr, 100},
                          {"a", nullptr, "b", 300},
                          {nullptr, "e", nullptr, 160},
                          {"a", "e", "b", 360},
                          {"", "", "", 100}};
    for (const Case& c : cases) {
        TipWindow* window = TipWindow::create();
        ASSERT_NE(window, nullptr);
        window->setTip(c.tip);
        window->setTipExtern(c.extra);
        window->setBtnList(c.list);
        window->addBtn("one", true);
        window->addBtn("two", false);
        window->show();
        EXPECT_EQ(window->getContentSize(), Size(240, c.height))
            << (c.tip ? c.tip : "-") << (c.extra ? c.extra : "-") << (c.list ? c.list : "-");
    }
}

TEST_F(TipWindowTest, ShowLaysOutDimmerIconNameTipAndButtons) {
    TipWindow* window = shownCard();
    // The card has a tip and a list text but no extra tip: 100 + 120 + 80.
    const float H = 300;
    auto nodes = childrenOf<TzEngine::TzNode>(window);
    ASSERT_FALSE(nodes.empty());
    // The dimmer comes first among the children, ahead of the content it lies behind. Reaching
    // 4800 to each side of the window's origin, it covers the 800 x 480 stage from the card's
    // place at (100, 50).
    EXPECT_EQ(nodes[0]->getContentSize(), Size(9600, 9600));
    EXPECT_EQ(nodes[0]->getPosition(), Point(-4800, -4800));
    EXPECT_EQ(nodes[0]->getBackgroundColor(), engine::Color4B(0, 0, 0, 180));

    auto icons = childrenOf<TzEngine::TzImage>(window);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->getPosition(), Point(10, H - 60));
    // At 0.8 the 50 pixel icon is 40 high and spans y = 240 to 280, just above the tip box, whose
    // top is at 115 + 120 = 235.
    EXPECT_FLOAT_EQ(icons[0]->getScale(), 0.8f);

    auto labels = childrenOf<TzEngine::TzLabel>(window);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_STREQ(labels[0]->getText(), "Sapper");
    EXPECT_EQ(labels[0]->getPosition(), Point(138, H - 35));
    EXPECT_EQ(labels[0]->getAnchorPoint(), Point(0.5f, 0.5f));

    auto boxes = childrenOf<TzEngine::TzTextBox>(window);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->getContentSize(), Size(220, 120));
    EXPECT_EQ(boxes[0]->getPosition(), Point(10, H - 65 - 120));

    auto* first = dynamic_cast<TzButton*>(window->getChildByTag(1));
    auto* second = dynamic_cast<TzButton*>(window->getChildByTag(2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getPosition(), Point(10, 4));
    EXPECT_EQ(second->getPosition(), Point(150, 4));
}

// The line records of the tip box, for a tip with and without one "[br]".
TEST_F(TipWindowTest, ABreakMarkerSplitsTheTipIntoTwoLines) {
    auto linesOf = [this](const char* tip) {
        TipWindow* window = TipWindow::create();
        EXPECT_NE(window, nullptr);
        window->setTip(tip);
        window->show();
        auto boxes = childrenOf<TzEngine::TzTextBox>(window);
        EXPECT_EQ(boxes.size(), 1u);
        return boxes.empty() ? 0u : boxes[0]->getLineCount();
    };
    // The same words without markers serve as the baseline, so the check doesn't depend on how
    // many lines the font and box width make by wrapping.
    EXPECT_EQ(linesOf("first[br]second"), linesOf("first second") + 1);
    EXPECT_EQ(linesOf("a[br]b[br]c"), linesOf("a b c") + 2);
}

TEST_F(TipWindowTest, ButtonsWithMissingPicturesAreSkippedAndNotCounted) {
    // Without this picture the disabled button "b" cannot be made, while "a" and "c" still can.
    ASSERT_EQ(system(("rm -f '" + root + "/img/img00602.png'").c_str()), 0);
    TzEngine::TzPath::purgeSingleton();
    TzEngine::TzPath::setUncompressPath(root.c_str());
    // The sample game has every picture: the data folder here is the test folder alone.
    TzEngine::TzPath::setDataPath(root.c_str());
    TipWindow* window = TipWindow::create();
    ASSERT_NE(window, nullptr);
    window->addBtn("a", true);
    window->addBtn("b", false);
    window->addBtn(nullptr, true);
    window->addBtn("c", true);
    // The null text is dropped when it is added, but "b" is still counted here; only show() finds
    // that its picture is missing.
    EXPECT_EQ(window->getButtonCount(), 3u);
    window->show();
    EXPECT_EQ(childrenOf<TzButton>(window).size(), 2u);
    // Tags and places go to the buttons really made, so "c" gets tag 2 and the second place at x =
    // 150 rather than the third.
    auto* c = dynamic_cast<TzButton*>(window->getChildByTag(2));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getPosition(), Point(150, 4));
}

TEST_F(TipWindowTest, ShowTwiceBuildsTheContentTwiceAndSetNumShowsNothing) {
    TipWindow* window = TipWindow::create();
    ASSERT_NE(window, nullptr);
    window->setName("n");
    window->show();
    // Taken after the first show(), so that both setNum() and the second show() can be measured
    // against it.
    const unsigned once = window->getChildren()->count();
    window->setNum(42);
    EXPECT_EQ(window->getNum(), 42);
    EXPECT_EQ(window->getChildren()->count(), once);
    window->show();
    // show() adds to the earlier content without clearing it. An exact doubling also means that no
    // child was there before the first call.
    EXPECT_EQ(window->getChildren()->count(), 2 * once);
}

TEST_F(TipWindowTest, ClickingAButtonReportsItsTagAndCloses) {
    TipWindow* window = shownCard();
    // Closing takes the window off the stage, which drops the stage's reference; this one keeps
    // the pointer valid for the checks after the tap.
    window->retain();
    tap(centreOf(window->getChildByTag(2)));
    EXPECT_EQ(picked(), "2");
    EXPECT_FALSE(onStage(window));
    window->release();
}

TEST_F(TipWindowTest, DisabledButtonDoesNotClickAndTouchesStayInTheWindow) {
    TipWindow* window = TipWindow::create();
    ASSERT_NE(window, nullptr);
    window->setBtnList("x");
    window->addBtn("off", false);
    window->luaSetReturnSelector(pickHandler());
    window->setPosition(Point(100, 50));
    // A probe behind the window must not see touches that land on it.
    tz_ui_test::TapProbe* probe = tz_ui_test::TapProbe::create(engine::Rect(0, 0, 800, 480));
    // The probe is added first so that it lies behind the window; it covers the whole stage and
    // would count a tap the window let through.
    ui()->addChild(probe);
    ui()->addChild(window);
    window->show();
    step();
    tap(centreOf(window->getChildByTag(1)));
    EXPECT_EQ(picked(), "");
    EXPECT_TRUE(onStage(window));
    EXPECT_EQ(probe->taps, 0);
}

TEST_F(TipWindowTest, TouchEndingOutsideClosesWithoutCallingTheHandler) {
    TipWindow* window = shownCard();
    window->retain();
    // The card covers x = 100 to 340 and y = 50 to 350, so this tap at (220, 200) is inside and
    // the next one at (700, 20) is outside.
    tap(Point(100 + 120, 50 + 150));  // inside: stays
    EXPECT_TRUE(onStage(window));
    tap(Point(700, 20));
    EXPECT_FALSE(onStage(window));
    // Closing from outside is no choice, so the handler must stay silent rather than report some
    // default tag.
    EXPECT_EQ(picked(), "");
    window->release();
}

TEST_F(TipWindowTest, OutsideTouchKeepsTheWindowWhenTurnedOff) {
    TipWindow* window = shownCard();
    // The same tap closes the card in the test above; the flag can be changed after show() and
    // still takes effect.
    window->setCloseOnOutsideTouch(false);
    tap(Point(700, 20));
    EXPECT_TRUE(onStage(window));
}

}  // namespace
