/*
 * Checks that Lua's time functions can be driven by the engine clock and that math.random repeats
 * from a given seed. The fixture sets the clock to a fixed manual time, and each test makes its
 * own script states, installs the replacements in them and compares script expressions as text.
 */
#include "engine/lua/ScriptClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

extern "C" {
#include <lua.h>
}

#include "engine/base/Clock.h"
#include "engine/lua/ScriptEngine.h"

namespace engine {
namespace {

class ScriptClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setManual(true);
        Clock::setManualMicros(1767225600LL * 1000000);  // 2026-01-01 00:00:00 UTC
    }
    // The clock is shared by the process, so manual mode must not outlast the test.
    void TearDown() override { Clock::setManual(false); }

    static std::unique_ptr<ScriptEngine> state() {
        return std::unique_ptr<ScriptEngine>(ScriptEngine::create());
    }
    // The script expression's value as text.
    static std::string eval(ScriptEngine& scripts, const std::string& expression) {
        EXPECT_TRUE(scripts.executeString("__v = tostring(" + expression + ")", "=test"));
        lua_getglobal(scripts.getLuaState(), "__v");
        // Copied before the pop, after which Lua may free the string.
        std::string out = lua_tostring(scripts.getLuaState(), -1);
        lua_pop(scripts.getLuaState(), 1);
        return out;
    }
};

TEST_F(ScriptClockTest, OsFunctionsFollowTheEngineClock) {
    auto scripts = state();
    followEngineClock(scripts->getLuaState());
    EXPECT_EQ(eval(*scripts, "os.time()"), "1767225600");
    EXPECT_EQ(eval(*scripts, "os.date('!%Y-%m-%d %H:%M:%S')"), "2026-01-01 00:00:00");
    EXPECT_EQ(eval(*scripts, "os.clock()"), "0");
    Clock::advance(90.5);
    // os.time() drops the fraction, giving 90 whole seconds more, while os.clock() below keeps the
    // half.
    EXPECT_EQ(eval(*scripts, "os.time()"), "1767225690");
    EXPECT_EQ(eval(*scripts, "os.date('!*t').min"), "1");
    EXPECT_EQ(eval(*scripts, "os.clock()"), "90.5");
    // Given a time or a table, they are Lua's own.
    EXPECT_EQ(eval(*scripts, "os.date('!%Y', 0)"), "1970");
    // Both times are noon in local time, so the zone cancels out and one day remains.
    EXPECT_EQ(eval(*scripts,
                   "os.time{year = 2026, month = 1, day = 2, hour = 12} - "
                   "os.time{year = 2026, month = 1, day = 1, hour = 12}"),
              "86400");
    EXPECT_EQ(eval(*scripts, "type(os.date())"), "string");
}

TEST_F(ScriptClockTest, RandomRepeatsFromItsSeedAndKeepsLuasForms) {
    const std::string draws =
        "(function() local t = {} for i = 1, 6 do t[i] = math.random(1, 1000) end "
        "return table.concat(t, ' ') end)()";
    auto first = state(), second = state();
    seedScriptRandom(first->getLuaState(), 7);
    seedScriptRandom(second->getLuaState(), 7);
    const std::string sequence = eval(*first, draws);
    EXPECT_EQ(eval(*second, draws), sequence);
    // Reseeding from the script with the same number must restart the sequence that the C++ call
    // began.
    EXPECT_EQ(eval(*first, "(function() math.randomseed(7) return 0 end)()"), "0");
    EXPECT_EQ(eval(*first, draws), sequence);
    seedScriptRandom(second->getLuaState(), 8);
    EXPECT_NE(eval(*second, draws), sequence);

    EXPECT_EQ(eval(*first,
                   "(function() for i = 1, 200 do local r = math.random() "
                   "if r < 0 or r >= 1 then return r end end return 'ok' end)()"),
              "ok");
    // Whole numbers from 1 to 3, with both ends reachable; in 300 draws, missing one of them is
    // practically impossible.
    EXPECT_EQ(eval(*first,
                   "(function() local seen = {} for i = 1, 300 do "
                   "local v = math.random(3) seen[v] = true "
                   "if v < 1 or v > 3 or v % 1 ~= 0 then return v end end "
                   "return tostring(seen[1] and seen[2] and seen[3]) end)()"),
              "true");
    EXPECT_EQ(eval(*first, "math.random(-2, -2)"), "-2");
    // Zero, a reversed range and a third argument each raise a script error, which executeString
    // reports as false.
    for (const char* bad : {"math.random(0)", "math.random(3, 2)", "math.random(1, 2, 3)"})
        EXPECT_FALSE(first->executeString(std::string("return ") + bad, "=test")) << bad;
    // Seeds far outside the integer range, even minus infinity, must be accepted without an error.
    EXPECT_EQ(eval(*first,
                   "(function() math.randomseed(1e300) math.randomseed(-1/0) "
                   "return 0 end)()"),
              "0");
}

}  // namespace
}  // namespace engine
