/*
 * Runs each key press through its takers in turn; Back returns at the first one found, so a press
 * a window handles does not reach the finish request.
 */
#include "app/AppKeys.h"

#include "app/AppEntry.h"
#include "ui/Game/src/TzWindow.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "script/AppHooks.h"

void AppKeys::keyBackClicked() {
    if (TzEngine::callKeyHook("back")) return;
    if (TzEngine::TzWindow* window =
            TzEngine::TzWindow::topWindow(engine::Director::shared().getRunningScene())) {
        window->closeAsBackKey();
        return;
    }
    tzAppRequestFinish();
}

void AppKeys::keyMenuClicked() {
    TzEngine::callKeyHook("menu");
}
