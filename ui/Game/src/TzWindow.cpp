#include "ui/Game/src/TzWindow.h"

#include <climits>
#include <vector>

#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzPictureTile.h"
#include "ui/Game/src/TzWindowController.h"
#include "ui/Game/src/DisplayScale.h"
#include "core/TzDetectLogObject.h"
#include "core/TzString.h"
#include "core/TzTile.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchSet.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzWindow, TzNode)

namespace {

const char* const kCloseNormal = "kernal/close-normal.png";
const char* const kCloseSelected = "kernal/close-selected.png";
const engine::Color4B kBackdropColour(0, 0, 0, 180);
constexpr float kBackdropHalf = 4800;

float contentScale() {
    return engine::Director::shared().getContentScaleFactor();
}

}  // namespace

TzWindow* TzWindow::window() {
    TzWindow* window = new TzWindow();
    window->autorelease();
    return window->init() ? window : nullptr;
}

TzWindow::TzWindow() = default;

TzWindow::~TzWindow() {
    dropTitle();
    releaseBindWndCtrl();
}

bool TzWindow::init() {
    TZ_TRACE_SCOPE();
    // The backdrop comes before TzNode::init, which fails on a second call: a second init
    // must not add another one.
    TzNode* backdrop = m_bInitCalled ? nullptr : TzNode::node();
    m_bInitCalled = true;
    if (backdrop) {
        backdrop->setContentSize(engine::Size(2 * kBackdropHalf, 2 * kBackdropHalf));
        backdrop->setPosition(engine::Point(-kBackdropHalf, -kBackdropHalf));
        backdrop->setBackgroundColor(kBackdropColour);
        addChild(backdrop);
    }
    if (!TzNode::init()) return false;

    const std::unique_ptr<TzString> normal = findSkin("TzWindow", kCloseNormal);
    const std::unique_ptr<TzString> selected = findSkin("TzWindow", kCloseSelected);
    if (normal && selected) {
        TzButton* close = TzButton::button();
        if (close) {
            close->setAnchorPoint(engine::Point(1, 0.5f));
            close->setBackgroundImage(normal->getData());
            close->setSelectedImage(selected->getData());
            close->setSelectorOnButtonClicked(this,
                                              callfuncN_selector(TzWindow::onCloseButtonClicked));
            close->setTouchRectScale(1.5f, 1.5f);
            close->setTag(kCloseButtonTag);
            addChild(close, INT_MAX);
        }
    }
    setIsTouchEnabled(true);
    setContentSize(getContentSize());
    return true;
}

void TzWindow::setContentSize(const engine::Size& size) {
    TzNode::setContentSize(size);
    if (TzButton* close = getCloseButton()) {
        const engine::Point scale = uiScale();
        close->setPosition(engine::Point(getContentSize().width - 7 * scale.x,
                                         getContentSize().height - 10 * scale.y));
    }
    placeTitle();
}

void TzWindow::placeTitle() {
    if (!m_pTitleTile || !m_pTitleTile->getTexture()) return;
    const float s = contentScale();
    const engine::Point ui = uiScale();
    // The whole texture, in the window's pixels.
    const engine::Size points = m_pTitleTile->getTexture()->contentSize();
    const engine::Size texture(points.width * s, points.height * s);
    // The title sits in a band 28 high, 10 below the window's top edge (where the close
    // button is), centred 73 from the left: measured from the top-left corner, y down, and
    // turned into the tile's bottom-left corner, y up.
    const float fromTop = (28 * s * ui.x - texture.height) / 2 + 10 * s * ui.y;
    m_pTitleTile->setPosition(engine::Point(
        73 * s * ui.x - texture.width / 2, getContentSize().height * s - fromTop - texture.height));
}

void TzWindow::showTitle(TzTile* tile, const engine::Color4B& colour) {
    m_pTitleTile = tile;
    if (!tile) return;
    tile->setColor(colour);
    placeTitle();
}

void TzWindow::setTitle(const char* text) {
    setTitle(text, kDefaultTitleFont, contentScale() * 18 * uiScale().x, engine::Color4B::white());
}

void TzWindow::setTitle(const char* text, const char* font, float size) {
    setTitle(text, font, size, engine::Color4B::white());
}

void TzWindow::setTitle(const char* text, const char* font, float size,
                        const engine::Color4B& colour) {
    TZ_TRACE_SCOPE();
    dropTitle();
    showTitle(makeTextTile("TzWindow", text, font, size), colour);
}

void TzWindow::setTitleWithImage(const char* path) {
    dropTitle();
    engine::Texture2D* texture = loadPictureImage("TzWindow", path);
    if (!texture) return;
    setTitleWithImage(path, wholeTextureInPoints(texture));
}

void TzWindow::setTitleWithImage(const char* path, const engine::Rect& rect) {
    TZ_TRACE_SCOPE();
    dropTitle();
    engine::Texture2D* texture = loadPictureImage("TzWindow", path);
    if (!texture) return;
    showTitle(makePictureTile(texture, rect), engine::Color4B::white());
}

void TzWindow::dropTitle() {
    delete m_pTitleTile;
    m_pTitleTile = nullptr;
}

void TzWindow::setCloseButtonVisibled(bool visible) {
    if (TzButton* close = getCloseButton()) close->setIsVisible(visible);
}

void TzWindow::setBackButtonVisibled(bool) {}

void TzWindow::setCloseButtonSelector(engine::Ref* target, engine::SEL_CallFuncN callback) {
    if (TzButton* close = getCloseButton()) close->setSelectorOnButtonClicked(target, callback);
}

void TzWindow::setBackButtonSelector(engine::Ref* target, engine::SEL_CallFuncN callback) {
    m_backCallback = {target, callback};
}

void TzWindow::setSelectorOnClose(engine::Ref* target, engine::SEL_CallFuncN callback) {
    m_closeCallback = {target, callback};
}

void TzWindow::setSelectorOnTouched(engine::Ref* target, engine::SEL_CallFuncN callback) {
    m_touchedCallback = {target, callback};
}

TzButton* TzWindow::getCloseButton() const {
    // Looked up, not kept: a script may remove the button like any other child.
    return dynamic_cast<TzButton*>(
        static_cast<const engine::Node*>(this)->getChildByTag(kCloseButtonTag));
}

void TzWindow::luaSetSelectorOnClose(int handler) {
    m_closeHandler.reset(handler);
}

void TzWindow::luaSetSelectorOnTouched(int handler) {
    m_touchedHandler.reset(handler);
}

void TzWindow::onCloseButtonClicked(engine::Node*) {
    if (m_bStartByNavigation) {
        m_backCallback.call(this);
    } else if (getParent()) {
        removeFromParentAndCleanup(true);
    }
}

namespace {

void findTopWindow(engine::Node* node, TzWindow*& top) {
    if (!node || !node->getIsVisible()) return;
    // Children of negative z are drawn before their parent.
    engine::Array* children = node->getChildren();
    const unsigned count = children ? children->count() : 0;
    unsigned i = 0;
    for (; i < count; ++i) {
        auto* child = static_cast<engine::Node*>(children->objectAtIndex(i));
        if (child->getZOrder() >= 0) break;
        findTopWindow(child, top);
    }
    if (auto* window = dynamic_cast<TzWindow*>(node)) top = window;
    for (; i < count; ++i)
        findTopWindow(static_cast<engine::Node*>(children->objectAtIndex(i)), top);
}

}  // namespace

TzWindow* TzWindow::topWindow(engine::Node* root) {
    TzWindow* top = nullptr;
    findTopWindow(root, top);
    return top;
}

void TzWindow::closeAsBackKey() {
    TzButton* close = getCloseButton();
    if (close && close->getIsVisible()) close->click();
}

void TzWindow::setBindWndCtrl(TzWindowController* controller) {
    if (!controller) return;
    controller->retain();
    m_pBindWndCtrl = controller;
}

void TzWindow::releaseBindWndCtrl() {
    TzWindowController* controller = m_pBindWndCtrl;
    m_pBindWndCtrl = nullptr;
    if (controller) controller->release();
}

void TzWindow::draw() {
    TzNode::draw();
    if (m_bFrameVisible && m_pTitleTile) m_pTitleTile->draw();
}

void TzWindow::removeAllChildrenWithCleanup(bool cleanup) {
    engine::Array* children = getChildren();
    if (!children) return;
    std::vector<engine::Node*> snapshot;
    const TzButton* close = getCloseButton();
    for (engine::Ref* child : *children) {
        if (child == close) continue;
        child->retain();
        snapshot.push_back(static_cast<engine::Node*>(child));
    }
    // The engine's removal tells a running child it leaves the stage, cleans it up on
    // request and clears its parent, child by child; the close button is never touched.
    for (engine::Node* child : snapshot) engine::Layer::removeChild(child, cleanup);
    for (engine::Node* child : snapshot) child->release();
}

void TzWindow::cleanup() {
    retain();
    TzNode::cleanup();
    // Cleaning up stops a running close animation, whose end would have let go of the
    // controller: drop it here so the two do not keep each other alive.
    releaseBindWndCtrl();
    release();
}

void TzWindow::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addStandardDelegate(this, kWidgetTouchPriority);
}

void TzWindow::claimAll(engine::TouchSet* touches) {
    if (getIsVisible() && touches) touches->removeAllObjects();
}

void TzWindow::touchesBegan(engine::TouchSet* touches) {
    claimAll(touches);
}
void TzWindow::touchesMoved(engine::TouchSet* touches) {
    claimAll(touches);
}
void TzWindow::touchesCancelled(engine::TouchSet* touches) {
    claimAll(touches);
}

void TzWindow::touchesEnded(engine::TouchSet* touches) {
    if (!getIsTouchEnabled() || !getIsVisible() || !touches) return;
    engine::Touch* touch = touches->anyObject();
    if (!touch) return;
    const engine::Point local = convertToNodeSpace(touch->getLocation());
    const engine::Size& size = getContentSize();
    const bool endedOutside = !engine::Rect(0, 0, size.width, size.height).containsPoint(local);
    touches->removeAllObjects();
    if (!endedOutside && getParent()) {
        // Either callback may close the window and drop its last reference.
        if (!m_touchedCallback.call(this)) return;
        if (!m_touchedHandler.call(this, {getTag()})) return;
    }
    if (endedOutside && m_bAutoClose && getParent()) {
        setIsTouchEnabled(false);
        removeFromParentAndCleanup(true);
    }
}

void TzWindow::onExit() {
    // A close callback that removes the window (again) brings the removal back here from
    // inside the callback: that inner exit does nothing and this one finishes, so the
    // callbacks run once.
    if (m_bClosing) return;
    m_bClosing = true;
    // Whoever removes the window still holds it while it leaves the stage, so the callbacks
    // cannot free it here; they are called out all the same.
    m_closeCallback.call(this);
    m_closeHandler.call(this, {getTag()});
    m_bClosing = false;
    TzNode::onExit();
}

}  // namespace TzEngine
