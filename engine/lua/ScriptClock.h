// Repeatable time and chance for scripts on the manual clock.
//
// A headless run steps a fixed clock (engine::Clock), but Lua's own os.time, os.date and
// os.clock read the machine's clock, and math.random draws from the C library's generator,
// unseeded. These replace them in one state, so a recorded run played again repeats.
#pragma once

#include <cstdint>

struct lua_State;

namespace engine {

// os.time() and os.date(format) without a time read the engine clock (whole seconds);
// os.clock() counts the engine clock's seconds since this call. Given a table or a time,
// os.time and os.date do as Lua's own.
void followEngineClock(lua_State* L);

// math.random and math.randomseed on a generator of the state's own (the same sequence
// on every machine), started from `seed`. math.random keeps Lua 5.1's forms: () a number
// in [0, 1), (m) an integer in [1, m], (m, n) an integer in [m, n].
void seedScriptRandom(lua_State* L, uint32_t seed);

}  // namespace engine
