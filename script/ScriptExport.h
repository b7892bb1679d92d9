// The script API: every class, constant and global function the game's scripts use.
#pragma once

struct lua_State;

// Opens the binding runtime on the state and registers the whole API in the global
// module. Returns 1.
int tolua_scriptexport_open(lua_State* state);
// The same, for loading the API as a script package (package.preload).
int luaopen_scriptexport(lua_State* state);
