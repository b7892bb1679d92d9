/*
 * Tests percent-escaping in both directions, starting from the single hex digit conversions that
 * explain the odd results for malformed escapes, and ending with a round trip of all bytes except
 * NUL.
 */
#include "net/urlParser.h"

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace {

using TzEngine::urlParser;

TEST(urlParserTest, HexDigitConversions) {
    urlParser url;
    const char digits[] = "0123456789ABCDEF";
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(url.dec2hexChar(n), digits[n]);
        EXPECT_EQ(url.hexChar2dec(digits[n]), n);
    }
    // Out of range gives the character code 0, not the digit '0'.
    EXPECT_EQ(url.dec2hexChar(-1), 0);
    EXPECT_EQ(url.dec2hexChar(16), 0);
    EXPECT_EQ(url.hexChar2dec('a'), 10);
    EXPECT_EQ(url.hexChar2dec('f'), 15);
    // Mostly the direct neighbours of the ranges 0-9, A-F and a-f, where an off-by-one comparison
    // would show.
    const int notHex[] = {'g', 'G', '/', ':', '@', '`', 0, 0xCB};
    for (int c : notHex) EXPECT_EQ(url.hexChar2dec(c), -1) << c;
}

TEST(urlParserTest, Escape) {
    urlParser url;
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a b/c.txt", "a%20b/c.txt"}, {"\xCB", "%CB"}, {"-_~+", "%2D%5F%7E%2B"},
        {"AZaz09/.", "AZaz09/."},     {"%", "%25"},    {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(url.escapeURL(c.in), c.out) << c.in;
    EXPECT_TRUE(url.escapeURL(nullptr).isEmpty());
}

TEST(urlParserTest, Unescape) {
    urlParser url;
    struct Case {
        const char* in;
        std::string out;
    };
    // A non-digit counts as -1 and is still consumed. In "%%41" the digits are '%' and '4': 16 *
    // -1 + 4 = -12, whose low 8 bits are F4, and the '1' is left as text.
    const Case cases[] = {
        {"%41%6a", "Aj"},
        {"%zz", "\xEF"},  // 16 * -1 + -1, low 8 bits
        {"a+b", "a+b"},   // '+' is no space
        {"%2", "\x1F"},   // 16 * 2 + -1: the missing digit counts as -1
        {"%", "\xEF"},
        {"x%4", "x\x3F"},
        {"%41bc", "Abc"},
        {"%%41",
         "\xF4"
         "1"},  // '%' and '4' are the digits of the first escape
    };
    for (const Case& c : cases) EXPECT_EQ(url.deescapeURL(c.in).str(), c.out) << c.in;
    EXPECT_TRUE(url.deescapeURL(nullptr).isEmpty());
}

TEST(urlParserTest, RoundTripOfEveryByte) {
    urlParser url;
    std::string all;
    // Starts at 1, since a NUL would end the C string handed to escapeURL.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    TzEngine::TzString escaped = url.escapeURL(all.c_str());
    for (char c : escaped.str())
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '%' || c == '/' ||
                    c == '.');
    EXPECT_EQ(url.deescapeURL(escaped.getData()).str(), all);
}

}  // namespace
