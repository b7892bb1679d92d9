/*
 * Checks which entries the log lets through at each level, which level a sink is told, and that
 * the failure guard macro writes at warning. Level and sink are global to the process, so each
 * test puts back what it changed.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include "tests/support/CapturedLog.h"

namespace {

// Restores the level a test changed.
struct LevelGuard {
    // Read when the guard is made, so a guard has to be declared before the level is set.
    engine::LogLevel saved = engine::getLogLevel();
    ~LevelGuard() { engine::setLogLevel(saved); }
};

void writeOneOfEach() {
    engine::logError("error entry");
    engine::logWarning("warning entry");
    engine::log("info entry");
    engine::logDebug("debug entry");
}

TEST(Log, EachLevelKeepsItselfAndTheMoreSevere) {
    struct Case {
        engine::LogLevel level;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {engine::LogLevel::Error, {"error entry"}},
        {engine::LogLevel::Warning, {"error entry", "warning entry"}},
        {engine::LogLevel::Info, {"error entry", "warning entry", "info entry"}},
        {engine::LogLevel::Debug, {"error entry", "warning entry", "info entry", "debug entry"}},
    };
    LevelGuard guard;
    for (const Case& c : cases) {
        // A new capture for each case keeps the entries of one level out of the next.
        testing_support::CapturedLog log;
        engine::setLogLevel(c.level);
        writeOneOfEach();
        EXPECT_EQ(log.entries(), c.written) << static_cast<int>(c.level);
    }
}

// A sink hears each entry's level (Android's log shows it as the entry's priority).
TEST(Log, TheSinkHearsEachEntrysLevel) {
    LevelGuard guard;
    engine::setLogLevel(engine::LogLevel::Debug);
    std::vector<engine::LogLevel> heard;
    // The sink refers to a local vector, so the previous one must be back before this test
    // returns.
    engine::LogSink previous = engine::setLogSink(
        [&heard](engine::LogLevel level, const std::string&) { heard.push_back(level); });
    writeOneOfEach();
    engine::setLogSink(previous);
    EXPECT_EQ(heard,
              (std::vector<engine::LogLevel>{engine::LogLevel::Error, engine::LogLevel::Warning,
                                             engine::LogLevel::Info, engine::LogLevel::Debug}));
}

TEST(Log, FailureGuardsWriteAtWarning) {
    LevelGuard guard;
    // An entry less severe than a warning would be dropped here and the last check would fail.
    engine::setLogLevel(engine::LogLevel::Warning);
    testing_support::CapturedLog log;
    // The macro returns its second argument from the function around it, so it needs one of its
    // own; the true below it is not reached.
    auto failing = [] {
        ENGINE_FAIL_COND_V(true, false, "cannot open %s", "x.png");
        return true;
    };
    EXPECT_FALSE(failing());
    EXPECT_TRUE(log.contains("cannot open x.png"));
}

}  // namespace
