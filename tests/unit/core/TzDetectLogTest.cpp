/*
 * Exercises a trace stack filled by scope objects, the scope macro and direct push and pop calls.
 * The stack is static state, so the fixture purges it before and after each test, while a capture
 * member collects the written log lines. Scope entries are silent, a text push writes a line
 * unless echo is off, and a dump writes the stack itself. The tests read the stack back by depth
 * and index and compare it with the captured lines.
 */
#include "core/TzDetectLog.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/TzDetectLogObject.h"
#include "engine/base/Log.h"
#include "tests/support/CapturedLog.h"

using TzEngine::TzDetectLog;
using TzEngine::TzDetectLogObject;

namespace {

class TzDetectLogTest : public ::testing::Test {
protected:
    void SetUp() override { TzDetectLog::purgeSingleton(); }
    void TearDown() override { TzDetectLog::purgeSingleton(); }

    testing_support::CapturedLog m_lines;
};

void nestedWork(int* depthInside) {
    TZ_TRACE_SCOPE();
    *depthInside = TzDetectLog::depth();
}

TEST_F(TzDetectLogTest, ScopeObjectsPushAndPopInNestingOrder) {
    {
        TzDetectLogObject outer("Outer.cpp", "outer", 10);
        EXPECT_EQ(TzDetectLog::depth(), 1);
        int depthInside = 0;
        // The macro in the helper adds a second entry, so it sees depth 2; leaving the helper must
        // bring the depth back to 1.
        nestedWork(&depthInside);
        EXPECT_EQ(depthInside, 2);
        EXPECT_EQ(TzDetectLog::depth(), 1);
        {
            TzDetectLogObject inner("Inner.cpp", "inner", 20);
            EXPECT_EQ(TzDetectLog::entryText(0), "outer (Outer.cpp:10)");
            EXPECT_EQ(TzDetectLog::entryText(1), "inner (Inner.cpp:20)");
            // Index 2 is one past the two live entries and must read as empty text.
            EXPECT_EQ(TzDetectLog::entryText(2), "");
        }
        EXPECT_EQ(TzDetectLog::depth(), 1);
    }
    EXPECT_EQ(TzDetectLog::depth(), 0);
    EXPECT_TRUE(m_lines.entries().empty()) << "scope entries write nothing";
}

TEST_F(TzDetectLogTest, MacroRecordsFunctionFileAndLine) {
    // Names the line of the macro below, so the two statements must stay on adjacent lines.
    int line = __LINE__ + 1;
    TZ_TRACE_SCOPE();
    std::string text = TzDetectLog::entryText(0);
    // GoogleTest compiles a test into a member function called TestBody, which is the function
    // name the macro sees.
    EXPECT_NE(text.find("TestBody"), std::string::npos) << text;
    EXPECT_NE(text.find("TzDetectLogTest.cpp:" + std::to_string(line) + ")"), std::string::npos)
        << text;
}

TEST_F(TzDetectLogTest, PushLogWritesItsTextVerbatim) {
    // The %s shows that the text is not used as a format string.
    TzDetectLog::pushLog("jni:getAppName functionexists! 100%s");
    TzDetectLog::popLog();
    ASSERT_EQ(m_lines.lines(), 1);
    EXPECT_EQ(m_lines.entries()[0], "jni:getAppName functionexists! 100%s");
    EXPECT_EQ(TzDetectLog::depth(), 0);

    // With echo off a push still takes a slot, and so does a null text: depth reaches 2 while the
    // line count stays at 1 from the first push.
    TzDetectLog::setEcho(false);
    TzDetectLog::pushLog("quiet");
    EXPECT_EQ(TzDetectLog::entryText(0), "quiet");
    TzDetectLog::pushLog(nullptr);
    EXPECT_EQ(TzDetectLog::depth(), 2);
    EXPECT_EQ(m_lines.lines(), 1);
}

TEST_F(TzDetectLogTest, PopOnEmptyStackAndOverflowStayBalanced) {
    TzDetectLog::popLog();
    EXPECT_EQ(TzDetectLog::depth(), 0);

    // Pushes past the limit are still counted, so that their pops match. After five pops the last
    // slot must hold its own text, not that of a later push.
    const int pushes = TzDetectLog::kMaxDepth + 5;
    for (int i = 0; i < pushes; ++i) TzDetectLog::pushScope("F.cpp", "f", i);
    EXPECT_EQ(TzDetectLog::depth(), pushes);
    for (int i = 0; i < 5; ++i) TzDetectLog::popLog();
    EXPECT_EQ(TzDetectLog::entryText(TzDetectLog::kMaxDepth - 1),
              "f (F.cpp:" + std::to_string(TzDetectLog::kMaxDepth - 1) + ")");
    for (int i = 5; i < pushes; ++i) TzDetectLog::popLog();
    EXPECT_EQ(TzDetectLog::depth(), 0);
}

TEST_F(TzDetectLogTest, DumpWritesTheStackOldestFirst) {
    TzDetectLogObject a("A.cpp", "a", 1);
    // Echo is off so that the push adds no line; the three captured lines are then the dump's
    // heading and its two entries.
    TzDetectLog::setEcho(false);
    TzDetectLog::pushLog("text entry");
    TzDetectLog::dump();
    ASSERT_EQ(m_lines.lines(), 3);
    EXPECT_NE(m_lines.entries()[0].find("2 entries"), std::string::npos) << m_lines.entries()[0];
    EXPECT_NE(m_lines.entries()[1].find("a (A.cpp:1)"), std::string::npos) << m_lines.entries()[1];
    EXPECT_NE(m_lines.entries()[2].find("text entry"), std::string::npos) << m_lines.entries()[2];
    TzDetectLog::popLog();
}

TEST_F(TzDetectLogTest, OtherThreadsLeaveTheStackAlone) {
    TzDetectLogObject mainScope("Main.cpp", "main", 1);
    // The worker pushes twice but pops four times, counting its scope object's destructor, and the
    // main entry must survive. Its text is still written to the log.
    std::thread worker([] {
        TzDetectLogObject workerScope("Worker.cpp", "worker", 2);
        TzDetectLog::pushLog("from worker");
        TzDetectLog::popLog();
        TzDetectLog::popLog();
        TzDetectLog::popLog();
    });
    worker.join();
    EXPECT_EQ(TzDetectLog::depth(), 1);
    EXPECT_EQ(TzDetectLog::entryText(0), "main (Main.cpp:1)");
    EXPECT_EQ(m_lines.entries(), (std::vector<std::string>{"from worker"}));
}

}  // namespace
