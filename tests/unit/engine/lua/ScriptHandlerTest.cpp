/*
 * Checks who owns a retained Lua function and who stays alive while it runs. A ScriptHandler takes
 * over a handle from handleOf() and releases it when it is reset, assigned over or destroyed,
 * unless the handle has moved on or its engine is gone. Holders find the engine through the shared
 * manager, so every test installs a new one there first. The remaining tests cover owners that
 * lose their last reference during a call, or that call out from their own destructor.
 */
#include "engine/lua/ScriptHandler.h"

#include <gtest/gtest.h>

#include <utility>

extern "C" {
#include <lua.h>
}

#include "engine/base/CallOut.h"
#include "engine/base/Ref.h"

namespace engine {
namespace {

// A plain engine object whose destruction the tests can see.
class Probe : public Ref {
public:
    // The flag belongs to the test and has to outlive the object, whose destructor writes through
    // this pointer.
    explicit Probe(bool* destroyed) : m_destroyed(destroyed) {}
    ~Probe() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

class ScriptHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { ScriptEngineManager::shared().setScriptEngine(ScriptEngine::create()); }
    void TearDown() override { ScriptEngineManager::shared().removeScriptEngine(); }

    // Looked up on every use because a test replaces the engine halfway; a stored reference would
    // dangle.
    ScriptEngine& scripts() { return *ScriptEngineManager::shared().getScriptEngine(); }
    // A handle of the global function `name`, as the binding layer hands it over.
    int handleOf(const char* name) {
        lua_State* L = scripts().getLuaState();
        lua_getglobal(L, name);
        const int handle = scripts().retainHandler(L, -1);
        lua_pop(L, 1);
        return handle;
    }
};

TEST_F(ScriptHandlerTest, OneHolderReleasesOnceWhenReplacedMovedOrDestroyed) {
    ASSERT_TRUE(scripts().executeString("function f() end function g() end"));
    const int before = scripts().registryHandlerCount();
    {
        ScriptHandler held(handleOf("f"));
        const int first = held.handle();
        // Releasing before comparing would leave the holder with a dead number.
        held.reset(first);  // the same function set again is kept
        EXPECT_TRUE(scripts().hasHandler(first));
        // The argument is evaluated first, so g is retained while f still occupies its slot. The
        // two numbers therefore differ, and the check on the old one is meaningful.
        held.reset(handleOf("g"));
        EXPECT_FALSE(scripts().hasHandler(first));

        ScriptHandler moved(std::move(held));
        EXPECT_FALSE(held);
        EXPECT_TRUE(moved);
        ScriptHandler assigned(handleOf("f"));
        assigned = std::move(moved);  // releases f, takes g
        // Only g is left, held by assigned. The two emptied holders release nothing when the block
        // ends.
        EXPECT_EQ(scripts().registryHandlerCount(), before + 1);
    }
    EXPECT_EQ(scripts().registryHandlerCount(), before);
}

TEST_F(ScriptHandlerTest, AHandleOfAnEngineThatIsGoneIsNeitherCalledNorReleased) {
    ASSERT_TRUE(scripts().executeString("function f() end"));
    ScriptHandler stale(handleOf("f"));
    const int number = stale.handle();
    ScriptEngineManager::shared().setScriptEngine(ScriptEngine::create());
    // The new engine hands out the same registry number for its own function.
    ASSERT_TRUE(scripts().executeString("calls = 0 function h() calls = calls + 1 end"));
    const int fresh = handleOf("h");
    // The clash of numbers is the point of this test: a holder that compared numbers alone would
    // take h for its own function.
    ASSERT_EQ(fresh, number);
    EXPECT_FALSE(stale);
    // The result says whether the owner survived, not whether a function ran, and with no owner
    // nothing can be lost.
    EXPECT_TRUE(stale.call(nullptr));
    stale.reset();
    EXPECT_TRUE(scripts().hasHandler(fresh));
    ASSERT_TRUE(scripts().executeString("assert(calls == 0)"));
    scripts().releaseHandler(fresh);
}

TEST_F(ScriptHandlerTest, CallKeepsTheOwnerAliveAndSaysWhetherItSurvived) {
    ASSERT_TRUE(scripts().executeString(
        "function drop(n) dropped = n release() return 7 end function keep() end"));
    bool destroyed = false;
    Probe* owner = new Probe(&destroyed);
    // The script drops the owner's last reference while its handler runs.
    scripts().registerFunction("_G", "release", [&](const std::vector<ScriptValue>&) {
        EXPECT_FALSE(destroyed);
        owner->release();
        EXPECT_FALSE(destroyed) << "freed during its own call";
        return std::vector<ScriptValue>{};
    });
    const ScriptHandler drop(handleOf("drop"));
    int result = 0;
    EXPECT_FALSE(drop.call(owner, {42}, &result));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(result, 7);
    ASSERT_TRUE(scripts().executeString("assert(dropped == 42)"));

    bool keptDestroyed = false;
    Probe* kept = new Probe(&keptDestroyed);
    // The temporary holder releases its handle at the end of the statement, and the owner's count
    // is back at 1.
    EXPECT_TRUE(ScriptHandler(handleOf("keep")).call(kept));
    EXPECT_EQ(kept->retainCount(), 1u);
    kept->release();
}

TEST_F(ScriptHandlerTest, CallOutOfAnObjectInItsDestructorRunsButTellsTheCallerToStop) {
    struct Dying : Ref {
        bool* ran;
        bool* held;
        Dying(bool* r, bool* h) : ran(r), held(h) {}
        // The reference count has already run out here. An ordinary retain and release around the
        // call would reach zero again and delete the object twice.
        ~Dying() override {
            *held = callOut(this, [&] { *ran = true; });
        }
    };
    // held starts as true so that the false seen below must come from callOut.
    bool ran = false, held = true;
    (new Dying(&ran, &held))->release();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(held);
    EXPECT_TRUE(callOut(nullptr, [] {}));  // nothing to keep
}

}  // namespace
}  // namespace engine
