/*
 * Turns one "_"-separated string into a pop-up grid of text buttons and reports the tapped one to
 * a script handler. newStringList gives an empty framed window; createMenu then sizes it, fills
 * the frame with buttons and hangs it on the running scene's UI node. A tap comes back through
 * onEntryClicked, which calls the handler first and then takes the menu off its parent. The
 * button's tag is what links a tap to its entry, and createMenu does nothing until init has made
 * the frame.
 */
#include "game/menuList.h"

#include <vector>

#include "ui/Game/src/TzBaseScene.h"
#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzDragNode.h"
#include "ui/Game/src/TzLabel.h"
#include "ui/Game/src/DisplayScale.h"
#include "core/TzString.h"
#include "engine/base/Log.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/scene/Director.h"
#include "ui/Game/src/TzUiConstants.h"

namespace TzEngine {

namespace {

constexpr unsigned char kFormButton = 2;
constexpr float kColumnGap = 20;
constexpr float kRowGap = 4;

}  // namespace

menuList* menuList::newStringList() {
    menuList* menu = new menuList();
    // Handed to the pool before init runs, so a menu whose init fails needs no separate delete.
    menu->autorelease();
    return menu->init() ? menu : nullptr;
}

menuList::menuList() = default;

menuList::~menuList() {
    // Gives back the reference taken by assignRetained in init; the pointer is still null when
    // init stopped before that.
    if (m_pFrame) m_pFrame->release();
}

bool menuList::init() {
    if (!TzWindow::init()) return false;
    setTag(kMenuTag);
    setAnchorPoint(engine::Point(0.5f, 0.5f));
    const engine::Size win = engine::Director::shared().getWinSize();
    setPosition(engine::Point(win.width / 2, win.height / 2));
    setFrameVisibled(false);

    TzDragNode* frame = TzDragNode::node();
    ENGINE_FAIL_COND_V(!frame, false, "menuList: no frame node");
    frame->setTag(kFrameTag);
    frame->setFrameVisibled(true);
    frame->setFrameType(EnumFrameTypeLine);
    frame->setPosition(engine::Point(0, -10));
    frame->setContentSize(getContentSize());
    addChild(frame);
    engine::assignRetained(m_pFrame, frame);
    return true;
}

void menuList::createMenu(const char* /*text*/, int columns, const char* entries) {
    if (columns < 1 || !m_pFrame) return;
    const TzStringMap parts = TzString(entries ? entries : "").split("_");
    std::vector<TzString> names;
    for (const auto& part : parts) names.push_back(part.second);

    const int count = static_cast<int>(names.size());
    // Rounds up, so a part-filled last row still gets its height: 7 entries in 3 columns give (7 +
    // 2) / 3 = 3 rows, hence height 190 and width 380.
    const int rows = (count + columns - 1) / columns;
    const float height = kEntryHeight * rows + 40;
    const float width = kEntryWidth * columns + 20;
    setContentSize(engine::Size(width + 20, height + 35));
    m_pFrame->setContentSize(engine::Size(width + 35, height + 35));

    const float step = kEntryHeight + kRowGap;
    for (int i = 0; i < count; ++i) {
        TzButton* button = TzButton::button(kFormButton);
        // A skipped button leaves a gap in the grid, but later buttons keep the tags that match
        // their place in `entries`.
        if (!button) continue;
        button->setTag(i);
        button->setContentSize(engine::Size(kEntryWidth, kEntryHeight));
        if (columns == 1) {
            button->setAnchorPoint(engine::Point(0.5f, 0.5f));
            button->setPosition(
                engine::Point(m_pFrame->getContentSize().width / 2, height - step * i - 16));
        } else {
            button->setAnchorPoint(engine::Point(0, 0));
            // With 6 entries in 3 columns the height is 140, so entry 4 (column 1, row 1) lands at
            // x = 140 + 15 = 155 and y = 140 - 8 - 108 = 24.
            button->setPosition(engine::Point((kEntryWidth + kColumnGap) * (i % columns) + 15,
                                              height - 8 - step * (i / columns + 1)));
        }
        // Qualified: TzNode's members would hide the display helpers.
        if (TzLabel* label = TzLabel::labelWithStringFont(
                names[i].getData(), ::getDefaultFontName(), ::getFontSize(15.0f))) {
            label->setAnchorPoint(engine::Point(0.5f, 0.5f));
            label->setTag(kLabelTag);
            label->setPosition(engine::Point(kEntryWidth / 2, kEntryHeight / 2));
            button->addChild(label);
        }
        button->setSelectorOnButtonClicked(this, callfuncN_selector(menuList::onEntryClicked));
        m_pFrame->addChild(button);
    }

    TzBaseScene* scene = TzBaseScene::getRunningScene();
    TzNode* uiNode = scene ? scene->getUINode() : nullptr;
    ENGINE_FAIL_COND(!uiNode, "menuList: no running base scene to show the menu on");
    // A menu already on this UI node stays put; one under another parent is detached first, as a
    // node has one parent at a time.
    if (getParent() != uiNode) {
        if (getParent()) removeFromParentAndCleanup(false);
        uiNode->addChild(this);
    }
}

void menuList::luasetSelector(int handler) {
    m_handler.reset(handler);
}

void menuList::onEntryClicked(engine::Node* button) {
    // The handler may drop the script's last reference to the menu.
    if (button && !m_handler.call(this, {button->getTag()})) return;
    // Looked up after the call because the handler may itself have removed the menu. A null button
    // skips the handler but still closes the menu.
    if (getParent()) removeFromParentAndCleanup(true);
}

}  // namespace TzEngine
