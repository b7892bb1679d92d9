// A script engine installed as the current one, with the library's singletons dropped
// after each test.
#pragma once

#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include "engine/base/Ref.h"
#include "engine/lua/ScriptEngine.h"
#include "net/BusinessMsg.h"
#include "core/LanguageTextParser.h"
#include "script/LuaData.h"
#include "script/LuaReCall.h"

class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ScriptEngineManager::shared().setScriptEngine(engine::ScriptEngine::create());
        scripts = engine::ScriptEngineManager::shared().getScriptEngine();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests can use scripts
        // without checking it.
        ASSERT_NE(scripts, nullptr);
    }
    // LuaData and LuaReCall release their script handlers when purged, so they go before the
    // engine is removed. The pool is drained last.
    void TearDown() override {
        TzEngine::LuaData::purgeSingleton();
        TzEngine::LuaReCall::purgeSingleton();
        TzEngine::LanguageTextParser::purgeSingleton();
        TzEngine::BusinessMsg::purgeSingleton();
        engine::ScriptEngineManager::shared().removeScriptEngine();
        engine::AutoreleasePool::shared().drain();
    }
    // A handle to a new script function with the given body.
    int handler(const std::string& body) {
        // The body sees its arguments as "...". The global __f is overwritten on each call; the
        // retained handle is what keeps an earlier function alive.
        EXPECT_TRUE(scripts->executeString("__f = function(...) " + body + " end", "=fixture"));
        lua_getglobal(scripts->getLuaState(), "__f");
        int h = scripts->retainHandler(scripts->getLuaState(), -1);
        lua_settop(scripts->getLuaState(), 0);
        return h;
    }
    // An unset or non-numeric global reads as 0, as lua_tonumber defines it. Clears the whole Lua
    // stack.
    double number(const char* global) {
        lua_getglobal(scripts->getLuaState(), global);
        double n = lua_tonumber(scripts->getLuaState(), -1);
        lua_settop(scripts->getLuaState(), 0);
        return n;
    }

    engine::ScriptEngine* scripts = nullptr;
};
