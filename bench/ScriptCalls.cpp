// Calls between scripts and native code, each against the bare Lua C API doing the same:
//
//   node:setPosition(x, y) from Lua through the bindings, against a plain C function of
//   the same arguments registered with lua_register (1,000 calls an iteration);
//   a script handler called from native code with one number, through the script engine,
//   against lua_rawgeti + lua_pcall (also as a widget calls it: a ScriptHandler with its
//   owner kept alive and an argument list); and a global function called by name without
//   arguments (as callGlobalFunction does), against lua_getglobal + lua_pcall.
#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <tolua++.h>

#include "ui/Game/src/TzNode.h"
#include "bench/support/Rows.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/lua/ScriptHandler.h"
#include "script/ScriptExport.h"

namespace {

const char* kScript = R"(
function moveBound(n)
    for i = 1, n do node:setPosition(i, i) end
end
function moveBoundPoint(n)
    local p = Point:new_local(1, 2)
    for i = 1, n do node:setPosition(p) end
end
function moveCached(n)
    local setPosition = TzNode.setPosition
    for i = 1, n do setPosition(node, i, i) end
end
function moveGlobal(n)
    for i = 1, n do setPos(node, i, i) end
end
function moveBare(n)
    for i = 1, n do bareSetPosition(node, i, i) end
end
ticks = 0
function onTick(dt)
    ticks = ticks + (dt or 1)
end
)";

// What a hand-written binding without overloads or type checks does.
int bareSetPosition(lua_State* L) {
    auto* node = *static_cast<TzEngine::TzNode**>(lua_touserdata(L, 1));
    node->setPosition(float(lua_tonumber(L, 2)), float(lua_tonumber(L, 3)));
    return 0;
}

struct Scripts {
    engine::ScriptEngine* engine = engine::ScriptEngine::create();
    lua_State* L = engine->getLuaState();
    TzEngine::TzNode* node = TzEngine::TzNode::node();
    int handler = 0;

    Scripts() {
        engine::ScriptEngineManager::shared().setScriptEngine(engine);
        tolua_scriptexport_open(L);
        tzbind::installFastMethodLookup(L);
        node->retain();
        tolua_pushusertype(L, node, "TzNode");
        lua_setglobal(L, "node");
        lua_register(L, "bareSetPosition", bareSetPosition);
        engine->executeString(kScript, "=calls");
        lua_getglobal(L, "onTick");
        handler = engine->retainHandler(L, -1);
        lua_pop(L, 1);
    }
};

Scripts& scripts() {
    static Scripts s;
    return s;
}

// One iteration: the script function `name` making 1,000 calls.
void runLoop(benchmark::State& state, const char* name) {
    lua_State* L = scripts().L;
    for (auto _ : state) {
        lua_getglobal(L, name);
        lua_pushinteger(L, 1000);
        lua_call(L, 1, 0);
    }
}

void BM_Handler(benchmark::State& state) {
    Scripts& s = scripts();
    for (auto _ : state) benchmark::DoNotOptimize(s.engine->executeHandler(s.handler, 1));
}

void BM_BareHandler(benchmark::State& state) {
    Scripts& s = scripts();
    for (auto _ : state) {
        lua_rawgeti(s.L, LUA_REGISTRYINDEX, s.handler);
        lua_pushinteger(s.L, 1);
        if (lua_pcall(s.L, 1, 1, 0) == 0) benchmark::DoNotOptimize(lua_tointeger(s.L, -1));
        lua_pop(s.L, 1);
    }
}

// What a widget does: its ScriptHandler called with the widget kept alive across the call.
void BM_WidgetHandler(benchmark::State& state) {
    Scripts& s = scripts();
    lua_getglobal(s.L, "onTick");
    engine::ScriptHandler handler(s.engine->retainHandler(s.L, -1));
    lua_pop(s.L, 1);
    for (auto _ : state) benchmark::DoNotOptimize(handler.call(s.node, {1}));
}

void BM_GlobalByName(benchmark::State& state) {
    Scripts& s = scripts();
    const std::string name = "onTick";
    for (auto _ : state) benchmark::DoNotOptimize(s.engine->executeGlobalFunction(name));
}

void BM_BareGlobalByName(benchmark::State& state) {
    Scripts& s = scripts();
    for (auto _ : state) {
        lua_getglobal(s.L, "onTick");
        if (lua_pcall(s.L, 0, 1, 0) == 0) benchmark::DoNotOptimize(lua_tointeger(s.L, -1));
        lua_pop(s.L, 1);
    }
}

void BM_SetPositionXY(benchmark::State& state) {
    runLoop(state, "moveBound");
}
void BM_SetPositionPoint(benchmark::State& state) {
    runLoop(state, "moveBoundPoint");
}
void BM_SetPos(benchmark::State& state) {
    runLoop(state, "moveGlobal");
}
void BM_SetPositionCached(benchmark::State& state) {
    runLoop(state, "moveCached");
}
void BM_BareSetPosition(benchmark::State& state) {
    runLoop(state, "moveBare");
}

}  // namespace

BENCHMARK(BM_Handler);
BENCHMARK(BM_BareHandler);
BENCHMARK(BM_WidgetHandler);
BENCHMARK(BM_GlobalByName);
BENCHMARK(BM_BareGlobalByName);
BENCHMARK(BM_SetPositionXY)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetPositionPoint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetPos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetPositionCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSetPosition)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::runBenchmarks(
        argc, argv,
        {{"native -> Lua handler call, vs bare Lua C API", "BM_Handler", "BM_BareHandler"},
         {"a widget's ScriptHandler call (owner kept alive, argument list), vs bare Lua C API",
          "BM_WidgetHandler", "BM_BareHandler"},
         {"native -> Lua call by global name, vs bare Lua C API", "BM_GlobalByName",
          "BM_BareGlobalByName"},
         {"Lua node:setPosition(x, y) x 1,000, vs a bare C function", "BM_SetPositionXY",
          "BM_BareSetPosition"},
         {"Lua node:setPosition(point) x 1,000, vs a bare C function", "BM_SetPositionPoint",
          "BM_BareSetPosition"},
         {"Lua setPos(node, x, y) x 1,000, vs a bare C function", "BM_SetPos",
          "BM_BareSetPosition"},
         {"Lua local setPosition = TzNode.setPosition x 1,000, vs a bare C function",
          "BM_SetPositionCached", "BM_BareSetPosition"}});
}
