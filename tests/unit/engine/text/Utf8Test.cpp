/*
 * Runs tables of byte strings and code units through the UTF-8 decoder, the validity check and the
 * conversions to and from UTF-16. The rule they share is that malformed input is never dropped:
 * each bad byte or lone surrogate becomes one U+FFFD and decoding goes on right after it.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::vector<char32_t> codePoints;
};

TEST(Utf8Test, DecodesWellFormedAndReplacesEachBadByte) {
    const char32_t R = kReplacementCharacter;
    // Some literals are split because a hex escape takes all hex digits that follow: "\x80b" would
    // be read as one escape.
    const Utf8Case cases[] = {
        {"ascii", "ab", {'a', 'b'}},
        {"two to four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", {0xE9, 0x4E2D, 0x1F600}},
        {"stray continuation",
         "a\x80"
         "b",
         {'a', R, 'b'}},
        {"truncated at end", "\xE4\xB8", {R, R}},
        {"truncated before ascii", "\xE4\xB8z", {R, R, 'z'}},
        {"overlong", "\xC0\xAF\xE0\x80\xAF", {R, R, R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"invalid lead", "\xFF\xFE", {R, R}},
        {"GBK bytes", "\xCB\xCE\xCC\xE5", {R, R, R, R}},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.bytes), c.codePoints) << c.name;
        // Validity is derived from the expected output, so no row may contain a genuine, correctly
        // encoded U+FFFD.
        const bool valid =
            std::find(c.codePoints.begin(), c.codePoints.end(), R) == c.codePoints.end();
        EXPECT_EQ(isValidUtf8(c.bytes), valid) << c.name;
    }
}

// The NUL row gives its length of 3, since a string built from the bare literal would end at the
// NUL.
TEST(Utf8Test, Utf16BecomesUtf8WithLoneSurrogatesReplaced) {
    const struct {
        const char* name;
        std::u16string units;
        std::string bytes;
    } cases[] = {
        {"one to three bytes", u"a\u00E9\u4E2D", "a\xC3\xA9\xE4\xB8\xAD"},
        {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"lone high, then ascii", {0xD83D, 'x'}, "\xEF\xBF\xBDx"},
        {"lone low", {0xDE00}, "\xEF\xBF\xBD"},
        {"NUL kept", {'a', 0, 'b'}, std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf16ToUtf8(c.units.data(), c.units.size()), c.bytes) << c.name;
    }
}

TEST(Utf8Test, Utf8BecomesUtf16WithBadBytesReplaced) {
    // The pair for U+1F600 comes from 0x1F600 - 0x10000 = 0xF600: its upper ten bits, 0x3D, give
    // 0xD83D and its lower ten, 0x200, give 0xDE00.
    const struct {
        const char* name;
        std::string bytes;
        std::u16string units;
    } cases[] = {
        {"one to three bytes", "a\xC3\xA9\xE4\xB8\xAD", u"a\u00E9\u4E2D"},
        {"four bytes become a pair",
         "\xF0\x9F\x98\x80\xF0\xA0\x80\x80",
         {0xD83D, 0xDE00, 0xD840, 0xDC00}},
        {"a cut sequence, then ascii", "\xE4\xB8x", {0xFFFD, 0xFFFD, 'x'}},
        {"an encoded surrogate", "\xED\xA0\xBD", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"NUL kept", std::string("a\0b", 3), {'a', 0, 'b'}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.bytes), c.units) << c.name;
    }
}

}  // namespace
}  // namespace engine
