/*
 * Replaces functions in the os and math tables of one Lua state with C closures that read the
 * engine clock and a seeded generator. Each closure finds what it needs in upvalue 1: the function
 * it replaced, a starting time, or the generator's userdata. The os and math libraries must be
 * open first, since a missing table is skipped without an error.
 */
#include "engine/lua/ScriptClock.h"

#include <cmath>
#include <new>
#include <random>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "engine/base/Clock.h"

namespace engine {
namespace {

double clockSeconds() {
    return std::floor(double(Clock::nowMicros()) / 1e6);
}

// Upvalue 1: Lua's own os.time.
int osTime(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        lua_pushnumber(L, clockSeconds());
        return 1;
    }
    // lua_call wants the function below its arguments: [t] becomes [t, f], then [f, t], called
    // with 2 - 1 = 1 argument.
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// Upvalue 1: Lua's own os.date.
int osDate(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        lua_settop(L, 1);
        lua_pushliteral(L, "%c");
        lua_replace(L, 1);
    }
    if (lua_isnoneornil(L, 2)) {
        lua_settop(L, 1);
        lua_pushnumber(L, clockSeconds());
    }
    // Extra arguments are dropped, so the call below has exactly a format and a time.
    lua_settop(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 2, 1);
    return 1;
}

// Upvalue 1: the engine clock's microseconds when the state began to follow it.
int osClock(lua_State* L) {
    const double start = lua_tonumber(L, lua_upvalueindex(1));
    lua_pushnumber(L, (double(Clock::nowMicros()) - start) / 1e6);
    return 1;
}

void replace(lua_State* L, const char* table, const char* name, lua_CFunction function,
             bool keepOriginal) {
    lua_getglobal(L, table);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    // The upvalue is fetched before the field is overwritten; lua_pushcclosure pops it, which
    // leaves the table at -2 for lua_setfield.
    if (keepOriginal)
        lua_getfield(L, -1, name);
    else
        lua_pushnumber(L, double(Clock::nowMicros()));
    lua_pushcclosure(L, function, 1);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

using Generator = std::mt19937_64;

Generator& generator(lua_State* L) {
    return *static_cast<Generator*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// Lua 5.1's math.random, on the state's generator (upvalue 1).
int mathRandom(lua_State* L) {
    // 53 random bits: every double of [0, 1) with that spacing, never 1.
    const double r = double(generator(L)() >> 11) * (1.0 / 9007199254740992.0);
    // r is drawn before the arguments are checked, so a call that raises an error still advances
    // the sequence.
    switch (lua_gettop(L)) {
        case 0:
            lua_pushnumber(L, r);
            return 1;
        case 1: {
            const double u = luaL_checknumber(L, 1);
            luaL_argcheck(L, 1 <= u, 1, "interval is empty");
            lua_pushnumber(L, std::floor(r * std::floor(u)) + 1);
            return 1;
        }
        case 2: {
            const double l = std::floor(luaL_checknumber(L, 1));
            const double u = std::floor(luaL_checknumber(L, 2));
            luaL_argcheck(L, l <= u, 2, "interval is empty");
            // With l = 3, u = 7 and r = 0.5 this gives floor(0.5 * 5) + 3 = 5.
            lua_pushnumber(L, std::floor(r * (u - l + 1)) + l);
            return 1;
        }
        default:
            return luaL_error(L, "wrong number of arguments");
    }
}

int mathRandomSeed(lua_State* L) {
    const double seed = luaL_checknumber(L, 1);
    // Folded into the integers a double holds exactly, which convert safely.
    const double folded = std::isfinite(seed) ? std::fmod(std::floor(seed), 9007199254740992.0) : 0;
    // 12.9 seeds as 12, NaN and infinity as 0, and -1 wraps to 2^64 - 1.
    generator(L).seed(uint64_t(int64_t(folded)));
    return 0;
}

}  // namespace

void followEngineClock(lua_State* L) {
    replace(L, "os", "time", osTime, true);
    replace(L, "os", "date", osDate, true);
    replace(L, "os", "clock", osClock, false);
}

void seedScriptRandom(lua_State* L, uint32_t seed) {
    lua_getglobal(L, "math");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    // A Mersenne Twister is plain data: nothing to collect besides the userdata's bytes.
    new (lua_newuserdata(L, sizeof(Generator))) Generator(seed);
    // The copy goes into random's closure and the original into randomseed's, so both share one
    // generator and a reseed changes what random draws next.
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, mathRandom, 1);
    lua_setfield(L, -3, "random");
    lua_pushcclosure(L, mathRandomSeed, 1);
    lua_setfield(L, -2, "randomseed");
    lua_pop(L, 1);
}

}  // namespace engine
