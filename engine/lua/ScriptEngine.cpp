/*
 * Runs Lua chunks, global functions and retained handlers as protected calls, and turns their
 * errors into a log entry plus a call to the error listener. A call pushes the message handler,
 * then the function and its arguments; callAbove() runs it and on failure cuts the stack back and
 * reports the text, while takeIntegerResult() reads the one result and does the same cleanup on
 * success. Retained functions live in the Lua registry, with m_retained recording which references
 * are held. The manager at the end owns the current engine.
 */
#include "engine/lua/ScriptEngine.h"

#include <algorithm>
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

// Lua calls this at the point of the error, before the stack unwinds, so the traceback still sees
// the failing functions. It returns one string: the message, with the traceback when one can be
// made.
int messageHandler(lua_State* L) {
    if (!lua_isstring(L, 1)) {
        // luaL_callmeta pushes nothing when there is no __tostring. When there is one but its
        // result is not a string, the placeholder goes on top of that result, and lua_replace
        // below takes the top value either way.
        if (!luaL_callmeta(L, 1, "__tostring") || !lua_isstring(L, -1)) {
            lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
        }
        lua_replace(L, 1);
    }
    lua_getfield(L, LUA_REGISTRYINDEX, kTracebackKey);
    // Without a saved traceback function the message alone is returned.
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

// Leaves exactly one value on the stack, also for a nested list. The caller provides the slot for
// it.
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
        case ScriptValue::Kind::List: {
            const std::vector<ScriptValue>& items = value.items();
            // Each nesting level keeps its table on the stack while its items are pushed, so every
            // level asks for room for a table and an item.
            luaL_checkstack(L, 2, "list too deep");
            lua_createtable(L, static_cast<int>(std::min<size_t>(items.size(), INT_MAX)), 0);
            for (size_t i = 0; i < items.size() && i < INT_MAX; ++i) {
                pushValue(L, items[i]);
                // Pops the item and stores it one higher than its C++ index: items {10, 20} become
                // t[1] = 10 and t[2] = 20. A nil item leaves a hole.
                lua_rawseti(L, -2, static_cast<int>(i + 1));
            }
            break;
        }
    }
}

// Goes by the value's actual type, so a string such as "5" gives 0 and is not converted. 2.9 gives
// 2, -2.9 gives -2 and 1e10 gives INT_MAX.
int toIntegerResult(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type == LUA_TBOOLEAN) return lua_toboolean(L, index) ? 1 : 0;
    if (type != LUA_TNUMBER) return 0;
    const double n = std::trunc(lua_tonumber(L, index));
    // NaN and out-of-range values are handled before the cast, because converting them to int is
    // undefined in C++.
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
            // The explicit length keeps bytes after an embedded zero. Only real strings get here,
            // so lua_tolstring does not convert a number in place on the caller's stack.
            const char* text = lua_tolstring(L, index, &length);
            return ScriptValue(std::string(text, length));
        }
        default:
            return ScriptValue();
    }
}

int callNativeFunction(lua_State* L) {
    // Points into the engine's m_nativeFunctions, placed there by registerFunction().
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
    // Saved before any script can run. If debug is not a table, the key stays unset and
    // messageHandler() returns messages without a traceback.
    lua_getglobal(L, "debug");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "traceback");
        lua_setfield(L, LUA_REGISTRYINDEX, kTracebackKey);
    }
    lua_pop(L, 1);
    return new ScriptEngine(L);
}

ScriptEngine::ScriptEngine(lua_State* state) : m_state(state) {
    // The first engine gets 1. The plain counter relies on engines being created on one thread.
    static unsigned lastSerial = 0;
    m_serial = ++lastSerial;
}

ScriptEngine::~ScriptEngine() {
    if (m_retainedCount != 0) {
        logWarning("ScriptEngine: closing with %d script handlers still retained",
                   registryHandlerCount());
    }
    // Closing the state can run script collectors. The members are destroyed only after this body,
    // so a collector that calls a registered function still finds it in m_nativeFunctions.
    lua_close(m_state);
}

int ScriptEngine::pushMessageHandler() {
    lua_State* L = m_state;
    // Kept in the registry once: pushing the C function anew would allocate a closure on
    // every call.
    if (m_messageHandler == 0) {
        lua_pushcfunction(L, messageHandler);
        m_messageHandler = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_messageHandler);
    return lua_gettop(L);
}

// On success the message handler stays at handlerIndex with the results above it, and the caller
// removes it. On failure everything from handlerIndex up is gone.
bool ScriptEngine::callAbove(int handlerIndex, int numArgs, int numResults) {
    lua_State* L = m_state;
    if (lua_pcall(L, numArgs, numResults, handlerIndex) == 0) return true;
    const char* message = lua_tostring(L, -1);
    // Copied before the stack is cut, since Lua may collect the string once it is off the stack.
    // The report comes last, so the listener runs with the stack already restored.
    const std::string text = message ? message : "(no error message)";
    lua_settop(L, handlerIndex - 1);
    reportError(text);
    return false;
}

// Only valid after a callAbove() that asked for one result, which is then on top.
int ScriptEngine::takeIntegerResult(int handlerIndex) {
    const int result = toIntegerResult(m_state, -1);
    lua_settop(m_state, handlerIndex - 1);
    return result;
}

bool ScriptEngine::protectedCall(int numArgs, int numResults) {
    lua_State* L = m_state;
    ENGINE_FAIL_COND_V(numArgs < 0 || lua_gettop(L) < numArgs + 1, false,
                       "ScriptEngine: protectedCall without a function and %d arguments", numArgs);
    // Index of the function: with 5 slots in use and 2 arguments it is 5 - 2 = 3. The message
    // handler is inserted there and moves the function to 4; removing it after the call shifts the
    // results down to start at 3.
    const int base = lua_gettop(L) - numArgs;
    pushMessageHandler();
    lua_insert(L, base);
    if (!callAbove(base, numArgs, numResults)) return false;
    lua_remove(L, base);
    return true;
}

void ScriptEngine::reportError(const std::string& message) {
    logError("[LUA ERROR] %s", message.c_str());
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
    // The loader left the compiled chunk on the stack as a function, which is what protectedCall()
    // expects.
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
    // The "@" makes Lua show the chunk as a file name in messages.
    return executeString(code, "@" + path);
}

bool ScriptEngine::executeGlobalFunction(const std::string& name) {
    return executeGlobalFunction(name, {}, nullptr);
}

bool ScriptEngine::executeGlobalFunction(const std::string& name,
                                         const std::vector<ScriptValue>& args, int* result) {
    lua_State* L = m_state;
    // Cleared first, so a failure on any path below leaves 0 in it.
    if (result) *result = 0;
    ENGINE_FAIL_COND_V(!lua_checkstack(L, static_cast<int>(args.size()) + 4), false,
                       "ScriptEngine: no stack space to call %s", name.c_str());
    const int base = pushMessageHandler();
    lua_pushlstring(L, name.data(), name.size());
    // The raw lookup cannot raise, so a global that exists needs no extra protected call.
    lua_rawget(L, LUA_GLOBALSINDEX);
    // Only a global table with a metatable can answer for a name it does not hold; its
    // __index may raise (strict mode), so that lookup is protected.
    if (lua_isnil(L, -1) && lua_getmetatable(L, LUA_GLOBALSINDEX)) {
        // Drops the metatable and the nil. The protected lookup then leaves its value just above
        // the message handler, where the raw lookup would have put it, so the code below serves
        // both.
        lua_pop(L, 2);
        lua_pushcfunction(L, getGlobal);
        lua_pushlstring(L, name.data(), name.size());
        if (!callAbove(base, 1, 1)) return false;
    }
    if (!lua_isfunction(L, -1)) {
        lua_settop(L, base - 1);
        reportError("name '" + name + "' does not represent a Lua function");
        return false;
    }
    for (const ScriptValue& arg : args) pushValue(L, arg);
    if (!callAbove(base, static_cast<int>(args.size()), 1)) return false;
    // Taken even when the caller wants no result, because this also restores the stack.
    const int value = takeIntegerResult(base);
    if (result) *result = value;
    return true;
}

int ScriptEngine::retainHandler(lua_State* L, int index) {
    if (!L || !lua_isfunction(L, index)) return 0;
    // luaL_ref pops what it stores, so it gets a copy and the caller's slot stays. The registry is
    // shared by all threads of a state, so a function retained through a thread can be released
    // through m_state.
    lua_pushvalue(L, index);
    const int handle = luaL_ref(L, LUA_REGISTRYINDEX);
    ENGINE_FAIL_COND_V(handle <= 0, 0, "ScriptEngine: cannot keep a script handler");
    // Doubling keeps resizes rare and always covers the new index: handle 5 with 4 flags resizes
    // to 10, indexes 0 to 9.
    if (size_t(handle) >= m_retained.size()) m_retained.resize(size_t(handle) * 2);
    m_retained[size_t(handle)] = true;
    ++m_retainedCount;
    return handle;
}

void ScriptEngine::releaseHandler(int handle) {
    if (handle == 0) return;
    // Must come before luaL_unref: freeing a reference twice could make Lua hand the same number
    // to two functions.
    ENGINE_FAIL_COND(!hasHandler(handle),
                     "ScriptEngine: release of script handler %d, which is not retained", handle);
    m_retained[size_t(handle)] = false;
    --m_retainedCount;
    // From here on luaL_ref may give this number to another function, so the holder must forget
    // it.
    luaL_unref(m_state, LUA_REGISTRYINDEX, handle);
}

bool ScriptEngine::pushHandler(lua_State* L, int handle) {
    if (!L || !hasHandler(handle)) {
        logError("[LUA ERROR] script handler %d is not retained", handle);
        return false;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, handle);
    return true;
}

// Both checks come before any push, so a return of 0 leaves the stack as it was. Lua stack indexes
// start at 1, so 0 cannot be a real index. The caller must push exactly numArgs values and then
// call finishHandlerCall().
int ScriptEngine::beginHandlerCall(int handle, int numArgs) {
    lua_State* L = m_state;
    ENGINE_FAIL_COND_V(!lua_checkstack(L, numArgs + 3), 0,
                       "ScriptEngine: no stack space for %d handler arguments", numArgs);
    if (!hasHandler(handle)) {
        logError("[LUA ERROR] script handler %d is not retained", handle);
        return 0;
    }
    const int base = pushMessageHandler();
    // The stack now holds the function too, so a handler that releases its own handle while
    // running is not collected under the call.
    lua_rawgeti(L, LUA_REGISTRYINDEX, handle);
    return base;
}

int ScriptEngine::finishHandlerCall(int handlerIndex, int numArgs) {
    // A failed call gives the same 0 as a handler that returned 0, false or nothing.
    if (!callAbove(handlerIndex, numArgs, 1)) return 0;
    return takeIntegerResult(handlerIndex);
}

int ScriptEngine::executeHandler(int handle) {
    const int base = beginHandlerCall(handle, 0);
    return base ? finishHandlerCall(base, 0) : 0;
}

int ScriptEngine::executeHandler(int handle, int argument) {
    const int base = beginHandlerCall(handle, 1);
    if (!base) return 0;
    lua_pushinteger(m_state, argument);
    return finishHandlerCall(base, 1);
}

int ScriptEngine::executeHandler(int handle, const std::vector<double>& arguments) {
    const int n = static_cast<int>(arguments.size());
    const int base = beginHandlerCall(handle, n);
    if (!base) return 0;
    for (double value : arguments) lua_pushnumber(m_state, value);
    return finishHandlerCall(base, n);
}

int ScriptEngine::executeHandlerWithArgs(int handle, const std::vector<ScriptValue>& arguments) {
    const int n = static_cast<int>(arguments.size());
    const int base = beginHandlerCall(handle, n);
    if (!base) return 0;
    for (const ScriptValue& value : arguments) pushValue(m_state, value);
    return finishHandlerCall(base, n);
}

void ScriptEngine::registerFunction(const std::string& table, const std::string& name,
                                    NativeFunction function) {
    lua_State* L = m_state;
    // The function stays here even if the same name is registered again, since a script may have
    // kept the earlier closure.
    m_nativeFunctions.push_back(std::move(function));
    lua_getglobal(L, table.c_str());
    // A global of that name that is not a table is replaced by a new one.
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        // lua_setglobal pops one reference; the other stays for the lua_setfield below.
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
        logWarning("ScriptEngine: no package table; search path %s not added", directory.c_str());
        return;
    }
    lua_getfield(L, -1, "path");
    const char* current = lua_tostring(L, -1);
    std::string path = directory + "/?.lua";
    // Adding "scripts" to "./?.lua" gives "scripts/?.lua;./?.lua", so the directory added last is
    // searched first. The old path is copied here, before its string is popped.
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
    // Setting the current engine again must stop here, or the delete below would destroy the
    // engine still in use.
    if (engine == m_engine) return;
    ScriptEngine* previous = m_engine;
    // Switched before the delete, so collectors that run while the old state closes get the new
    // engine or null from getScriptEngine(), not the one being destroyed.
    m_engine = engine;
    delete previous;
}

void ScriptEngineManager::removeScriptEngine() {
    setScriptEngine(nullptr);
}

}  // namespace engine
