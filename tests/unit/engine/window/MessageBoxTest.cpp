/*
 * Checks that a message box always leaves its text in the log, whether or not windows are enabled.
 * The captured log is the only output the tests look at.
 */
#include "engine/window/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/support/CapturedLog.h"

namespace engine {
namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {}
    // The window mode is a process-wide setting, so it is switched back off for whichever test
    // runs next.
    void TearDown() override { setMessageBoxUsesWindow(false); }
    testing_support::CapturedLog m_log;
};

TEST_F(MessageBoxTest, HeadlessOnlyLogs) {
    EXPECT_FALSE(messageBoxUsesWindow());
    showMessageBox("Network", "\xE8\xBF\x9E\xE6\x8E\xA5\xE5\xA4\xB1\xE8\xB4\xA5");
    // Empty strings are logged as well, with both separators in place.
    showMessageBox("", "");
    EXPECT_EQ(m_log.entries(),
              (std::vector<std::string>{
                  "MessageBox: Network: \xE8\xBF\x9E\xE6\x8E\xA5\xE5\xA4\xB1\xE8\xB4\xA5",
                  "MessageBox: : "}));
}

TEST_F(MessageBoxTest, WindowModeWithoutADisplayLogsAndReturns) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
        GTEST_SKIP() << "a display is present; a real dialog would wait for a click";
    }
    setMessageBoxUsesWindow(true);
    EXPECT_TRUE(messageBoxUsesWindow());
    showMessageBox("Title", "Text");
    // Only the first and last lines are fixed: the message itself comes before any attempt at a
    // dialog.
    ASSERT_GE(m_log.lines(), 2);
    EXPECT_EQ(m_log.entries().front(), "MessageBox: Title: Text");
    EXPECT_EQ(m_log.entries().back(), "MessageBox: no dialog shown; the message is only logged");
}

}  // namespace
}  // namespace engine
