/*
 * Runs Lua code through a ScriptEngine and checks what comes back: results, log text, registry
 * contents and stack height. Most tests define global functions with run(), turn them into integer
 * handles, call those through the engine and then inspect the returned integer or the Lua globals
 * the call left behind. Test and engine work on the same lua_State, so whatever a test pushes it
 * must also pop. The manager test at the end does without the fixture and expects the shared
 * manager to hold no engine when it starts.
 */
#include "engine/lua/ScriptEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "tests/support/TestPaths.h"
#include "tests/support/CapturedLog.h"

namespace engine {
namespace {

class ScriptEngineTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests use m_engine and L without
    // checking them.
    void SetUp() override {
        m_engine.reset(ScriptEngine::create());
        ASSERT_NE(m_engine, nullptr);
        L = m_engine->getLuaState();
    }
    // The engine is destroyed with the fixture, after TearDown, so L still points to an open state
    // here.
    void TearDown() override { EXPECT_EQ(lua_gettop(L), 0) << "stack not balanced"; }

    // A failing Lua assert() raises an error, executeString then returns false, and so checks
    // written in Lua become gtest failures. ASSERT_TRUE leaves only this helper; the calling test
    // goes on after a failed script.
    void run(const std::string& code) { ASSERT_TRUE(m_engine->executeString(code, "=test")); }
    // Retains the global function `name` through a stack slot, as a binding would.
    int retainGlobal(const char* name) {
        // An undefined name pushes nil, which is not a function, so the handle comes back as 0.
        // Callers therefore test for a handle above 0.
        lua_getglobal(L, name);
        const int handle = m_engine->retainHandler(L, -1);
        lua_pop(L, 1);
        return handle;
    }

    std::unique_ptr<ScriptEngine> m_engine;
    lua_State* L = nullptr;
    testing_support::CapturedLog m_log;
};

TEST_F(ScriptEngineTest, OpensTheStandardLibraries) {
    run("assert(type(io.open) == 'function' and type(os.time) == 'function')\n"
        "assert(type(package.path) == 'string' and type(debug.traceback) == 'function')\n"
        "assert(string.format('%d', 3) == '3' and table.concat({1, 2}, ',') == '1,2')\n"
        "assert(math.floor(2.5) == 2 and type(require) == 'function')");
}

TEST_F(ScriptEngineTest, ErrorInHandlerIsLoggedWithTracebackAndNextCallWorks) {
    // The leading '@' marks the chunk name as a file name, so Lua reports positions as
    // scripts/handlers.lua:1. The functions outlive the chunk because they are globals.
    ASSERT_TRUE(
        m_engine->executeString("local function inner() error('bad thing') end\n"
                                "function boom() inner() end\n"
                                "function count(n) calls = (calls or 0) + n; return calls end\n",
                                "@scripts/handlers.lua"));
    const int boom = retainGlobal("boom");
    const int count = retainGlobal("count");
    ASSERT_GT(boom, 0);
    ASSERT_GT(count, 0);

    // A failed call gives 0, the same as a handler that returns nothing, so only the log tells the
    // two apart.
    EXPECT_EQ(m_engine->executeHandler(boom), 0);
    const std::string log = m_log.text();
    EXPECT_NE(log.find("[LUA ERROR] scripts/handlers.lua:1: bad thing"), std::string::npos) << log;
    EXPECT_NE(log.find("stack traceback:"), std::string::npos) << log;
    // The frame of inner is gone once the error has unwound the stack, so the traceback has to be
    // taken while the error is being handled.
    EXPECT_NE(log.find("in function 'inner'"), std::string::npos) << log;
    EXPECT_EQ(lua_gettop(L), 0);

    // The count goes 0 + 5 = 5 and later 5 + 2 = 7, so the failing call in between must leave the
    // Lua globals as they were.
    EXPECT_EQ(m_engine->executeHandler(count, 5), 5);
    EXPECT_EQ(m_engine->executeHandler(boom, 1), 0);
    EXPECT_EQ(m_engine->executeHandler(count, 2), 7);

    m_engine->releaseHandler(boom);
    m_engine->releaseHandler(count);
}

TEST_F(ScriptEngineTest, ErrorsOfEveryKindAreLoggedAndReturnFailure) {
    struct Case {
        const char* code;
        const char* expected;  // text the log must contain
    };
    // The cases run from a chunk that does not compile, through string errors, to table errors
    // with and without __tostring. All share one engine, so the case that removes the debug table
    // comes last; its traceback cannot come from looking up debug.traceback at the time of the
    // error.
    const Case cases[] = {
        {"x = = 1", "[LUA ERROR] test:1:"},
        {"error('plain')", "test:1: plain"},
        {"error({})", "(error object is a table value)"},
        {"error(setmetatable({}, {__tostring = function() return 'custom' end}))", "custom"},
        {"local t = nil; t.field = 1", "attempt to index local 't'"},
        {"debug = nil; error('no debug table')", "stack traceback:"},
    };
    for (const Case& c : cases) {
        // Without this, text logged by an earlier case could satisfy the search.
        m_log.clear();
        EXPECT_FALSE(m_engine->executeString(c.code, "=test")) << c.code;
        EXPECT_NE(m_log.text().find(c.expected), std::string::npos) << c.code << "\n"
                                                                    << m_log.text();
        EXPECT_EQ(lua_gettop(L), 0) << c.code;
    }
    EXPECT_TRUE(m_engine->executeString("ok = true"));
}

TEST_F(ScriptEngineTest, HandlersReceiveTheirArgumentsAndReturnIntegers) {
    // select('#', ...) counts nil arguments too, which the length of a table with holes would not
    // do reliably.
    run("function record(...)\n"
        "  got = {n = select('#', ...), ...}\n"
        "  return got.n\n"
        "end\n"
        "function answer(kind)\n"
        "  if kind == 1 then return 2.9 elseif kind == 2 then return true\n"
        "  elseif kind == 3 then return 'text' elseif kind == 4 then return -3.7 end\n"
        "end\n");
    const int record = retainGlobal("record");
    const int answer = retainGlobal("answer");

    EXPECT_EQ(m_engine->executeHandler(record), 0);
    run("assert(got.n == 0)");

    EXPECT_EQ(m_engine->executeHandler(record, -42), 1);
    // math.type arrived with Lua 5.3, so its absence shows a Lua in which numbers have no integer
    // subtype.
    run("assert(got.n == 1 and got[1] == -42 and math.type == nil)");

    // The vector is spread into three separate arguments; passed as one table it would give got.n
    // == 1.
    EXPECT_EQ(m_engine->executeHandler(record, std::vector<double>{1.5, -2, 1e9}), 3);
    run("assert(got.n == 3 and got[1] == 1.5 and got[2] == -2 and got[3] == 1e9)");

    // The explicit length 3 keeps the zero byte inside the string. The empty ScriptValue becomes a
    // nil in the middle and still counts, hence 6.
    EXPECT_EQ(m_engine->executeHandlerWithArgs(
                  record, {7, 3u, std::string("a\0b", 3), true, ScriptValue(), "x"}),
              6);
    run("assert(got.n == 6 and got[1] == 7 and got[2] == 3 and got[3] == 'a\\0b')\n"
        "assert(got[4] == true and got[5] == nil and got[6] == 'x')");

    // Indexed by kind. Fractions are cut towards zero, so -3.7 gives -3 and not -4; kind 0 matches
    // no branch and returns nothing, which reads as 0.
    const int expected[] = {0, 2, 1, 0, -3};  // nil, 2.9, true, 'text', -3.7
    for (int kind = 0; kind < 5; ++kind) {
        EXPECT_EQ(m_engine->executeHandler(answer, kind), expected[kind]) << kind;
    }
    m_engine->releaseHandler(record);
    m_engine->releaseHandler(answer);
    EXPECT_EQ(m_engine->registryHandlerCount(), 0);
}

TEST_F(ScriptEngineTest, ReleasedHandlersLeaveTheRegistry) {
    run("function f() return 1 end");
    EXPECT_EQ(m_engine->registryHandlerCount(), 0);

    lua_pushnumber(L, 3);
    EXPECT_EQ(m_engine->retainHandler(L, -1), 0) << "not a function";
    // The stack holds one value, so slot 5 lies above the top and has no value at all.
    EXPECT_EQ(m_engine->retainHandler(L, 5), 0) << "empty slot";
    lua_pop(L, 1);

    // Retaining one function twice gives two independent handles, and each needs its own release.
    const int a = retainGlobal("f");
    const int b = retainGlobal("f");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(m_engine->registryHandlerCount(), 2);
    lua_rawgeti(L, LUA_REGISTRYINDEX, a);
    EXPECT_TRUE(lua_isfunction(L, -1));
    lua_pop(L, 1);

    m_engine->releaseHandler(a);
    EXPECT_EQ(m_engine->registryHandlerCount(), 1);
    EXPECT_FALSE(m_engine->hasHandler(a));
    // A freed slot need not be nil: luaL_unref stores a free-list number there. So the check is
    // that no function is left.
    lua_rawgeti(L, LUA_REGISTRYINDEX, a);
    EXPECT_FALSE(lua_isfunction(L, -1)) << "registry still maps the released handle";
    lua_pop(L, 1);

    m_log.clear();
    EXPECT_EQ(m_engine->executeHandler(a), 0) << "a released handle is not callable";
    EXPECT_NE(m_log.text().find("not retained"), std::string::npos);
    m_engine->releaseHandler(a);  // double release: logged, registry untouched
    // 0 is what a refused retain returns, so releasing it has to be harmless.
    m_engine->releaseHandler(0);
    EXPECT_EQ(m_engine->registryHandlerCount(), 1);
    EXPECT_EQ(m_engine->executeHandler(b), 1);

    // Many keep/release cycles reuse registry slots instead of growing it.
    for (int i = 0; i < 1000; ++i) m_engine->releaseHandler(retainGlobal("f"));
    const int c = retainGlobal("f");
    // b is still held here. Losing one slot per cycle would put c about 1000 above b.
    EXPECT_LE(c, b + 2);
    m_engine->releaseHandler(b);
    m_engine->releaseHandler(c);
    EXPECT_EQ(m_engine->registryHandlerCount(), 0);
}

TEST_F(ScriptEngineTest, GlobalFunctionsAreCalledByName) {
    run("function gSetAndroid() android = true end\n"
        "function add(a, b) return a + b end\n"
        "notAFunction = 3\n");
    EXPECT_TRUE(m_engine->executeGlobalFunction("gSetAndroid"));
    run("assert(android == true)");

    int result = 0;
    // The bool reports success and the value goes through the pointer, so a function returning 0
    // is not mistaken for a failure.
    EXPECT_TRUE(m_engine->executeGlobalFunction("add", {20, 22}, &result));
    EXPECT_EQ(result, 42);

    for (const char* name : {"missing", "notAFunction"}) {
        m_log.clear();
        EXPECT_FALSE(m_engine->executeGlobalFunction(name));
        EXPECT_NE(
            m_log.text().find(std::string("'") + name + "' does not represent a Lua function"),
            std::string::npos);
    }
    // A strict global table raises on unknown names; that is a logged failure too.
    run("setmetatable(_G, {__index = function(_, k) error('undeclared ' .. k, 2) end})");
    m_log.clear();
    // The lookup itself raises, before there is a function to call, so it has to run protected as
    // well; an unprotected error would end in Lua's panic function.
    EXPECT_FALSE(m_engine->executeGlobalFunction("undeclaredFunction"));
    EXPECT_NE(m_log.text().find("undeclared undeclaredFunction"), std::string::npos)
        << m_log.text();
    EXPECT_TRUE(m_engine->executeGlobalFunction("gSetAndroid"));
    // A global the table's __index supplies is found as well.
    run("setmetatable(_G, {__index = {provided = function() return 7 end}})");
    EXPECT_TRUE(m_engine->executeGlobalFunction("provided", {}, &result));
    EXPECT_EQ(result, 7);
    EXPECT_EQ(lua_gettop(m_engine->getLuaState()), 0);
}

TEST_F(ScriptEngineTest, ExecutesFilesAndFindsModulesOnTheSearchPath) {
    const std::string dir = testing_support::scratchDir("ScriptEngineTest_files");
    // The file starts with a UTF-8 byte order mark, which must be skipped for the first statement
    // to compile.
    const std::string main =
        "\xEF\xBB\xBF"
        "loaded = require('helper').value\n";
    const std::string helper = "return {value = 'from helper'}\n";
    const std::string broken = "local x = 1\nerror('line two')\n";
    ASSERT_TRUE(FileUtils::writeFile(dir + "/main.lua", main.data(), main.size()));
    ASSERT_TRUE(FileUtils::writeFile(dir + "/helper.lua", helper.data(), helper.size()));
    ASSERT_TRUE(FileUtils::writeFile(dir + "/broken.lua", broken.data(), broken.size()));

    // main.lua is opened by its full path; the search path serves the require('helper') inside it.
    m_engine->addSearchPath(dir);
    EXPECT_TRUE(m_engine->executeFile(dir + "/main.lua"));
    run("assert(loaded == 'from helper')");

    EXPECT_FALSE(m_engine->executeFile(dir + "/broken.lua"));
    // Lua shortens long file names from the left, so only the end is certain.
    EXPECT_NE(m_log.text().find("/broken.lua:2: line two"), std::string::npos) << m_log.text();

    m_log.clear();
    EXPECT_FALSE(m_engine->executeFile(dir + "/absent.lua"));
    EXPECT_NE(m_log.text().find("cannot read script file"), std::string::npos);
}

TEST_F(ScriptEngineTest, ProtectedCallKeepsRequestedResults) {
    run("function two() return 1, 2 end");
    lua_getglobal(L, "two");
    // LUA_MULTRET leaves both results in place of the function, and the caller has to clear them.
    ASSERT_TRUE(m_engine->protectedCall(0, LUA_MULTRET));
    EXPECT_EQ(lua_gettop(L), 2);
    lua_settop(L, 0);

    EXPECT_FALSE(m_engine->protectedCall(0, 0)) << "no function on the stack";
    lua_pushnil(L);
    // The failed call also consumes the nil, so the stack is empty afterwards without a pop.
    EXPECT_FALSE(m_engine->protectedCall(0, 0)) << "nil is not callable";
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptEngineTest, RegisteredNativeFunctionsTakeArgumentsAndReturnResults) {
    // Captured by reference, while the engine outlives this local, so host.echo may be called only
    // within this test body.
    std::vector<ScriptValue> seen;
    m_engine->registerFunction("host", "echo", [&seen](const std::vector<ScriptValue>& args) {
        seen = args;
        return std::vector<ScriptValue>{ScriptValue(static_cast<int>(args.size())),
                                        ScriptValue("ok")};
    });
    m_engine->registerFunction("host", "nothing", [](const std::vector<ScriptValue>&) {
        return std::vector<ScriptValue>{};
    });
    // The final nil is counted, giving n == 5. select tells an empty result list from a single
    // nil.
    run("local n, text = host.echo(2.5, true, 'a\\0b', {}, nil)\n"
        "assert(n == 5 and text == 'ok')\n"
        "assert(select('#', host.nothing()) == 0)");
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].number(), 2.5);
    EXPECT_TRUE(seen[1].boolean());
    EXPECT_EQ(seen[2].string(), std::string("a\0b", 3));
    // A table has no counterpart here and arrives as Nil, just like the real nil after it.
    EXPECT_EQ(seen[3].kind(), ScriptValue::Kind::Nil);
    EXPECT_EQ(seen[4].kind(), ScriptValue::Kind::Nil);
}

TEST(ScriptEngineManagerTest, HoldsTheCurrentEngine) {
    ScriptEngineManager& manager = ScriptEngineManager::shared();
    EXPECT_EQ(manager.getScriptEngine(), nullptr);
    // The manager takes over the raw pointer when it is set, so first must not be used once second
    // has replaced it.
    ScriptEngine* first = ScriptEngine::create();
    manager.setScriptEngine(first);
    EXPECT_EQ(manager.getScriptEngine(), first);
    manager.setScriptEngine(first);  // same engine: kept, not destroyed
    EXPECT_TRUE(first->executeString("x = 1"));
    ScriptEngine* second = ScriptEngine::create();
    manager.setScriptEngine(second);
    EXPECT_EQ(manager.getScriptEngine(), second);
    manager.removeScriptEngine();
    EXPECT_EQ(manager.getScriptEngine(), nullptr);
    manager.removeScriptEngine();
}

}  // namespace
}  // namespace engine
