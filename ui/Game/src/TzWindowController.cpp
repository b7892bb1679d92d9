/*
 * Ties a retained window to a script event handler and to a place in a navigation controller's
 * stack. An event passed to sendEvent reaches the matching native hook first, then the script
 * handler. A timer started at construction checks once whether the controller sits in such a
 * stack; if not, cleanup drops the handler and the timers, while the window stays held until
 * destruction.
 */
#include "ui/Game/src/TzWindowController.h"

#include <vector>

#include "ui/Game/src/TzNavigationController.h"
#include "ui/Game/src/TzWindow.h"
#include "engine/base/Array.h"
#include "engine/base/CallOut.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "ui/Game/src/TzUiConstants.h"

namespace TzEngine {

TzWindowController* TzWindowController::controllerWithWindow(TzWindow* window) {
    TzWindowController* controller = new TzWindowController();
    controller->autorelease();
    return controller->init(window) ? controller : nullptr;
}

TzWindowController::TzWindowController() {
    engine::Director::shared().getScheduler()->scheduleSelector(
        schedule_selector(TzWindowController::doCleanupIfNotBeAdded), this, 0, false);
}

TzWindowController::~TzWindowController() {
    if (m_pWindow) m_pWindow->release();
}

bool TzWindowController::init(TzWindow* window) {
    if (!window) return false;
    // Retained before the old one is released, so passing the window already held cannot free it.
    window->retain();
    if (m_pWindow) m_pWindow->release();
    m_pWindow = window;
    // A copy: a tag given to the window later does not reach the events.
    m_nTag = window->getTag();
    return true;
}

void TzWindowController::cleanup() {
    m_eventHandler.reset();
    engine::Director::shared().getScheduler()->unscheduleAllSelectorsForTarget(this);
}

void TzWindowController::luaSetSelectorOnEvent(int handler) {
    m_eventHandler.reset(handler);
}

bool TzWindowController::callEventHandler(int event) {
    // For a window tagged 7 whose pop begins, the script gets 7 and 1.
    return m_eventHandler.call(this, {m_nTag, event});
}

void TzWindowController::sendEvent(int event) {
    // The hook may drop the last other reference (a derived controller closing itself).
    const bool held = engine::callOut(this, [&] {
        switch (event) {
            case LuaControllerEventPushEnded:
                onPushEnded();
                break;
            case LuaControllerEventPopBegan:
                onPopBegan();
                break;
            case LuaControllerEventAddEnded:
                onAddEnded();
                break;
            case LuaControllerEventRemoveBegan:
                onRemovBegan();
                break;
            case LuaControllerEventBackToSelf:
                onBackToSelf();
                break;
            default:
                break;
        }
    });
    // When the hook cost the controller its last reference, members are gone, so the script
    // handler is not called.
    if (held) callEventHandler(event);
}

void TzWindowController::doCleanupIfNotBeAdded(float) {
    // Unscheduled first, which makes the check run once even for a stacked controller that skips
    // cleanup.
    engine::Director::shared().getScheduler()->unscheduleSelector(
        schedule_selector(TzWindowController::doCleanupIfNotBeAdded), this);
    const bool stacked = m_pNavigationController &&
                         m_pNavigationController->getWindowControllers()->containsObject(this);
    if (!stacked) cleanup();
}

}  // namespace TzEngine
