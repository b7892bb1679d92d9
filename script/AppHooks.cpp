/*
 * Keeps the three script handlers in one function-local static, built on first use, so the setters
 * and the call functions below share a single set.
 */
#include "script/AppHooks.h"

#include "engine/lua/ScriptHandler.h"

namespace TzEngine {

namespace {

struct Hooks {
    engine::ScriptHandler key;
    engine::ScriptHandler background;
    engine::ScriptHandler foreground;
};

Hooks& hooks() {
    static Hooks hooks;
    return hooks;
}

}  // namespace

void scriptOnKey(int handler) {
    hooks().key.reset(handler);
}

void scriptOnBackground(int handler) {
    hooks().background.reset(handler);
}

void scriptOnForeground(int handler) {
    hooks().foreground.reset(handler);
}

bool callKeyHook(const char* key) {
    // Starts at 0, so Back keeps its default when the call stores no result.
    int handled = 0;
    hooks().key.call(nullptr, {key}, &handled);
    return handled == 1;
}

void callBackgroundHook() {
    hooks().background.call(nullptr);
}

void callForegroundHook() {
    hooks().foreground.call(nullptr);
}

}  // namespace TzEngine
