/*
 * Covers how LuaData hands a received stream to the script handler registered for its kind, and
 * who owns what. The caller gives one reference along with the stream; the stream is current while
 * the handler runs, and that reference is released afterwards, with or without a handler. Handler
 * registration follows the same care: replacing one or purging the singleton releases it in the
 * script engine. The tests watch this through retain counts and the engine's handler count.
 */
#include "script/LuaData.h"

#include "core/TzDataTransStream.h"
#include "engine/base/Ref.h"
#include "script/ScriptExport.h"
#include "tests/unit/script/ScriptFixture.h"

using TzEngine::LuaData;
using TzEngine::TzDataTransStream;

namespace {

class LuaDataTest : public ScriptFixture {};

TEST_F(LuaDataTest, AStreamIsCurrentOnlyWhileItsHandlerRunsAndIsReleasedAfter) {
    LuaData* data = LuaData::getSingleton();
    TzDataTransStream* seen = nullptr;
    int calls = 0;
    // The handler is a script; it reports back through a native function.
    scripts->registerFunction("probe", "current", [&](const std::vector<engine::ScriptValue>&) {
        seen = data->getDataTransStream();
        ++calls;
        return std::vector<engine::ScriptValue>{};
    });
    data->luaSetSelectorOnRecvData(handler("probe.current()"), 4);

    TzDataTransStream* stream = TzDataTransStream::create("abc", 3);
    stream->retain();  // the reference handed over
    // Two references at this point: the autorelease pool's and the one being handed over. Only the
    // second may be gone afterwards.
    const unsigned before = stream->retainCount();
    data->setDataTransStream(4, stream);
    EXPECT_EQ(calls, 1);
    // Compares the pointer caught during the call; the next check shows that it is no longer
    // current.
    EXPECT_EQ(seen, stream);
    EXPECT_EQ(data->getDataTransStream(), nullptr);
    EXPECT_EQ(stream->retainCount(), before - 1);

    TzDataTransStream* other = TzDataTransStream::create("x", 1);
    other->retain();
    data->setDataTransStream(77, other);  // no handler for this kind: still released
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other->retainCount(), 1u);
    // Kind 4 does have a handler, but a null stream does not reach it.
    data->setDataTransStream(4, nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(LuaDataTest, AHandlerHandingOnTheCurrentStreamReleasesItOnce) {
    // Makes LuaData known to Lua, which both handlers below need when they run.
    tolua_scriptexport_open(scripts->getLuaState());
    LuaData* data = LuaData::getSingleton();
    // Kind 4 hands its stream on to kind 5, through the script API.
    data->luaSetSelectorOnRecvData(
        handler("local d = LuaData:getSingleton() d:setDataTransStream(5, d:getDataTransStream())"),
        4);
    data->luaSetSelectorOnRecvData(handler("inner = LuaData:getSingleton():getDataTransStream()"),
                                   5);

    TzDataTransStream* stream = TzDataTransStream::create("abc", 3);  // the pool's reference
    stream->retain();                                                 // the reference handed over
    // The call for kind 5 runs nested inside the handler for kind 4, with the same stream. Its
    // count starts at 2 and must end at 1; a release by the inner call as well would use up the
    // pool's reference.
    data->setDataTransStream(4, stream);
    EXPECT_EQ(stream->retainCount(), 1u) << "released once, for the one hand-over";
    EXPECT_EQ(data->getDataTransStream(), nullptr);
    // The nested handler saw a current stream. A failing Lua assert makes executeString return
    // false.
    ASSERT_TRUE(scripts->executeString("assert(inner ~= nil)"));
}

TEST_F(LuaDataTest, ASecondHandlerForAKindReleasesTheFirst) {
    LuaData* data = LuaData::getSingleton();
    const int first = handler("return 1");
    const int second = handler("return 2");
    data->luaSetSelectorOnRecvData(first, 0);
    data->luaSetSelectorOnRecvData(second, 0);
    EXPECT_FALSE(scripts->hasHandler(first));
    EXPECT_TRUE(scripts->hasHandler(second));
    EXPECT_EQ(data->handlerForKind(0), second);
    // Purging releases the handler still registered, so the engine holds none.
    LuaData::purgeSingleton();
    EXPECT_EQ(scripts->registryHandlerCount(), 0);
}

TEST_F(LuaDataTest, ThePreLoadListIsOnlyKept) {
    LuaData* data = LuaData::getSingleton();
    data->addPreLoadLua("a.lua");
    // Null is skipped, which leaves two entries with b.lua at index 1.
    data->addPreLoadLua(nullptr);
    data->addPreLoadLua("b.lua");
    ASSERT_EQ(data->preLoadList().size(), 2u);
    EXPECT_EQ(data->preLoadList()[1], "b.lua");
}

}  // namespace
