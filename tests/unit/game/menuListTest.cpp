/*
 * Builds pop-up menus from underscore-separated strings, taps their entries and checks what a Lua
 * handler hears. The fixture's handler appends each reported index to a Lua global, which the
 * tests read back as a string, so both the order and the number of calls show. A menu has no
 * parent until createMenu fills it and puts it under ui(), and a tap on an entry takes it out
 * again. The entry buttons sit in the menu's frame node with their index as tag, which is how the
 * tests find them and work out where to tap.
 */
#include "game/menuList.h"

#include <string>

#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzDragNode.h"
#include "ui/Game/src/TzLabel.h"
#include "ui/Game/src/DisplayScale.h"
#include "core/TzPath.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Array.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/ui/UiTestFixture.h"

using engine::Point;
using engine::Size;
using TzEngine::menuList;
using TzEngine::TzButton;

namespace {

class MenuListTest : public tz_ui_test::DemoUiTest {
protected:
    // A handler appending its argument to the global picked.
    int pickHandler() {
        // The global picked starts as nil, so the first call falls back to an empty string and
        // later ones extend it: 1 and then 2 give "12". EXPECT is used because ASSERT needs a
        // function returning void.
        EXPECT_TRUE(scripts->executeString(
            "__f = function(i) picked = (picked or '') .. tostring(i) end", "=fixture"));
        lua_getglobal(scripts->getLuaState(), "__f");
        // Takes the function at the top of the stack (-1), so this has to come before the stack is
        // cleared.
        const int h = scripts->retainHandler(scripts->getLuaState(), -1);
        lua_settop(scripts->getLuaState(), 0);
        return h;
    }
    std::string picked() {
        lua_getglobal(scripts->getLuaState(), "picked");
        const char* s = lua_tostring(scripts->getLuaState(), -1);
        // lua_tostring gives null for nil, so a handler that never ran reads as an empty string.
        // The text is copied before the stack is cleared, because the pointer belongs to the Lua
        // value.
        std::string out = s ? s : "";
        lua_settop(scripts->getLuaState(), 0);
        return out;
    }

    static TzButton* entry(menuList* menu, int index) {
        // Null when no child has this tag and also when the child is no TzButton.
        return dynamic_cast<TzButton*>(menu->getFrameNode()->getChildByTag(index));
    }
    static Point centreOf(TzButton* button) {
        // Half the size in the button's own space, (60, 25) for a 120 x 50 entry, becomes the
        // world point that tap() takes.
        const Size& size = button->getContentSize();
        return button->convertToWorldSpace(Point(size.width / 2, size.height / 2));
    }
};

TEST_F(MenuListTest, NewStringListIsACentredTitleLessWindowWithALineFrame) {
    menuList* menu = menuList::newStringList();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isKindOfClass(&TzEngine::TzWindow::classTzWindow));
    EXPECT_EQ(menu->getTag(), menuList::kMenuTag);
    EXPECT_EQ(menu->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(menu->getPosition(), Point(400, 240));
    EXPECT_FALSE(menu->getFrameVisibled());
    TzEngine::TzDragNode* frame = menu->getFrameNode();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(menu->getChildByTag(menuList::kFrameTag), frame);
    EXPECT_TRUE(frame->getFrameVisibled());
    EXPECT_NE(frame->getFrame(), nullptr);
    EXPECT_EQ(frame->getPosition(), Point(0, -10));
    EXPECT_EQ(frame->getContentSize(), menu->getContentSize());
    EXPECT_EQ(menu->getParent(), nullptr);
}

// Expected geometry for three entries: at[i] belongs to entry i, and anchor tells which point of
// the button that position names.
struct LayoutCase {
    int columns;
    Size menu, frame;
    Point anchor;
    Point at[3];
};

TEST_F(MenuListTest, CreateMenuLaysTheEntriesOutAndShowsTheMenu) {
    // With two columns A and B share a row, 140 apart, and C starts the next row 54 lower. With
    // one column the buttons are anchored at their middle, and 87.5 is half the frame width of
    // 175. In both cases the frame is 15 wider than the menu.
    const LayoutCase cases[] = {
        {2, Size(280, 175), Size(295, 175), Point(0, 0), {{15, 78}, {155, 78}, {15, 24}}},
        {1,
         Size(160, 225),
         Size(175, 225),
         Point(0.5f, 0.5f),
         {{87.5f, 174}, {87.5f, 120}, {87.5f, 66}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.columns);
        menuList* menu = menuList::newStringList();
        ASSERT_NE(menu, nullptr);
        menu->createMenu("unused", c.columns, "A_B_C");
        EXPECT_EQ(menu->getParent(), ui());
        EXPECT_EQ(menu->getContentSize(), c.menu);
        EXPECT_EQ(menu->getFrameNode()->getContentSize(), c.frame);
        for (int i = 0; i < 3; ++i) {
            TzButton* button = entry(menu, i);
            ASSERT_NE(button, nullptr) << i;
            EXPECT_EQ(button->getPosition(), c.at[i]) << i;
            EXPECT_EQ(button->getAnchorPoint(), c.anchor) << i;
            EXPECT_EQ(button->getContentSize(), Size(120, 50));
            auto* label = dynamic_cast<TzEngine::TzLabel*>(button->getChildByTag(1));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(std::string(label->getText()), std::string(1, char('A' + i)));
            EXPECT_EQ(label->getFontSize(), ::getFontSize(15.0f));
            EXPECT_EQ(label->getAnchorPoint(), Point(0.5f, 0.5f));
            EXPECT_EQ(label->getPosition(), Point(60, 25));
        }
        EXPECT_EQ(entry(menu, 3), nullptr);
        // Takes this menu out so that the next case does not meet it under ui().
        menu->removeFromParentAndCleanup(true);
    }
}

TEST_F(MenuListTest, ColumnsBelowOneBuildNothing) {
    for (int columns : {0, -3}) {
        menuList* menu = menuList::newStringList();
        ASSERT_NE(menu, nullptr);
        const Size before = menu->getContentSize();
        menu->createMenu(nullptr, columns, "A_B");
        EXPECT_EQ(menu->getParent(), nullptr);
        EXPECT_EQ(menu->getContentSize(), before);
        EXPECT_EQ(entry(menu, 0), nullptr);
    }
}

TEST_F(MenuListTest, TappingAnEntryReportsItsIndexAndClosesTheMenu) {
    menuList* menu = menuList::newStringList();
    ASSERT_NE(menu, nullptr);
    menu->luasetSelector(pickHandler());
    menu->createMenu("", 2, "A_B_C");
    // The tap removes the menu from its parent, so the test keeps a reference of its own to look
    // at it afterwards. The release at the end pairs with this.
    menu->retain();
    step();
    // Both points are measured in the first showing. The second one uses the same columns and
    // text, so c still hits an entry there.
    const Point b = centreOf(entry(menu, 1));
    const Point c = centreOf(entry(menu, 2));

    // The menu is modal: a tap beside its entries reaches neither them nor what lies below.
    tz_ui_test::TapProbe* below = tz_ui_test::TapProbe::create(engine::Rect(0, 0, 800, 480));
    scene->addChild(below);
    step();
    tap(Point(5, 5));
    EXPECT_EQ(below->taps, 0);
    EXPECT_EQ(menu->getParent(), ui());
    EXPECT_EQ(picked(), "");

    tap(b);
    EXPECT_EQ(picked(), "1");
    EXPECT_EQ(menu->getParent(), nullptr);
    EXPECT_EQ(menu->numberOfRunningActions(), 0u);

    // Shown again, the same menu adds a second set and goes on reporting.
    menu->createMenu("", 2, "A_B_C");
    EXPECT_EQ(menu->getParent(), ui());
    // Closing leaves the first three buttons in the frame, and this call adds three more.
    EXPECT_EQ(menu->getFrameNode()->getChildrenCount(), 6u);
    step();
    tap(c);
    EXPECT_EQ(picked(), "12");
    EXPECT_EQ(menu->getParent(), nullptr);
    menu->release();
}

TEST_F(MenuListTest, WithoutAHandlerATapStillCloses) {
    menuList* menu = menuList::newStringList();
    ASSERT_NE(menu, nullptr);
    menu->createMenu("", 1, "Only");
    step();
    const Point at = centreOf(entry(menu, 0));
    tap(at);
    // Looked up through ui() and not through menu: nothing was retained here, so the pointer may
    // be dead once the menu has closed.
    EXPECT_EQ(ui()->getChildByTag(menuList::kMenuTag), nullptr);
}

}  // namespace
