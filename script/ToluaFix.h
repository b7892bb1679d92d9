// Our adaptations of the generated bindings, included by the generated code.
//
// A parameter declared LUA_FUNCTION in a .pkg file takes a script function: the binding
// checks it with tolua_isfunction and turns it into a script handler with
// tolua_tofunction (script/pkg/hook.lua makes tolua++ emit those calls). The handler is a
// positive registry handle of the engine's script engine, 0 = none; the native object
// that receives it owns it and releases it when replaced or destroyed.
#pragma once

#include <tolua++.h>

typedef int LUA_FUNCTION;

// Accepts a function, or (when `def` is set) a missing or nil argument. Fills `err` otherwise.
TOLUA_API int tolua_isfunction(lua_State* L, int lo, int def, tolua_Error* err);
// Keeps the function at `lo` as a new handler; `def` when the slot holds no function.
TOLUA_API LUA_FUNCTION tolua_tofunction(lua_State* L, int lo, int def);
