/*
 * Collects texts and button descriptions, then builds a modal card from them in one go. The
 * setters and addBtn() only store; show() reads it all and fixes the height first, because icon,
 * name and tip are placed down from the top edge. Two paths then lead out: a button click goes
 * through onButtonClicked() to the script handler and on to removal, while a touch that ends
 * outside can remove the window without the handler.
 */
#include "game/TipWindow.h"

#include "ui/Game/src/TextPaser.h"
#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzImage.h"
#include "ui/Game/src/TzLabel.h"
#include "ui/Game/src/TzPictureTile.h"
#include "ui/Game/src/TzTextBox.h"
#include "ui/Game/src/DisplayScale.h"
#include "core/TzPath.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchSet.h"
#include "engine/lua/ScriptEngine.h"
#include "ui/Game/src/TzUiConstants.h"

namespace TzEngine {

TipWindow* TipWindow::create() {
    TipWindow* window = new TipWindow();
    window->autorelease();
    return window->init() ? window : nullptr;
}

TipWindow::TipWindow() = default;

TipWindow::~TipWindow() {
    luaSetReturnSelector(0);
}

bool TipWindow::init() {
    if (!TzDragNode::init()) return false;
    setDragEnabled(true);
    setFrameVisibled(true);
    setFrameType(EnumFrameTypeLine);
    m_bCloseOnOutside = true;
    return true;
}

// Like the other texts, the path is read when show() runs; a later change does not alter what is
// already built.
void TipWindow::setIcon(const char* path) {
    if (path) m_strIcon = path;
}
void TipWindow::setName(const char* name) {
    if (name) m_strName = name;
}
void TipWindow::setTip(const char* tip) {
    if (tip) m_strTip = tip;
}
void TipWindow::setTipExtern(const char* tip) {
    if (tip) m_strTipExtern = tip;
}
void TipWindow::setBtnList(const char* list) {
    if (list) m_strBtnList = list;
}

// The order of the calls matters: show() numbers the buttons in that order, and the number is what
// the script handler receives.
void TipWindow::addBtn(const char* caption, bool enabled) {
    if (!caption) return;
    Button button;
    button.caption = caption;
    button.enabled = enabled;
    m_buttons.push_back(button);
}

void TipWindow::luaSetReturnSelector(int handler) {
    m_handler.reset(handler);
}

void TipWindow::show() {
    const float W = kWidth;
    // With a tip and a button list text, H is 100 + 120 + 80 = 300, which puts the icon at y 240
    // and the name at y 265. The entries of m_buttons do not count here; their row gets extra
    // height only through setBtnList().
    float H = 100;
    if (!m_strTip.isEmpty()) H += 120;
    if (!m_strTipExtern.isEmpty()) H += 60;
    if (!m_strBtnList.isEmpty()) H += 80;
    setContentSize(engine::Size(W, H));

    // Added ahead of the other content, which has to lie on top of it. The offset is half the
    // size, so the dimmer reaches 4800 points each way from the window's origin.
    if (TzNode* dimmer = TzNode::node()) {
        dimmer->setContentSize(engine::Size(9600, 9600));
        dimmer->setPosition(engine::Point(-4800, -4800));
        dimmer->setBackgroundColor(engine::Color4B(0, 0, 0, 180));
        addChild(dimmer);
    }

    if (!m_strIcon.isEmpty()) {
        // A game picture (update folder first), else the path as createImage reads it; only
        // the last miss is logged.
        const std::unique_ptr<TzString> found =
            TzPath::getResourceFileR(nullptr, m_strIcon.getData());
        TzImage* icon = TzImage::createImage(found ? found->getData() : m_strIcon.getData());
        if (icon) {
            icon->setPosition(engine::Point(10, H - 60));
            icon->setScale(0.8f);
            addChild(icon);
        }
    }

    if (TzLabel* name = TzLabel::labelWithStringFont(m_strName.getData(), getDefaultFontName(),
                                                     getFontSize(12.0f))) {
        name->setAnchorPoint(engine::Point(0.5f, 0.5f));
        name->setPosition(engine::Point(138, H - 35));
        addChild(name);
    }

    if (!m_strTip.isEmpty()) {
        // The replacement works on a copy, so the stored tip keeps its "[br]" marks.
        TzString tip = m_strTip;
        tip.replace("[br]", "#l");
        TzTextBox* box = TzTextBox::boxWithWidthHeightFont(
            unsigned(W - 20), 120, getDefaultFontName(), getFontSize(12.0f));
        if (box) {
            box->setParserDelegate(TextPaser::getSingleton());
            box->setText(tip.getData(), engine::Color4B(255, 255, 255, 255));
            box->setPosition(engine::Point(10, H - 65 - box->getContentSize().height));
            addChild(box);
        }
    }

    // Counts the buttons made, not the descriptions read. If the second of three finds no picture,
    // the first and third get x 10 and 150 and the tags 1 and 2. A disabled button takes a place
    // and a tag as well.
    int made = 0;
    for (const Button& spec : m_buttons) {
        const std::unique_ptr<TzString> path =
            findPicture("TipWindow", spec.enabled ? "img/img00601.png" : "img/img00602.png");
        if (!path) continue;
        TzButton* button = TzButton::button(0);
        if (!button) continue;
        button->setBackgroundImage(path->getData());
        button->setTitle(spec.caption.getData(), getDefaultFontName(), getFontSize(12.0f),
                         engine::Color4B(253, 230, 171, 255));
        button->setPosition(engine::Point(10 + 140.0f * made, 4));
        button->setSelectorOnButtonClicked(this, callfuncN_selector(TipWindow::onButtonClicked));
        if (!spec.enabled) button->setIsTouchEnabled(false);
        addChild(button, 0, made + 1);
        ++made;
    }
}

// A null node skips the handler and goes straight to removal. When the call gives false, the
// method returns without touching a member.
void TipWindow::onButtonClicked(engine::Node* node) {
    // The handler may close the window itself and drop its last reference.
    if (node && !m_handler.call(this, {node->getTag()})) return;
    if (getParent()) removeFromParentAndCleanup(true);
}

void TipWindow::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addStandardDelegate(this, kWidgetTouchPriority);
}

// Emptying the set, which is shared with the caller, is what hides the touches from delegates
// served later. With touch disabled the set passes on unchanged.
void TipWindow::claimAll(engine::TouchSet* touches) {
    if (touches && getIsTouchEnabled()) touches->removeAllObjects();
}

void TipWindow::touchesBegan(engine::TouchSet* touches) {
    claimAll(touches);
}
void TipWindow::touchesMoved(engine::TouchSet* touches) {
    claimAll(touches);
}
void TipWindow::touchesCancelled(engine::TouchSet* touches) {
    claimAll(touches);
}

void TipWindow::touchesEnded(engine::TouchSet* touches) {
    if (!touches || !getIsTouchEnabled()) return;
    bool outside = false;
    // One touch stands for the whole set, and it must be examined before the set is emptied below.
    // A set without touches does not count as outside, so it closes nothing.
    if (engine::Touch* touch = touches->anyObject()) {
        const engine::Point local = convertToNodeSpace(touch->getLocation());
        const engine::Size& size = getContentSize();
        outside = !engine::Rect(0, 0, size.width, size.height).containsPoint(local);
    }
    touches->removeAllObjects();
    if (outside && m_bCloseOnOutside && getParent()) {
        // Removal can drop the parent's reference, perhaps the last one, while this method is
        // still running. The extra reference lasts until the autorelease pool drains.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

}  // namespace TzEngine
