#include "engine/lua/ScriptEngine.h"

#include <cmath>
#include <climits>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// debug.traceback as it was when the state opened, so a script that replaces or removes
// `debug` still gets tracebacks.
const char* const kTracebackKey = "engine.ScriptEngine.traceback";

int messageHandler(lua_State* L) {
    if (!lua_isstring(L, 1)) {
        if (!luaL_callmeta(L, 1, "__tostring") || !lua_isstring(L, -1)) {
            lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
        }
        lua_replace(L, 1);
    }
    lua_getfield(L, LUA_REGISTRYINDEX, kTracebackKey);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return 1;
    }
    lua_pushvalue(L, 1);
    lua_pushinteger(L, 2);  // start at the function that raised the error
    lua_call(L, 2, 1);
    return 1;
}

// Run protected: a global table with a raising __index (strict mode) must not panic.
int getGlobal(lua_State* L) {
    lua_gettable(L, LUA_GLOBALSINDEX);
    return 1;
}

void pushValue(lua_State* L, const ScriptValue& value) {
    switch (value.kind()) {
        case ScriptValue::Kind::Nil:
            lua_pushnil(L);
            break;
        case ScriptValue::Kind::Number:
            lua_pushnumber(L, value.number());
            break;
        case ScriptValue::Kind::Boolean:
            lua_pushboolean(L, value.boolean());
            break;
        case ScriptValue::Kind::String:
            lua_pushlstring(L, value.string().data(), value.string().size());
            break;
    }
}

int toIntegerResult(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TBOOLEAN) return lua_toboolean(L, index) ? 1 : 0;
    if (lua_type(L, index) != LUA_TNUMBER) return 0;
    const double n = std::trunc(lua_tonumber(L, index));
    if (std::isnan(n)) return 0;
    if (n >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (n <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(n);
}

ScriptValue toScriptValue(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNUMBER:
            return ScriptValue(lua_tonumber(L, index));
        case LUA_TBOOLEAN:
            return ScriptValue(lua_toboolean(L, index) != 0);
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            return ScriptValue(std::string(text, length));
        }
        default:
            return ScriptValue();
    }
}

int callNativeFunction(lua_State* L) {
    auto* function = static_cast<NativeFunction*>(lua_touserdata(L, lua_upvalueindex(1)));
    std::vector<ScriptValue> args;
    for (int i = 1, n = lua_gettop(L); i <= n; ++i) args.push_back(toScriptValue(L, i));
    std::vector<ScriptValue> results = (*function)(args);
    luaL_checkstack(L, static_cast<int>(results.size()), "too many results");
    for (const ScriptValue& value : results) pushValue(L, value);
    return static_cast<int>(results.size());
}

}  // namespace

ScriptEngine* ScriptEngine::create() {
    lua_State* L = luaL_newstate();
    ENGINE_FAIL_COND_V(!L, nullptr, "ScriptEngine: cannot create a Lua state");
    luaL_openlibs(L);
    lua_getglobal(L, "debug");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "traceback");
        lua_setfield(L, LUA_REGISTRYINDEX, kTracebackKey);
    }
    lua_pop(L, 1);
    return new ScriptEngine(L);
}

ScriptEngine::ScriptEngine(lua_State* state) : m_state(state) {
    static unsigned lastSerial = 0;
    m_serial = ++lastSerial;
}

ScriptEngine::~ScriptEngine() {
    if (!m_handlers.empty()) {
        log("ScriptEngine: closing with %d script handlers still retained", registryHandlerCount());
    }
    lua_close(m_state);
}

bool ScriptEngine::protectedCall(int numArgs, int numResults) {
    lua_State* L = m_state;
    ENGINE_FAIL_COND_V(numArgs < 0 || lua_gettop(L) < numArgs + 1, false,
                       "ScriptEngine: protectedCall without a function and %d arguments", numArgs);
    const int base = lua_gettop(L) - numArgs;
    lua_pushcfunction(L, messageHandler);
    lua_insert(L, base);
    const int status = lua_pcall(L, numArgs, numResults, base);
    lua_remove(L, base);
    if (status == 0) return true;
    const char* message = lua_tostring(L, -1);
    std::string text = message ? message : "(no error message)";
    lua_pop(L, 1);
    reportError(text);
    return false;
}

void ScriptEngine::reportError(const std::string& message) {
    logAt(LogLevel::Error, "[LUA ERROR] %s", message.c_str());
    if (m_errorListener) m_errorListener(message);
}

bool ScriptEngine::executeString(const std::string& code, const std::string& chunkName) {
    lua_State* L = m_state;
    if (luaL_loadbuffer(L, code.data(), code.size(), chunkName.c_str()) != 0) {
        // Syntax errors come from the loader, which runs no message handler.
        const char* message = lua_tostring(L, -1);
        std::string text = message ? message : "(no error message)";
        lua_pop(L, 1);
        reportError(text);
        return false;
    }
    return protectedCall(0, 0);
}

bool ScriptEngine::executeFile(const std::string& path) {
    std::string code;
    if (!FileUtils::readTextFile(path, code)) {
        reportError("cannot read script file " + path);
        return false;
    }
    // Editors on some systems save a byte-order mark, which the Lua parser rejects.
    if (code.compare(0, 3, "\xEF\xBB\xBF") == 0) code.erase(0, 3);
    return executeString(code, "@" + path);
}

bool ScriptEngine::executeGlobalFunction(const std::string& name) {
    return executeGlobalFunction(name, {}, nullptr);
}

bool ScriptEngine::executeGlobalFunction(const std::string& name,
                                         const std::vector<ScriptValue>& args, int* result) {
    lua_State* L = m_state;
    if (result) *result = 0;
    ENGINE_FAIL_COND_V(!lua_checkstack(L, static_cast<int>(args.size()) + 3), false,
                       "ScriptEngine: no stack space to call %s", name.c_str());
    lua_pushcfunction(L, getGlobal);
    lua_pushlstring(L, name.data(), name.size());
    if (!protectedCall(1, 1)) return false;
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        reportError("name '" + name + "' does not represent a Lua function");
        return false;
    }
    for (const ScriptValue& arg : args) pushValue(L, arg);
    if (!protectedCall(static_cast<int>(args.size()), 1)) return false;
    if (result) *result = toIntegerResult(L, -1);
    lua_pop(L, 1);
    return true;
}

int ScriptEngine::retainHandler(lua_State* L, int index) {
    if (!L || !lua_isfunction(L, index)) return 0;
    lua_pushvalue(L, index);
    const int handle = luaL_ref(L, LUA_REGISTRYINDEX);
    ENGINE_FAIL_COND_V(handle <= 0, 0, "ScriptEngine: cannot keep a script handler");
    m_handlers.insert(handle);
    return handle;
}

void ScriptEngine::releaseHandler(int handle) {
    if (handle == 0) return;
    ENGINE_FAIL_COND(m_handlers.erase(handle) == 0,
                     "ScriptEngine: release of script handler %d, which is not retained", handle);
    luaL_unref(m_state, LUA_REGISTRYINDEX, handle);
}

bool ScriptEngine::pushHandler(lua_State* L, int handle) {
    if (!L || !hasHandler(handle)) {
        log("[LUA ERROR] script handler %d is not retained", handle);
        return false;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, handle);
    return true;
}

int ScriptEngine::callHandlerWithPushedArgs(int handle, int numArgs) {
    lua_State* L = m_state;
    if (!pushHandler(L, handle)) {
        lua_pop(L, numArgs);
        return 0;
    }
    lua_insert(L, -(numArgs + 1));
    if (!protectedCall(numArgs, 1)) return 0;
    const int result = toIntegerResult(L, -1);
    lua_pop(L, 1);
    return result;
}

int ScriptEngine::executeHandler(int handle) {
    return callHandlerWithPushedArgs(handle, 0);
}

int ScriptEngine::executeHandler(int handle, int argument) {
    lua_pushinteger(m_state, argument);
    return callHandlerWithPushedArgs(handle, 1);
}

int ScriptEngine::executeHandler(int handle, const std::vector<double>& arguments) {
    lua_State* L = m_state;
    const int n = static_cast<int>(arguments.size());
    ENGINE_FAIL_COND_V(!lua_checkstack(L, n + 2), 0,
                       "ScriptEngine: no stack space for %d handler arguments", n);
    for (double value : arguments) lua_pushnumber(L, value);
    return callHandlerWithPushedArgs(handle, n);
}

int ScriptEngine::executeHandlerWithArgs(int handle, const std::vector<ScriptValue>& arguments) {
    lua_State* L = m_state;
    const int n = static_cast<int>(arguments.size());
    ENGINE_FAIL_COND_V(!lua_checkstack(L, n + 2), 0,
                       "ScriptEngine: no stack space for %d handler arguments", n);
    for (const ScriptValue& value : arguments) pushValue(L, value);
    return callHandlerWithPushedArgs(handle, n);
}

void ScriptEngine::registerFunction(const std::string& table, const std::string& name,
                                    NativeFunction function) {
    lua_State* L = m_state;
    m_nativeFunctions.push_back(std::move(function));
    lua_getglobal(L, table.c_str());
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setglobal(L, table.c_str());
    }
    lua_pushlightuserdata(L, &m_nativeFunctions.back());
    lua_pushcclosure(L, callNativeFunction, 1);
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 1);
}

void ScriptEngine::addSearchPath(const std::string& directory) {
    lua_State* L = m_state;
    lua_getglobal(L, "package");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        log("ScriptEngine: no package table; search path %s not added", directory.c_str());
        return;
    }
    lua_getfield(L, -1, "path");
    const char* current = lua_tostring(L, -1);
    std::string path = directory + "/?.lua";
    if (current && *current) path += std::string(";") + current;
    lua_pop(L, 1);
    lua_pushlstring(L, path.data(), path.size());
    lua_setfield(L, -2, "path");
    lua_pop(L, 1);
}

ScriptEngineManager& ScriptEngineManager::shared() {
    static ScriptEngineManager* manager = new ScriptEngineManager();
    return *manager;
}

void ScriptEngineManager::setScriptEngine(ScriptEngine* engine) {
    if (engine == m_engine) return;
    ScriptEngine* previous = m_engine;
    m_engine = engine;
    delete previous;
}

void ScriptEngineManager::removeScriptEngine() {
    setScriptEngine(nullptr);
}

}  // namespace engine
