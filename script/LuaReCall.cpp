#include "script/LuaReCall.h"

#include "engine/lua/ScriptEngine.h"

namespace TzEngine {

namespace {
LuaReCall* g_reCall = nullptr;

void releaseHandler(int& handler) {
    if (handler == 0) return;
    if (engine::ScriptEngine* engine = engine::ScriptEngineManager::shared().getScriptEngine()) {
        engine->releaseHandler(handler);
    }
    handler = 0;
}
}  // namespace

LuaReCall* LuaReCall::getSingleton() {
    if (!g_reCall) g_reCall = new LuaReCall();
    return g_reCall;
}

void LuaReCall::purgeSingleton() {
    if (g_reCall) g_reCall->release();
    g_reCall = nullptr;
}

LuaReCall::~LuaReCall() { releaseHandler(m_handler); }

void LuaReCall::setText(const char* text) { m_text = TzString(text ? text : ""); }

void LuaReCall::setReturnSelector(engine::Ref* target, SEL_ReCall method) {
    m_target = target;
    m_method = method;
}

void LuaReCall::luasetSelector(int handler) {
    releaseHandler(m_handler);
    m_handler = handler;
}

void LuaReCall::reCall() {
    if (m_target && m_method) (m_target->*m_method)(this);
    m_target = nullptr;
    m_method = nullptr;
    if (m_handler != 0) {
        int handler = m_handler;
        m_handler = 0;
        if (engine::ScriptEngine* engine = engine::ScriptEngineManager::shared().getScriptEngine()) {
            engine->executeHandler(handler, 0);
            engine->releaseHandler(handler);
        }
    }
}

}  // namespace TzEngine
