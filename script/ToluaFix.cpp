/*
 * Checks a script function argument and turns it into a handler handle, which the receiver must
 * release.
 */
#include "script/ToluaFix.h"

#include "engine/lua/ScriptEngine.h"

TOLUA_API int tolua_isfunction(lua_State* L, int lo, int def, tolua_Error* err) {
    // An optional handler may be left out or given as nil.
    if (def && lua_isnoneornil(L, lo)) return 1;
    if (lua_isfunction(L, lo)) return 1;
    err->index = lo;
    err->array = 0;
    err->type = "function";
    return 0;
}

TOLUA_API LUA_FUNCTION tolua_tofunction(lua_State* L, int lo, int def) {
    if (!lua_isfunction(L, lo)) return def;
    engine::ScriptEngine* engine = engine::ScriptEngineManager::shared().getScriptEngine();
    // With no script engine nothing is retained and the caller gets `def`, as for a slot without a
    // function.
    return engine ? engine->retainHandler(L, lo) : def;
}
