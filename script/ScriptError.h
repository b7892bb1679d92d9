// Script errors found by native functions that scripts call: reported like a script's own
// (logged as "[LUA ERROR]", fatal under the simulator's --strict) without raising a Lua
// error, which would unwind through native frames.
#pragma once

#include <string>

struct lua_State;

namespace TzEngine {

// Prefixes the script's file and line that made the call, when `L` is given and knows it.
void reportScriptError(lua_State* L, const std::string& message);

}  // namespace TzEngine
