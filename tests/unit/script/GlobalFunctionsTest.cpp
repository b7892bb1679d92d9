/*
 * Checks that openUrl passes a URL to the installed opener, logs it when there is none, and
 * ignores null in both cases.
 */
#include "script/GlobalFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CapturedLog.h"

namespace {

// Global because recordOpened is a free function with no other place to store URLs.
std::vector<std::string> g_opened;
void recordOpened(const char* url) {
    g_opened.emplace_back(url);
}

TEST(OpenUrl, GoesToTheInstalledOpenerAndIsLoggedWithoutOne) {
    using TzEngine::openUrl;
    // Kept so the last line can put it back for later tests.
    const TzEngine::UrlOpener previous = TzEngine::setUrlOpener(nullptr);
    {
        testing_support::CapturedLog log;
        openUrl("http://example.com/a");
        openUrl(nullptr);
        EXPECT_EQ(log.count("no url opener installed, not opening http://example.com/a"), 1);
        EXPECT_EQ(log.lines(), 1);
    }
    g_opened.clear();
    TzEngine::setUrlOpener(recordOpened);
    openUrl("http://example.com/b");
    openUrl(nullptr);
    EXPECT_EQ(g_opened, std::vector<std::string>{"http://example.com/b"});
    TzEngine::setUrlOpener(previous);
}

}  // namespace
