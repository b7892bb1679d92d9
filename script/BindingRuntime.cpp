#include "script/BindingRuntime.h"

#include <lauxlib.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/scene/Node.h"
#include "script/ScriptExport.h"

namespace {

// Registry key of the handle table: object address (light userdata) -> its userdata, with
// weak values, so remembering a handle never keeps it from being collected.
const char kHandlesKey = 0;

// Pushes parent[key] (a light userdata key), first made a new table, weak by `mode` ("k",
// "v") when one is given, if it is not one yet.
void pushTableAt(lua_State* L, int parent, const void* key, const char* mode) {
    if (parent < 0 && parent > LUA_REGISTRYINDEX) parent = lua_gettop(L) + parent + 1;
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, parent);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    if (mode) {
        lua_newtable(L);
        lua_pushstring(L, mode);
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
    }
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_pushvalue(L, -2);
    lua_rawset(L, parent);
}

void pushHandles(lua_State* L) {
    pushTableAt(L, LUA_REGISTRYINDEX, &kHandlesKey, "v");
}

// Clears the userdata at `index` when it holds `address`, and takes it out of the object map
// of its class. tolua++ 1.0.93 keeps that map ("tolua_ubox", weak values, light userdata ->
// userdata) in the metatable of each class hierarchy's root, or else in the registry.
void invalidateUserdata(lua_State* L, int index, void* address) {
    void** slot = static_cast<void**>(lua_touserdata(L, index));
    if (!slot || *slot != address) return;
    *slot = nullptr;
    if (!lua_getmetatable(L, index)) return;
    lua_pushliteral(L, "tolua_ubox");
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushliteral(L, "tolua_ubox");
        lua_rawget(L, LUA_REGISTRYINDEX);
    }
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, address);
        lua_rawget(L, -2);
        const bool mapped = lua_rawequal(L, -1, index) != 0;
        lua_pop(L, 1);
        if (mapped) {
            lua_pushlightuserdata(L, address);
            lua_pushnil(L);
            lua_rawset(L, -3);
        }
    }
    lua_pop(L, 2);
}

// Whether the text cannot be read as a number by Lua (strtod, then hexadecimal): a name
// that starts with a letter or "_" other than those of "inf" and "nan".
bool cannotBeNumber(const char* name) {
    const char c = name[0];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    return letter && c != 'i' && c != 'I' && c != 'n' && c != 'N';
}

// The fast __index: upvalue 1 is tolua++'s, upvalue 2 the string ".get".
int fastClassIndex(lua_State* L) {
    const char* name = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : nullptr;
    if (lua_type(L, 1) != LUA_TUSERDATA || !name || !cannotBeNumber(name)) goto general;
    lua_getfenv(L, 1);
    if (!lua_rawequal(L, -1, LUA_REGISTRYINDEX)) goto general;  // a peer table
    lua_settop(L, 2);
    lua_pushvalue(L, 1);
    while (lua_getmetatable(L, -1)) {  // stack: object name previous class
        lua_remove(L, -2);
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (!lua_isnil(L, -1)) return 1;
        lua_pop(L, 1);
        lua_pushvalue(L, lua_upvalueindex(2));
        lua_rawget(L, -2);
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, 2);
            lua_rawget(L, -2);
            const bool getter = !lua_isnil(L, -1);
            lua_pop(L, 2);
            if (getter) goto general;
        } else {
            lua_pop(L, 1);
        }
    }
general:
    lua_settop(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 2, 1);
    return 1;
}

// Registry key of the base classes objects were accepted as: type name (light userdata of
// the generated code's text) -> {class metatable (weak key) -> true}.
const char kAcceptedKey = 0;

// Pushes the set of metatables accepted as `type` (or nil when there is none yet).
void pushAccepted(lua_State* L, const char* type) {
    lua_pushlightuserdata(L, const_cast<char*>(&kAcceptedKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) return;
    lua_pushlightuserdata(L, const_cast<char*>(type));
    lua_rawget(L, -2);
    lua_replace(L, -2);
}

void rememberAccepted(lua_State* L, int lo, const char* type) {
    pushTableAt(L, LUA_REGISTRYINDEX, &kAcceptedKey, nullptr);
    pushTableAt(L, -1, type, "k");
    if (lua_getmetatable(L, lo)) {
        lua_pushboolean(L, 1);
        lua_rawset(L, -3);
    }
    lua_pop(L, 2);
}

lua_State* currentState() {
    engine::ScriptEngine* scripts = engine::ScriptEngineManager::shared().getScriptEngine();
    return scripts ? scripts->getLuaState() : nullptr;
}

void onObjectDestroyed(engine::Ref* object) {
    if (lua_State* L = currentState()) tzbind::invalidateHandles(L, object);
}

const bool kObserverInstalled = (engine::Ref::setScriptHandleObserver(onObjectDestroyed), true);

}  // namespace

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
    return engine ? engine->retainHandler(L, lo) : def;
}

int tzbind::isUserType(lua_State* L, int lo, const char* type, int def, tolua_Error* err) {
    if (lo < 0 && lo > LUA_REGISTRYINDEX) lo = lua_gettop(L) + lo + 1;
    if (lua_type(L, lo) != LUA_TUSERDATA || !lua_getmetatable(L, lo))
        return tolua_isusertype(L, lo, type, def, err);
    // stack: mt. The class's own name first, as tolua++ answers it at once.
    lua_pushvalue(L, -1);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const char* name = lua_tostring(L, -1);
    if (name && std::strcmp(name, type) == 0) {
        lua_pop(L, 2);
        return 1;
    }
    lua_pop(L, 1);
    pushAccepted(L, type);  // stack: mt accepted
    bool known = false;
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, -2);
        lua_rawget(L, -2);
        known = lua_toboolean(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    if (known) return 1;
    if (!tolua_isusertype(L, lo, type, def, err)) return 0;
    rememberAccepted(L, lo, type);
    return 1;
}

void tzbind::installFastMethodLookup(lua_State* L) {
    // tolua++'s __index, as a class table of the bindings holds it.
    luaL_getmetatable(L, "TzNode");
    if (!lua_istable(L, -1)) return lua_pop(L, 1);
    lua_pushliteral(L, "__index");
    lua_rawget(L, -2);
    const lua_CFunction toluaIndex = lua_tocfunction(L, -1);
    lua_pop(L, 2);
    if (!toluaIndex || toluaIndex == fastClassIndex) return;
    // Every class table is in the registry under its name.
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX)) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1)) {
            lua_pushliteral(L, "__index");
            lua_rawget(L, -2);
            const bool tolua = lua_tocfunction(L, -1) == toluaIndex;
            lua_pop(L, 1);
            if (tolua) {
                lua_pushliteral(L, "__index");
                lua_pushcfunction(L, toluaIndex);
                lua_pushliteral(L, ".get");
                lua_pushcclosure(L, fastClassIndex, 2);
                lua_rawset(L, -3);
            }
        }
        lua_pop(L, 1);
    }
}

void tzbind::keepHandle(lua_State* L, engine::Ref* object, void* address) {
    // tolua++ passes objects by their address: a class whose engine object is not at the
    // start of it could not be told apart from another object there.
    ENGINE_FAIL_COND(static_cast<void*>(object) != address,
                     "script binding: an engine object at an offset in its class; its handle "
                     "cannot be invalidated");
    if (!lua_isuserdata(L, -1) || !lua_checkstack(L, 4)) return;
    const int handle = lua_gettop(L);
    pushHandles(L);
    lua_pushlightuserdata(L, address);
    lua_pushvalue(L, handle);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    object->markScriptHandle();
}

void tzbind::invalidateHandles(lua_State* L, void* address) {
    if (!address || !lua_checkstack(L, 6)) return;
    // A plain record's delete binding holds its only handle as argument 1.
    if (lua_isuserdata(L, 1)) invalidateUserdata(L, 1, address);
    pushHandles(L);
    lua_pushlightuserdata(L, address);
    lua_rawget(L, -2);
    if (lua_isuserdata(L, -1)) invalidateUserdata(L, lua_gettop(L), address);
    lua_pop(L, 1);
    lua_pushlightuserdata(L, address);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    // No collector may run later for this address: a new object may come to live there.
    lua_pushliteral(L, "tolua_gc");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, address);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

void tzbind::deleteRef(lua_State* L, engine::Ref* object) {
    // The handles go first: what follows may destroy the object.
    tzbind::invalidateHandles(L, object);
    object->retain();
    if (auto* node = dynamic_cast<engine::Node*>(object)) {
        if (node->getParent())
            node->removeFromParentAndCleanup(true);
        else
            node->cleanup();
    }
    if (object->isScriptOwned()) {
        object->markScriptOwned(false);
        object->release();
    }
    object->release();
}

void tzbind::collectRef(engine::Ref* object) {
    if (!object->isScriptOwned()) return;
    object->markScriptOwned(false);
    object->release();
}
