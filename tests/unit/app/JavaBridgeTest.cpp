// The bridge without a Java VM (a desktop run, or before JNI_OnLoad): every query takes
// its method-missing path. The paths through a real JVM are tested in tests/java.
#include "app/JavaBridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/TzDetectLog.h"
#include "app/AppEntry.h"
#include "engine/base/Log.h"
#include "tests/support/CapturedLog.h"

namespace {

// Runs each test with no Java VM set and puts the previous one back afterwards, so tests that
// share the process are not affected.
class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old pointer must be saved before it is overwritten. The bridge is reset after that,
        // so an answer remembered by an earlier test cannot leak in.
        m_savedVM = tzAppJavaVM();
        tzAppSetJavaVM(nullptr);
        javaBridgeResetForTesting();
    }

    void TearDown() override {
        // One test turns the echo off; restoring it here also covers a test that stops at a failed
        // assertion.
        TzEngine::TzDetectLog::setEcho(true);
        javaBridgeResetForTesting();
        tzAppSetJavaVM(m_savedVM);
    }

    // Compares whole lines, so the trailing space in the expected messages matters.
    int logged(const std::string& line) const {
        return static_cast<int>(std::count(m_log.entries().begin(), m_log.entries().end(), line));
    }

    testing_support::CapturedLog m_log;
    void* m_savedVM = nullptr;
};

TEST_F(JavaBridgeTest, AppNameIsEmptyAndAskedAgainOnEveryCall) {
    EXPECT_TRUE(VnGetAppName().isEmpty());
    EXPECT_TRUE(VnGetAppName().isEmpty());
    // Two calls give two lines: the failed lookup is not remembered.
    EXPECT_EQ(logged("jni:getAppName function do not exists! "), 2);
}

TEST_F(JavaBridgeTest, ChannelIdIsAskedOnceAndStaysZero) {
    EXPECT_EQ(getAndroidAppFenBaoId(), 0);
    EXPECT_EQ(getAndroidAppFenBaoId(), 0);
    // One line for two calls shows that the 0 is remembered even though the lookup failed.
    EXPECT_EQ(logged("jni:getFeoBaoID function do not exists! "), 1);
}

TEST_F(JavaBridgeTest, ChannelTextIsEmptyWithoutAReturnLine) {
    EXPECT_TRUE(getAndroidAppFenBao(3).isEmpty());
    EXPECT_EQ(logged("jni:getFeoBao function do not exists! "), 1);
    // The total count rules out a second line beside the expected one.
    EXPECT_EQ(m_log.lines(), 1);
}

TEST_F(JavaBridgeTest, SilentQueriesAndFixedAnswers) {
    EXPECT_FALSE(isEmulator());
    AndroidOpenUrl(nullptr);
    AndroidOpenUrl("http://example.com/");
    upDateApk();
    delApk();
    SetAndroidTalkMsg("hello");
    EXPECT_EQ(VnGetAppPlatformType(), 0);
    // Both arguments hold real values beforehand, so the checks below show that a false answer
    // leaves them untouched.
    char host[] = "10.0.0.172";
    int port = 80;
    EXPECT_FALSE(isCMWAP(host, &port));
    EXPECT_STREQ(host, "10.0.0.172");
    EXPECT_EQ(port, 80);
    EXPECT_TRUE(m_log.entries().empty());
}

TEST_F(JavaBridgeTest, VnLogFormatsIntoTheTraceLogAndCutsAt1023Characters) {
    const int depth = TzEngine::TzDetectLog::depth();
    vnLog("feobao %d:%s", 7, "store");
    EXPECT_EQ(m_log.entries(), std::vector<std::string>{"feobao 7:store"});
    // Logging must leave the trace nesting depth as it was.
    EXPECT_EQ(TzEngine::TzDetectLog::depth(), depth);

    m_log.clear();
    // 1500 characters go in and the first 1023 come out, as one line and not split over two.
    vnLog("%s", std::string(1500, 'x').c_str());
    ASSERT_EQ(m_log.lines(), 1);
    EXPECT_EQ(m_log.entries()[0], std::string(1023, 'x'));

    // The line goes through the trace log, so its echo switch silences it.
    m_log.clear();
    TzEngine::TzDetectLog::setEcho(false);
    vnLog("quiet");
    EXPECT_TRUE(m_log.entries().empty());
}

}  // namespace
