/*
 * Keeps one shared object, created on first use, where callers leave values and callbacks until
 * reCall() fires them, the native one before the script one.
 */
#include "script/LuaReCall.h"

#include "engine/base/CallOut.h"

namespace TzEngine {

namespace {
LuaReCall* g_reCall = nullptr;

}  // namespace

LuaReCall* LuaReCall::getSingleton() {
    if (!g_reCall) g_reCall = new LuaReCall();
    return g_reCall;
}

void LuaReCall::purgeSingleton() {
    if (g_reCall) g_reCall->release();
    g_reCall = nullptr;
}

LuaReCall::~LuaReCall() = default;

void LuaReCall::setText(const char* text) {
    m_text = TzString(text ? text : "");
}

// The target is not retained, so it must stay alive until reCall() has run or another target
// replaces it.
void LuaReCall::setReturnSelector(engine::Ref* target, SEL_ReCall method) {
    m_target = target;
    m_method = method;
}

void LuaReCall::luasetSelector(int handler) {
    m_handler.reset(handler);
}

void LuaReCall::reCall() {
    // Either callback may purge this singleton.
    if (m_target && m_method &&
        !engine::callOut(this,
                         [target = m_target, method = m_method, this] { (target->*method)(this); }))
        return;
    m_target = nullptr;
    m_method = nullptr;
    // A local owns the handler during the call, so a script that purges this singleton or sets a
    // new handler does not release the function still running.
    const engine::ScriptHandler handler = std::move(m_handler);
    handler.call(this, {0});
}

}  // namespace TzEngine
