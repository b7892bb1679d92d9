/*
 * Builds an error text from the script's position and the message, then gives it to the script
 * engine, or to the log when there is none.
 */
#include "script/ScriptError.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "engine/base/Log.h"
#include "engine/lua/ScriptEngine.h"

namespace TzEngine {

void reportScriptError(lua_State* L, const std::string& message) {
    std::string where;
    if (L) {
        luaL_where(L, 1);
        where = lua_tostring(L, -1);
        // `where` holds its own copy by now, so the Lua string can go.
        lua_pop(L, 1);
    }
    if (engine::ScriptEngine* scripts = engine::ScriptEngineManager::shared().getScriptEngine())
        scripts->reportError(where + message);
    else
        engine::logError("[LUA ERROR] %s%s", where.c_str(), message.c_str());
}

}  // namespace TzEngine
