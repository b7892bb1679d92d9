#include "engine/lua/ScriptHandler.h"

#include <utility>

#include "engine/base/CallOut.h"

namespace engine {

ScriptHandler::ScriptHandler(int handle) {
    reset(handle);
}

ScriptHandler::ScriptHandler(ScriptHandler&& other) noexcept
    : m_handle(std::exchange(other.m_handle, 0)),
      m_engineSerial(std::exchange(other.m_engineSerial, 0)) {}

ScriptHandler& ScriptHandler::operator=(ScriptHandler&& other) noexcept {
    if (this != &other) {
        reset();
        m_handle = std::exchange(other.m_handle, 0);
        m_engineSerial = std::exchange(other.m_engineSerial, 0);
    }
    return *this;
}

ScriptEngine* ScriptHandler::engine() const {
    ScriptEngine* current = ScriptEngineManager::shared().getScriptEngine();
    return current && current->serial() == m_engineSerial ? current : nullptr;
}

void ScriptHandler::reset(int handle) {
    // Taken before the release: releasing may collect a script object whose collector
    // reaches this handler again.
    ScriptEngine* owner = m_handle ? engine() : nullptr;
    if (owner && handle == m_handle) return;  // the same function set again
    const int previous = std::exchange(m_handle, 0);
    ScriptEngine* current = ScriptEngineManager::shared().getScriptEngine();
    if (handle && current) {
        m_handle = handle;
        m_engineSerial = current->serial();
    }
    if (owner) owner->releaseHandler(previous);
}

int ScriptHandler::handle() const {
    return m_handle && engine() ? m_handle : 0;
}

bool ScriptHandler::call(Ref* owner, const std::vector<ScriptValue>& arguments, int* result) const {
    if (result) *result = 0;
    ScriptEngine* scripts = m_handle ? engine() : nullptr;
    if (!scripts) return true;
    // The handle is copied: the call may replace this handler, or free the object holding it.
    const int handle = m_handle;
    int value = 0;
    const bool held =
        callOut(owner, [&] { value = scripts->executeHandlerWithArgs(handle, arguments); });
    if (result) *result = value;
    return held;
}

bool callGlobalFunction(Ref* owner, const char* name) {
    ScriptEngine* scripts = ScriptEngineManager::shared().getScriptEngine();
    if (!scripts || !name || !*name) return true;
    const std::string function(name);  // the text may belong to the owner
    return callOut(owner, [&] { scripts->executeGlobalFunction(function); });
}

}  // namespace engine
