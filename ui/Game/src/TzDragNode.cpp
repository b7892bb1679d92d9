/*
 * Turns a long press into a drag by moving the node between parents, and draws an optional
 * stretched frame. touchesBegan claims the shared s_pCurrentNode and starts a timer;
 * anchorTouchStatus saves the home parent, position, tag and z-order and then lifts the node;
 * touchesMoved applies finger deltas; touchesEnded undoes the lift and reports the drop.
 * m_ucDragState goes from idle to waiting to dragging and back, and touchesEnded reads it to tell
 * an unfinished press from a real drag.
 */
#include "ui/Game/src/TzDragNode.h"

#include <climits>

#include "ui/Game/src/TzBaseScene.h"
#include "ui/Game/src/TzPictureTile.h"
#include "core/TzDetectLogObject.h"
#include "core/TzString.h"
#include "core/TzPoint9Atlas.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchSet.h"
#include "engine/base/CallOut.h"
#include "engine/scene/Director.h"
#include "engine/scene/actions/ActionInterval.h"
#include "ui/Game/src/TzUiConstants.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzDragNode, TzNode)

namespace {

// Not retained. touchesBegan sets it, touchesEnded clears it, and the destructor clears it if the
// node dies first; while it is set, no drag node can start a new press.
TzDragNode* s_pCurrentNode = nullptr;

constexpr float kLongPressSeconds = 0.5f;
constexpr float kLiftSeconds = 0.2f;
constexpr float kLiftScale = 1.5f;

struct FrameSkin {
    const char* image;
    const char* description;
};

// Indexed by the type passed to setFrameType, so the order of the rows matters. Rows 2 and 3 share
// one description file and differ only in the image.
const FrameSkin kFrameSkins[] = {
    {"kernal/frame.png", "kernal/frame.txt"},
    {"kernal/Tip.png", "kernal/Tip.txt"},
    {"kernal/Form.png", "kernal/Form.txt"},
    {"kernal/FormSelect.png", "kernal/Form.txt"},
};

}  // namespace

TzDragNode* TzDragNode::node() {
    TzDragNode* node = new TzDragNode();
    // Autoreleased before init, so a node whose init fails is still freed without an explicit
    // delete.
    node->autorelease();
    return node->init() ? node : nullptr;
}

TzDragNode* TzDragNode::getCurrentNode() {
    return s_pCurrentNode;
}

TzDragNode::TzDragNode() = default;

TzDragNode::~TzDragNode() {
    // A pointer left behind here would dangle and also block every later press, since touchesBegan
    // refuses to start while it is set.
    if (s_pCurrentNode == this) s_pCurrentNode = nullptr;
    // Still set only when the node dies between lift and release; touchesEnded otherwise hands
    // this reference back.
    if (m_pHomeParent) m_pHomeParent->release();
    delete m_pFrame;
}

TzDragNodeDelegate* TzDragNode::getDelegate() const {
    return m_pDelegate;
}

void TzDragNode::setDelegate(TzDragNodeDelegate* delegate) {
    m_pDelegate = delegate;
}

void TzDragNode::setDragEnabled(bool enabled) {
    setIsTouchEnabled(enabled);
}

bool TzDragNode::getDragEnabled() const {
    return getIsTouchenabled();
}

void TzDragNode::setFrameWithFile(const char* image, const char* description) {
    TZ_TRACE_SCOPE();
    // The old frame goes first, so null paths or a failed load leave m_pFrame null and draw skips
    // it.
    delete m_pFrame;
    m_pFrame = nullptr;
    if (!image || !description) return;
    TzPoint9Atlas* frame = new TzPoint9Atlas();
    if (!frame->initWithFile(image, description)) {
        delete frame;
        return;
    }
    m_pFrame = frame;
    layoutFrame();
}

void TzDragNode::setFrameType(unsigned char type) {
    // With four rows, types 0 to 3 pass and 4 or more leave the present frame alone.
    if (type >= sizeof(kFrameSkins) / sizeof(kFrameSkins[0])) return;
    const FrameSkin& skin = kFrameSkins[type];
    const std::unique_ptr<TzString> image = findSkin("TzDragNode", skin.image);
    const std::unique_ptr<TzString> description = findSkin("TzDragNode", skin.description);
    // Both files must be found before setFrameWithFile is called, because that call discards the
    // current frame at once.
    if (!image || !description) return;
    setFrameWithFile(image->getData(), description->getData());
}

void TzDragNode::setFrameVisibled(bool visible) {
    m_bFrameVisible = visible;
}

bool TzDragNode::getFrameVisibled() const {
    return m_bFrameVisible;
}

void TzDragNode::luaSetSelectorOnDragBegin(int handler) {
    m_dragBeginHandler.reset(handler);
}

void TzDragNode::luaSetSelectorOnDragEnd(int handler) {
    m_dragEndHandler.reset(handler);
}

void TzDragNode::setContentSize(const engine::Size& size) {
    TzNode::setContentSize(size);
    layoutFrame();
}

void TzDragNode::layoutFrame() {
    // setContentSize can run before a frame is loaded; setFrameWithFile calls this again once
    // there is one.
    if (!m_pFrame) return;
    const float scale = engine::Director::shared().getContentScaleFactor();
    const engine::Size& size = getContentSize();
    // The frame is laid out in pixels while the content size is in points: 100 x 40 points at
    // scale factor 2 gives Rect(0, 80, 200, 80).
    const float w = size.width * scale, h = size.height * scale;
    m_pFrame->setRect(engine::Rect(0, h, w, h));
}

void TzDragNode::draw() {
    TzNode::draw();
    if (m_bFrameVisible && m_pFrame) m_pFrame->draw();
}

engine::Point TzDragNode::positionInWorld() const {
    return convertToWorldSpace(getPosition());
}

void TzDragNode::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addStandardDelegate(this, kWidgetTouchPriority);
}

void TzDragNode::touchesBegan(engine::TouchSet* touches) {
    m_bPressPending = false;
    engine::Touch* touch = touches ? touches->anyObject() : nullptr;
    if (!touch) return;
    // Retained: clearing the set below may drop the set's reference.
    touch->retain();
    // Emptying the set hides the new touch from whoever handles the same set afterwards. The
    // position is still read below from the retained touch.
    if (m_ucDragState == kDragDragging && getIsVisible()) touches->removeAllObjects();

    const engine::Point world = touch->getLocation();
    const engine::Point view = touch->getLocationInView();
    touch->release();
    if (!isTouchInsideClip(world)) return;

    const engine::Point local = convertToNodeSpace(world);
    const engine::Size& size = getContentSize();
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(local)) return;
    // Also true when this node itself is being dragged, so a second finger cannot restart the
    // press or overwrite the saved state.
    if (s_pCurrentNode) return;

    m_ucDragState = kDragWaiting;
    s_pCurrentNode = this;
    // Reference for touchesMoved, which compares it with the node's later position to notice that
    // the node itself has moved.
    m_tPressReference = positionInWorld();
    m_bPressPending = true;
    m_tLastTouch = view;
    schedule(schedule_selector(TzDragNode::anchorTouchStatus), kLongPressSeconds);
}

void TzDragNode::anchorTouchStatus(float) {
    TZ_TRACE_SCOPE();
    // The scheduled selector would otherwise repeat every 0.5 s; removing it here makes the timer
    // fire once per press.
    unschedule(schedule_selector(TzDragNode::anchorTouchStatus));
    // Home data has to be read before the move below, which changes the parent, position, tag and
    // z-order.
    m_tHomePosition = getPosition();
    if (m_pHomeParent) m_pHomeParent->release();
    m_pHomeParent = getParent();
    if (m_pHomeParent) m_pHomeParent->retain();
    m_nHomeTag = getTag();
    m_nHomeZOrder = getZOrder();

    // Keeps the node alive while it has no parent, since removal may drop the last other
    // reference.
    retain();
    TzBaseScene* scene = TzBaseScene::getRunningScene();
    TzNode* uiNode = scene ? scene->getUINode() : nullptr;
    if (uiNode && uiNode != this) {
        const engine::Size& size = getContentSize();
        const engine::Point& anchor = getAnchorPoint();
        // Computed before the removal because the conversion depends on the present parent chain.
        // An anchor at world (100, 200) puts the node at (90, 210).
        const engine::Point world =
            convertToWorldSpace(engine::Point(size.width * anchor.x, size.height * anchor.y));
        removeFromParentAndCleanup(true);
        uiNode->addChild(this, INT_MAX, INT_MAX);
        setPosition(world.x - 10, world.y + 10);
    }
    release();

    m_ucDragState = kDragDragging;
    engine::Action* lift = engine::ScaleTo::create(kLiftSeconds, kLiftScale);
    lift->setTag(kLiftActionTag);
    runAction(lift);

    if (m_pDelegate && !engine::callOut(this, [&] { m_pDelegate->onDragBegin(this); })) return;
    // The saved tag is passed because getTag() returns INT_MAX once the node sits on the UI node.
    m_dragBeginHandler.call(this, {m_nHomeTag});
}

void TzDragNode::touchesMoved(engine::TouchSet* touches) {
    if (s_pCurrentNode != this) return;
    engine::Touch* touch = touches ? touches->anyObject() : nullptr;
    if (!touch) return;

    // Both conditions are needed: the press must still be pending and the timer must already have
    // lifted the node.
    if (m_bPressPending && m_ucDragState == kDragDragging) {
        const engine::Point view = touch->getLocationInView();
        const engine::Point& position = getPosition();
        // View y grows downwards, node y upwards.
        setPosition(position.x + (view.x - m_tLastTouch.x), position.y + (m_tLastTouch.y - view.y));
        m_tLastTouch = view;
        touches->removeAllObjects();
        return;
    }
    if (m_bPressPending) {
        const engine::Point now = positionInWorld();
        // Finger movement alone does not cancel a waiting press; only movement of the node does.
        // The node stays current until the touch ends, so no other drag node can start meanwhile.
        if (now.x != m_tPressReference.x || now.y != m_tPressReference.y) {
            unschedule(schedule_selector(TzDragNode::anchorTouchStatus));
            m_bPressPending = false;
        }
    }
}

void TzDragNode::touchesEnded(engine::TouchSet*) {
    // Released before the timer fired: the press is dropped and neither the delegate nor the
    // script handler hears of it.
    if (m_ucDragState == kDragWaiting) {
        unschedule(schedule_selector(TzDragNode::anchorTouchStatus));
        m_ucDragState = kDragIdle;
    }
    if (s_pCurrentNode != this) return;
    // Cleared before the callbacks below, so they already see no current drag node.
    s_pCurrentNode = nullptr;
    if (m_ucDragState != kDragDragging) return;

    m_ucDragState = kDragIdle;
    // Taken before the node goes home, because setPosition below overwrites it.
    const engine::Point drop = getPosition();
    stopActionByTag(kLiftActionTag);
    setScale(1);

    // Same guard as in the lift: the node is without a parent between removal and addChild.
    retain();
    if (engine::Node* home = m_pHomeParent) {
        // The reference moves to the local variable, so the destructor cannot release it a second
        // time; home is released only after it has taken the node back.
        m_pHomeParent = nullptr;
        removeFromParentAndCleanup(true);
        if (TzNode* homeNode = dynamic_cast<TzNode*>(home))
            homeNode->addChild(this, m_nHomeZOrder, m_nHomeTag);
        else
            home->addChild(this, m_nHomeZOrder, m_nHomeTag);
        setPosition(m_tHomePosition);
        home->release();
    }

    release();

    if (m_pDelegate && !engine::callOut(this, [&] { m_pDelegate->onDragEnd(this, drop); })) return;
    // The tag is the home tag again after addChild. The int casts drop fractions, so a drop at
    // (12.7, 30.2) reaches the script as 12, 30, while the delegate gets the full point.
    m_dragEndHandler.call(this, {getTag(), int(drop.x), int(drop.y)});
}

void TzDragNode::touchesCancelled(engine::TouchSet* touches) {
    // A cancelled drag ends exactly like a release, so the end callbacks run for it as well.
    touchesEnded(touches);
    unschedule(schedule_selector(TzDragNode::anchorTouchStatus));
    engine::logDebug("TzDragNode: touches cancelled on %p", static_cast<void*>(this));
}

}  // namespace TzEngine
