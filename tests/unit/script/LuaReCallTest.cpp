/*
 * Checks that LuaReCall runs its native and its script callback once and then drops both, and that
 * it releases script handlers it no longer needs.
 */
#include "script/LuaReCall.h"

#include "tests/unit/script/ScriptFixture.h"

using TzEngine::LuaReCall;

namespace {

class LuaReCallTest : public ScriptFixture {};

struct Receiver : engine::Ref {
    int calls = 0;
    LuaReCall* from = nullptr;
    void onReturn(LuaReCall* r) {
        ++calls;
        from = r;
    }
};

TEST_F(LuaReCallTest, BothCallbacksFireOnceThenAreForgotten) {
    LuaReCall* r = LuaReCall::getSingleton();
    // Created with new, so the test owns a reference and gives it up at the end.
    auto* receiver = new Receiver();
    r->setReturnSelector(receiver, static_cast<TzEngine::SEL_ReCall>(&Receiver::onReturn));
    r->luasetSelector(handler("__got = (__got or 0) + 1; __arg = select(1, ...)"));

    r->reCall();
    // The first call cleared both callbacks, so this one changes no count.
    r->reCall();
    EXPECT_EQ(receiver->calls, 1);
    EXPECT_EQ(receiver->from, r);
    EXPECT_EQ(number("__got"), 1);
    EXPECT_EQ(number("__arg"), 0);
    EXPECT_EQ(scripts->registryHandlerCount(), 0);
    receiver->release();
}

TEST_F(LuaReCallTest, ReplacingTheScriptHandlerReleasesThePreviousOne) {
    LuaReCall* r = LuaReCall::getSingleton();
    const int first = handler("");
    r->luasetSelector(first);
    r->luasetSelector(handler(""));
    EXPECT_FALSE(scripts->hasHandler(first));
    EXPECT_EQ(scripts->registryHandlerCount(), 1);
    // The second handler was never called, so purging is what has to release it.
    LuaReCall::purgeSingleton();
    EXPECT_EQ(scripts->registryHandlerCount(), 0);
}

}  // namespace
