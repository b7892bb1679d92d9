// The script API: every class, constant and global function the game's scripts use.
#pragma once

struct lua_State;

// Opens the binding runtime on the state and registers the whole API in the global
// module. Returns 1.
int tolua_scriptexport_open(lua_State* state);
// The same, for loading the API as a script package (package.preload).
int luaopen_scriptexport(lua_State* state);

namespace tzbind {
// Method look-ups. tolua++'s __index of a class walks the object's class tables, at each
// one trying the key as a number (strtod) and looking for a field getter by a string it
// pushes anew. Called once the bindings are open, this gives every class table an __index
// that answers the common case itself, the same way: an object without a peer table and a
// name that cannot be a number, found in a class table before any class with a getter of
// that name. Anything else (peers, numbers, getters, class tables, misses) goes to
// tolua++'s own __index, which answers as before.
void installFastMethodLookup(lua_State* L);
}  // namespace tzbind
