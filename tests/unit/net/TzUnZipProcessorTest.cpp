/*
 * Checks the unzip processor in two ways: by calling its callbacks directly and reading the
 * record, and by unpacking a real archive built with libzip. In the second case the events travel
 * from the worker to the main thread, where the Lua function onZip asks a native function for the
 * kind in the record and appends it to a string. The test pumps until that script flags the end,
 * then compares the string and looks the unpacked file up through TzPath.
 */
#include "net/TzUnZipProcessor.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <string>

#include "core/TzPath.h"
#include "tests/unit/core/TempFolder.h"
#include "tests/support/HttpTestServer.h"
#include "tests/unit/script/ScriptFixture.h"

namespace {

using TzEngine::TzUnZipProcessor;

class TzUnZipProcessorTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // Set before the processor is used, since its unzip path is taken from here.
        TzEngine::TzPath::setUncompressPath((folder / "update").c_str());
        processor = TzUnZipProcessor::getSingleton();
        // The script keeps the kind of every event, as the game's update script would.
        ASSERT_TRUE(scripts->executeString(
            "seen = '' finished = 0 function onZip() "
            "local k = t.lastKind() seen = seen .. k if k == 1 or k == 4 then finished = 1 end "
            "end"));
    }
    void TearDown() override {
        TzUnZipProcessor::purgeSingleton();
        TzEngine::TzPath::purgeSingleton();
        ScriptFixture::TearDown();
    }
    TempFolder folder;
    TzUnZipProcessor* processor = nullptr;
};

TEST_F(TzUnZipProcessorTest, CallbacksUpdateTheRecord) {
    // The path was set without a trailing slash and comes back with one.
    EXPECT_EQ(std::string(processor->getUnZipPath()), folder / "update/");
    processor->onZipUncompressBegin(nullptr, "a.zip");
    EXPECT_EQ(processor->getUnZipInfo().uzZipType, 2);
    EXPECT_EQ(processor->getUnZipInfo().zipFile, "a.zip");
    processor->onZipUncompressing(nullptr, "data/x.lua", 40);
    EXPECT_EQ(processor->getUnZipInfo().uzZipType, 3);
    EXPECT_EQ(processor->getUnZipInfo().proGress, 40);
    EXPECT_EQ(processor->getUnZipInfo().zipFile, "data/x.lua");
    // A null file empties the name, while the progress of 40 from the event before is kept.
    processor->onZipUncompressError(nullptr, nullptr);
    EXPECT_EQ(processor->getUnZipInfo().uzZipType, 1);
    EXPECT_EQ(processor->getUnZipInfo().proGress, 40);
    EXPECT_TRUE(processor->getUnZipInfo().zipFile.isEmpty());
    processor->onZipUncompressCompleted(nullptr, "a.zip");
    EXPECT_EQ(processor->getUnZipInfo().uzZipType, 4);
}

// A real archive, unpacked on the worker, reaches the named script function on the main
// thread once per event.
TEST_F(TzUnZipProcessorTest, UnpacksARealArchiveAndCallsTheScript) {
    // onZip was defined in SetUp, before this function existed. That works because Lua looks up
    // t.lastKind when onZip runs, so registering it before unZip is early enough.
    scripts->registerFunction("t", "lastKind", [this](const std::vector<engine::ScriptValue>&) {
        return std::vector<engine::ScriptValue>{
            engine::ScriptValue(processor->getUnZipInfo().uzZipType)};
    });
    processor->setLuaRecallFun("onZip");
    const std::string archive = folder / "pack.zip";
    int error = 0;
    zip_t* out = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(out, nullptr);
    static const char kText[] = "return 1";
    // The length is 8, without the terminating NUL. The last argument of zip_source_buffer is 0,
    // so libzip does not free the buffer; it must stay valid until zip_close, which writes the
    // archive.
    zip_file_add(out, "data/main/x.lua", zip_source_buffer(out, kText, sizeof kText - 1, 0), 0);
    ASSERT_EQ(zip_close(out), 0);

    processor->unZip(archive.c_str(), processor->getUnZipPath());
    // The script sets finished on kind 1 as well as 4, so a failed unpacking also ends the wait
    // and then shows up in the comparison below.
    ASSERT_TRUE(tz_http_test::pumpUntil([&] { return number("finished") == 1; }));
    lua_getglobal(scripts->getLuaState(), "seen");
    // Begin, a single progress event for the one entry, then completed.
    EXPECT_STREQ(lua_tostring(scripts->getLuaState(), -1), "234");
    // The stack is cleared only after the comparison, because the string pointer is good only
    // while its value is on the stack.
    lua_settop(scripts->getLuaState(), 0);
    EXPECT_STREQ(TzEngine::TzPath::getResourceFile(nullptr, "data/main/x.lua"),
                 (folder / "update/data/main/x.lua").c_str());
}

}  // namespace
