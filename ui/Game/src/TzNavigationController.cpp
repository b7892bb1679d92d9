/*
 * Manages a stack of window controllers, the last array entry being the top, and shows their
 * windows on the bound scene's UI node. Pushing slides a window in and adding scales it up;
 * popping and removing play the reverse and both finish in removeFromParentAction. A leaving
 * controller is dropped from the stack when its animation starts, not when it ends, and its window
 * keeps it alive until then through the bound controller reference. Hooks and script events can
 * change the stack in the middle of a method, so controllers are retained across them. Without a
 * bound scene, setting a root, pushing and adding do nothing.
 */
#include "ui/Game/src/TzNavigationController.h"

#include <vector>

#include "ui/Game/src/TzBaseScene.h"
#include "ui/Game/src/TzNode.h"
#include "ui/Game/src/TzWindow.h"
#include "ui/Game/src/TzWindowController.h"
#include "core/TzDetectLogObject.h"
#include "core/TzPath.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Array.h"
#include "engine/base/CallOut.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "ui/Game/src/TzUiConstants.h"

namespace TzEngine {

// Static, so one switch covers all navigation controllers; playOpenWindowSound reads it at the
// time of playing.
bool TzNavigationController::m_bMusciEnable = true;

namespace {

const char* const kOpenWindowSound = "common/Audio/openWindow.mp3";

// Where a push starts, relative to the screen centre; a pop moves by the opposite.
engine::Point pushOffset(int style) {
    const engine::Size win = engine::Director::shared().getWinSize();
    switch (style) {
        case NavigateStyleLeftToRight:
            return engine::Point(-win.width, 0);
        case NavigateStyleBottomToTop:
            return engine::Point(0, -win.height);
        case NavigateStyleTopToBottom:
            return engine::Point(0, win.height);
        case NavigateStyleRightToLeft:
        default:
            return engine::Point(win.width, 0);
    }
}

// The caller must release each returned controller. The copy stays valid to iterate while the
// array itself changes.
std::vector<TzWindowController*> retainedSnapshot(engine::Array* controllers) {
    std::vector<TzWindowController*> out;
    for (engine::Ref* object : *controllers) {
        object->retain();
        out.push_back(static_cast<TzWindowController*>(object));
    }
    return out;
}

}  // namespace

void TzNavigationController::setMusicEnable(bool enable) {
    m_bMusciEnable = enable;
}

bool TzNavigationController::getMusicEnable() {
    return m_bMusciEnable;
}

TzNavigationController::TzNavigationController() {
    m_pControllers = engine::Array::create();
    m_pControllers->retain();
}

TzNavigationController::~TzNavigationController() {
    // Removal without animation finishes at once, so no closing animation is started that would
    // call back into this object.
    removeAllWindowControllers(false);
    m_pControllers->release();
}

// Accepts a root only while the stack is empty. The window appears at once, with its position and
// buttons left as they are.
bool TzNavigationController::setRootWindowController(TzWindowController* controller) {
    TZ_TRACE_SCOPE();
    if (!m_pBindScene || m_pControllers->count() != 0 || !controller || !controller->getWindow())
        return false;
    controller->setNavigationController(this);
    m_pBindScene->getUINode()->addChild(controller->getWindow());
    m_pControllers->addObject(controller);
    return true;
}

void TzNavigationController::pushWindowController(TzWindowController* controller, int style) {
    TZ_TRACE_SCOPE();
    if (!m_pBindScene || !controller) return;
    // A controller with the same tag whose window is on stage blocks the push. The lookup also
    // removes matching entries whose windows have left the stage, so those do not block it.
    if (getWindowControllerByTag(controller->getTag())) return;
    TzWindow* window = controller->getWindow();
    if (!window) return;

    controller->setNavigationController(this);
    window->setCloseButtonVisibled(true);
    window->setBackButtonVisibled(false);
    window->startByNavigationController(true);
    window->setBackButtonSelector(this,
                                  callfuncN_selector(TzNavigationController::onBackButtonClicked));
    window->setAutoCloseOnTouchSpace(false);

    m_pBindScene->getUINode()->addChild(window);
    m_pControllers->addObject(controller);

    const engine::Size win = engine::Director::shared().getWinSize();
    const engine::Point centre(win.width / 2, win.height / 2);
    // With the anchor in the middle, the position is the window's centre. On a 960 x 640 screen a
    // RightToLeft push starts at (1440, 320) and moves to (480, 320).
    window->setAnchorPoint(engine::Point(0.5f, 0.5f));
    window->setPosition(centre);
    window->setPosition(centre + pushOffset(style));
    window->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kAnimationTime, centre),
         engine::CallFunc::create(this,
                                  callfunc_selector(TzNavigationController::endOfPushAction))}));
}

// Works on whatever is on top when the animation ends, which need not be the window that was
// pushed. The outer guard covers this object and the inner one the controller: if this object is
// gone nothing more is touched, if only the controller is gone the sound still plays but the event
// is skipped.
void TzNavigationController::endOfPushAction() {
    TzWindowController* top = topWindowController();
    // The hook may pop the controller, or drop this navigation controller.
    bool topHeld = true;
    if (top && !engine::callOut(
                   this, [&] { topHeld = engine::callOut(top, [&] { top->onPushEnded(); }); }))
        return;
    playOpenWindowSound();
    if (top && topHeld) top->callEventHandler(LuaControllerEventPushEnded);
}

void TzNavigationController::playOpenWindowSound() {
    if (!m_bMusciEnable) return;
    // The resolved path is kept for later pushes; a failed lookup leaves it empty and is tried
    // again next time.
    if (m_strOpenSoundPath.isEmpty()) {
        if (const char* found = TzPath::getResourceFile(nullptr, kOpenWindowSound))
            m_strOpenSoundPath = found;
    }
    if (!m_strOpenSoundPath.isEmpty())
        engine::AudioPlayer::shared().playEffect(m_strOpenSoundPath.getData(), false);
}

// The root is popped like any other entry. Stale entries on the way are dropped without events or
// animation.
void TzNavigationController::popWindowController(int style) {
    TZ_TRACE_SCOPE();
    // Stale entries (windows already off the stage) are skipped until one can slide out.
    while (m_pControllers->count() != 0) {
        TzWindowController* top = topWindowController();
        // Keeps the controller alive after the array lets go of it, until the end of this pass.
        top->retain();
        top->setNavigationController(nullptr);
        TzWindow* window = top->getWindow();
        if (!window || !window->getParent()) {
            top->cleanup();
            m_pControllers->removeObjectAtIndex(m_pControllers->count() - 1);
            top->release();
            continue;
        }

        // Marked before the event, so a script that asks to remove this controller from within the
        // event is turned away by removeWindowController.
        top->setRemoveIng(true);
        top->sendEvent(LuaControllerEventPopBegan);

        const engine::Point from = window->getPosition();
        // Moves opposite to the push offset: LeftToRight has offset (-960, 0) on a 960 wide
        // screen, so the window leaves 960 points to the right.
        const engine::Point to = from - pushOffset(style);
        window->runAction(engine::Sequence::create(
            {engine::MoveTo::create(kAnimationTime, to),
             engine::CallFuncN::createWithFunction(
                 [from](engine::Node* node) { node->setPosition(from); }),
             engine::CallFuncN::create(
                 this, callfuncN_selector(TzNavigationController::removeFromParentAction))}));

        top->cleanup();
        // From here the window holds the controller until removeFromParentAction. This must come
        // before the two releases below, which could otherwise destroy it mid-animation.
        window->setBindWndCtrl(top);
        // Removed by object, not by index, as the event above may have changed what is on top.
        m_pControllers->removeObject(top);
        top->release();
        return;
    }
}

// Last step of both pop and remove. The controller uncovered by then, if there is one, is told
// that it is on top again.
void TzNavigationController::removeFromParentAction(engine::Node* node) {
    TzWindow* window = dynamic_cast<TzWindow*>(node);
    if (window) {
        // Holds the window until the pool drains: releasing the bound controller may drop the last
        // other reference while the window is still used below.
        window->retain();
        window->autorelease();
        // Released even when the window is already off the stage: it would otherwise keep
        // its controller (which retains the window) alive for ever.
        window->releaseBindWndCtrl();
        if (window->getParent()) window->removeFromParentAndCleanup(true);
    }
    if (TzWindowController* top = topWindowController())
        top->sendEvent(LuaControllerEventBackToSelf);
}

// Unlike pushWindowController, this does not look for an equal tag first. The window keeps its
// position and only its scale is animated.
void TzNavigationController::addWindowController(TzWindowController* controller) {
    TZ_TRACE_SCOPE();
    if (!m_pBindScene || !controller || !controller->getWindow()) return;
    TzWindow* window = controller->getWindow();

    controller->setNavigationController(this);
    window->setBackButtonVisibled(false);
    window->setCloseButtonVisibled(true);
    window->setCloseButtonSelector(
        this, callfuncN_selector(TzNavigationController::onCloseButtonClicked));
    window->setAutoCloseOnTouchSpace(false);

    m_pBindScene->getUINode()->addChild(window);
    m_pControllers->addObject(controller);

    // Grows from a tenth to full size; removeWindowController shrinks it back to the same 0.1.
    window->setScale(0.1f);
    window->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kAnimationTime, 1),
         engine::CallFunc::create(this,
                                  callfunc_selector(TzNavigationController::endOfAddAction))}));
}

void TzNavigationController::endOfAddAction() {
    // The event goes to the top at the end of the animation; if another controller was added
    // meanwhile, that one receives it.
    if (TzWindowController* top = topWindowController()) top->sendEvent(LuaControllerEventAddEnded);
}

// Works for a controller anywhere in the stack. One already marked as removing is ignored, so its
// animation and event do not start twice.
void TzNavigationController::removeWindowController(TzWindowController* controller) {
    TZ_TRACE_SCOPE();
    if (m_pControllers->count() == 0 || !controller || controller->getRemoveIng()) return;
    controller->retain();
    controller->setNavigationController(nullptr);
    if (TzWindow* window = controller->getWindow()) {
        controller->setRemoveIng(true);
        controller->sendEvent(LuaControllerEventRemoveBegan);
        window->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(kAnimationTime, 0.1f),
             engine::CallFuncN::createWithFunction([](engine::Node* node) { node->setScale(1); }),
             engine::CallFuncN::create(
                 this, callfuncN_selector(TzNavigationController::removeFromParentAction))}));
        controller->cleanup();
        // Takes over keeping the controller alive during the animation, as in popWindowController.
        window->setBindWndCtrl(controller);
    } else {
        controller->cleanup();
    }
    m_pControllers->removeObject(controller);
    controller->release();
}

void TzNavigationController::removeTopWindowController() {
    TzWindowController* top = topWindowController();
    if (top && !top->getRemoveIng()) removeWindowController(top);
}

void TzNavigationController::removeWindowControllerByTag(int tag) {
    // An unknown tag gives null, which removeWindowController ignores.
    removeWindowController(getWindowControllerByTag(tag));
}

void TzNavigationController::removeAllWindowControllers(bool animated) {
    TZ_TRACE_SCOPE();
    if (animated) {
        // Each removal shortens the array at once while its animation is still running, so the
        // loop does not wait and the windows shrink together.
        while (m_pControllers->count() != 0) {
            const unsigned before = m_pControllers->count();
            removeTopWindowController();
            // A top marked as removing by its owner cannot be removed: stop rather than spin.
            if (m_pControllers->count() == before) break;
        }
        return;
    }
    // The windows report their closing to scripts, which may change the stack meanwhile.
    const std::vector<TzWindowController*> controllers = retainedSnapshot(m_pControllers);
    for (TzWindowController* controller : controllers) {
        // A controller already on its way out is left to its own animation.
        if (controller->getRemoveIng()) continue;
        TzWindow* window = controller->getWindow();
        if (window && window->getParent()) window->removeFromParentAndCleanup(true);
        controller->cleanup();
    }
    m_pControllers->removeAllObjects();
    // The snapshot's references go last, so the pointers stay valid through the loop and the
    // emptying of the array.
    for (TzWindowController* controller : controllers) controller->release();
}

// Bringing A up in the stack A, B, C gives B, C, A, so B becomes the root. Nothing happens for the
// current top or a controller outside the stack.
void TzNavigationController::bringWindowControllerToTop(TzWindowController* controller) {
    TZ_TRACE_SCOPE();
    if (!controller || m_pControllers->count() < 2 || controller == topWindowController() ||
        !m_pControllers->containsObject(controller))
        return;
    controller->retain();
    TzWindow* window = controller->getWindow();
    // Taken off directly, not through removeWindowController, which would mark the controller as
    // removing and start the closing animation. addWindowController then plays the opening one
    // again.
    if (window && window->getParent()) window->removeFromParentAndCleanup(true);
    m_pControllers->removeObject(controller);
    addWindowController(controller);
    controller->release();
}

TzWindowController* TzNavigationController::rootWindowController() const {
    if (m_pControllers->count() == 0) return nullptr;
    return static_cast<TzWindowController*>(m_pControllers->objectAtIndex(0));
}

TzWindowController* TzNavigationController::topWindowController() const {
    return static_cast<TzWindowController*>(m_pControllers->lastObject());
}

// The lookup can change the stack: a match counts only while its window is on stage, and other
// matches are removed on the way.
TzWindowController* TzNavigationController::getWindowControllerByTag(int tag) {
    unsigned i = 0;
    while (i < m_pControllers->count()) {
        auto* controller = static_cast<TzWindowController*>(m_pControllers->objectAtIndex(i));
        if (controller->getTag() != tag) {
            ++i;
            continue;
        }
        TzWindow* window = controller->getWindow();
        if (window && window->getParent()) return controller;
        const unsigned before = m_pControllers->count();
        removeWindowController(controller);
        // The removal drops it, so the next controller moved into its place.
        if (m_pControllers->count() == before) ++i;
    }
    return nullptr;
}

void TzNavigationController::onBackButtonClicked(engine::Node*) {
    // Slides out to the right, the side a RightToLeft push came from.
    popWindowController(NavigateStyleLeftToRight);
}

void TzNavigationController::onCloseButtonClicked(engine::Node*) {
    removeWindowController(topWindowController());
}

}  // namespace TzEngine
