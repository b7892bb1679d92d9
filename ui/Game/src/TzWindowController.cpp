#include "TzWindowController.h"

#include <vector>

#include "TzNavigationController.h"
#include "TzWindow.h"
#include "engine/base/Array.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "script/ScriptConstants.h"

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
    if (m_nEventHandler) {
        if (engine::ScriptEngine* scripts = engine::ScriptEngineManager::shared().getScriptEngine())
            scripts->releaseHandler(m_nEventHandler);
    }
    if (m_pWindow) m_pWindow->release();
}

bool TzWindowController::init(TzWindow* window) {
    if (!window) return false;
    window->retain();
    if (m_pWindow) m_pWindow->release();
    m_pWindow = window;
    m_nTag = window->getTag();
    return true;
}

void TzWindowController::cleanup() {
    if (m_nEventHandler) {
        if (engine::ScriptEngine* scripts = engine::ScriptEngineManager::shared().getScriptEngine())
            scripts->releaseHandler(m_nEventHandler);
        m_nEventHandler = 0;
    }
    engine::Director::shared().getScheduler()->unscheduleAllSelectorsForTarget(this);
}

void TzWindowController::luaSetSelectorOnEvent(int handler) {
    if (handler == m_nEventHandler) return;
    if (m_nEventHandler) {
        if (engine::ScriptEngine* scripts = engine::ScriptEngineManager::shared().getScriptEngine())
            scripts->releaseHandler(m_nEventHandler);
    }
    m_nEventHandler = handler;
}

void TzWindowController::sendEvent(int event) {
    // The hook may drop the last other reference (a derived controller closing itself).
    retain();
    switch (event) {
        case LuaControllerEventPushEnded: onPushEnded(); break;
        case LuaControllerEventPopBegan: onPopBegan(); break;
        case LuaControllerEventAddEnded: onAddEnded(); break;
        case LuaControllerEventRemoveBegan: onRemovBegan(); break;
        case LuaControllerEventBackToSelf: onBackToSelf(); break;
        default: break;
    }
    if (m_nEventHandler) {
        if (engine::ScriptEngine* scripts = engine::ScriptEngineManager::shared().getScriptEngine())
            scripts->executeHandler(m_nEventHandler,
                                    std::vector<double>{double(m_nTag), double(event)});
    }
    release();
}

void TzWindowController::doCleanupIfNotBeAdded(float) {
    engine::Director::shared().getScheduler()->unscheduleSelector(
        schedule_selector(TzWindowController::doCleanupIfNotBeAdded), this);
    const bool stacked = m_pNavigationController &&
                         m_pNavigationController->getWindowControllers()->containsObject(this);
    if (!stacked) cleanup();
}

}  // namespace TzEngine
