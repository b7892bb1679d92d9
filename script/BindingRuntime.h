// The runtime of the generated bindings, included by the generated code.
//
// Script handlers. A parameter declared LUA_FUNCTION in a .pkg file takes a script function:
// the binding checks it with tolua_isfunction and turns it into a script handler with
// tolua_tofunction (script/pkg/hook.lua makes tolua++ emit those calls). The handler is a
// positive registry handle of the engine's script engine, 0 = none; the native object that
// receives it takes it over in an engine::ScriptHandler.
//
// Dead objects. Every object handed to a script goes through tzbind::pushObject (hook.lua
// names it as the push function of every class). For an engine object (engine::Ref) the
// handle is remembered; when the object goes, its handle is invalidated: the userdata's
// pointer is cleared and the object leaves tolua++'s object map (the class's "tolua_ubox")
// and its collector table ("tolua_gc"). A later call through the handle then fails with
// tolua++'s own "invalid 'self' in function '...'" script error, and passing it as an
// argument passes null.
//
// Ownership. An engine object a script constructs (new, new_local, a call of the class, a
// copy returned by value) carries one reference that the script owns: delete gives it back
// after taking the object out of the tree (removed from its parent and cleaned up), the
// collector of new_local gives it back and nothing more, so a collected object still held
// by a parent, an action or the scheduler lives on. Plain records are deleted as tolua++
// does it, their handle invalidated first on an explicit delete.
#pragma once

#include <type_traits>

#include <tolua++.h>

#include "engine/base/Numbers.h"
#include "engine/base/Ref.h"

typedef int LUA_FUNCTION;

// tolua++ names the check and the conversion of a basic type "tolua_is<type>" and
// "tolua_to<type>", so these two keep its prefix.
// Accepts a function, or (when `def` is set) a missing or nil argument. Fills `err` otherwise.
TOLUA_API int tolua_isfunction(lua_State* L, int lo, int def, tolua_Error* err);
// Keeps the function at `lo` as a new handler; `def` when the slot holds no function.
TOLUA_API LUA_FUNCTION tolua_tofunction(lua_State* L, int lo, int def);

// Our own helpers, apart from tolua++'s tolua_ names.
namespace tzbind {

// Remembers the userdata on top of the stack as the handle of `object`, whose address is
// `address` (what tolua++ keeps).
void keepHandle(lua_State* L, engine::Ref* object, void* address);
// Invalidates the handles of the object at `address` (see above).
void invalidateHandles(lua_State* L, void* address);
// delete and the collector for engine objects.
void deleteRef(lua_State* L, engine::Ref* object);
void collectRef(engine::Ref* object);

template <typename T>
void pushObject(lua_State* L, void* value, const char* type) {
    tolua_pushusertype(L, value, type);
    if constexpr (std::is_base_of_v<engine::Ref, T>) {
        if (value) keepHandle(L, static_cast<T*>(value), value);
    }
}

// A field of a value type read by a script (hook.lua): a copy the script owns, deleted by
// its class's collector, so it outlives the object it was read from.
template <typename T>
void pushCopy(lua_State* L, void* field, const char* type) {
    static_assert(!std::is_base_of_v<engine::Ref, T>, "an engine object is not a value field");
    tolua_pushusertype(L, new T(*static_cast<const T*>(field)), type);
    tolua_register_gc(L, lua_gettop(L));
}

// A script number on its way into native code (hook.lua writes every conversion as
// `(type) tzbind::toNumber(...)`): it becomes the type it is cast to through
// engine::clampTo, the nearest value of that type, NaN as 0.
struct ScriptNumber {
    lua_Number value;
    template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T>>>
    operator T() const {
        return engine::clampTo<T>(value);
    }
};

// tolua_isusertype, with the answers for objects of derived classes remembered (hook.lua
// writes every generated check so). tolua++ decides a userdata by its metatable alone: the
// class's own name is found at once, a base class's through the super-class table with two
// string look-ups, so a metatable once accepted for a base class is remembered, per state,
// and accepted again without them.
int isUserType(lua_State* L, int lo, const char* type, int def, tolua_Error* err);

inline ScriptNumber toNumber(lua_State* L, int index, lua_Number def) {
    return {tolua_tonumber(L, index, def)};
}

template <typename T>
T* scriptOwned(T* object) {
    if constexpr (std::is_base_of_v<engine::Ref, T>) object->markScriptOwned(true);
    return object;
}

// The delete binding: `self` is its argument 1.
template <typename T>
void scriptDelete(lua_State* L, T* object) {
    if constexpr (std::is_base_of_v<engine::Ref, T>) {
        deleteRef(L, object);
    } else {
        invalidateHandles(L, object);
        delete object;
    }
}

// The collectors: the userdata is going, and with it the script's part of the object.
template <typename T>
void scriptCollect(T* object) {
    if constexpr (std::is_base_of_v<engine::Ref, T>)
        collectRef(object);
    else
        delete object;
}

}  // namespace tzbind

#undef Mtolua_new
#define Mtolua_new(EXP) tzbind::scriptOwned(new EXP)
// hook.lua switches this to tzbind::scriptDelete inside the delete bindings.
#undef Mtolua_delete
#define Mtolua_delete(EXP) tzbind::scriptCollect(EXP)
