/*
 * Pins down the byte-level behaviour of TzString: splitting, editing, number parsing, searching,
 * comparing and joining. Many checks run from tables of input and expected result, with the
 * failing input or case name added to the message. The recurring rules are that null and
 * out-of-range arguments give a defined result rather than an error, and that text is handled as
 * bytes, so GBK characters count as two.
 */
#include "core/TzString.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/core/TempFolder.h"

using TzEngine::TzString;
using TzEngine::TzStringMap;

namespace {

std::vector<std::string> parts(const TzStringMap& map) {
    std::vector<std::string> out;
    int expectedKey = 0;
    for (const auto& [key, value] : map) {
        // Checks the keys while flattening the map, so a split that drops empty parts must also
        // renumber the rest. gtest evaluates each argument once, so the increment counts one per
        // part.
        EXPECT_EQ(key, expectedKey++) << "parts are keyed 0, 1, 2... without gaps";
        out.push_back(value.str());
    }
    return out;
}

struct SplitCase {
    const char* text;
    const char* separator;
    bool keepEmpty;
    std::vector<std::string> expected;
};

TEST(TzString, SplitKeepsOrDropsEmptyParts) {
    // An empty text still has one empty part when empties are kept and none when they are dropped.
    // "x#l#ly" split on "#l" has nothing between the two separators, hence x, empty, y. An empty
    // or null separator leaves the text whole.
    const SplitCase cases[] = {
        {"a|b|c", "|", true, {"a", "b", "c"}},
        {"a::b", ":", true, {"a", "", "b"}},
        {"a::b", ":", false, {"a", "b"}},
        {":a:", ":", true, {"", "a", ""}},
        {":a:", ":", false, {"a"}},
        {"", ":", true, {""}},
        {"", ":", false, {}},
        {"abc", ":", true, {"abc"}},
        {"x#l#ly", "#l", true, {"x", "", "y"}},
        {"x#l#ly", "#l", false, {"x", "y"}},
        {"#l", "#l", true, {"", ""}},
        {"ab", "", true, {"ab"}},
        {"ab", nullptr, false, {"ab"}},
        {"1_2_", "_", true, {"1", "2", ""}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(std::string("split \"") + c.text +
                     "\" keepEmpty=" + (c.keepEmpty ? "true" : "false"));
        EXPECT_EQ(parts(TzString(c.text).split(c.separator, c.keepEmpty)), c.expected);
    }
}

TEST(TzString, SplitMissingIndexReadsEmpty) {
    TzStringMap map = TzString("7:8").split(":", true);
    EXPECT_EQ(map[1], "8");
    // "7:8" fills keys 0 and 1, so 5 is a miss; it reads like an empty field, whose number is 0.
    EXPECT_TRUE(map[5].isEmpty());
    EXPECT_EQ(map[5].toInt(), 0);
}

struct EditCase {
    const char* name;
    // Takes its string by value, so an edit works on a copy. The lambdas return the edit call's
    // own result, which makes that return value the thing compared.
    TzString (*edit)(TzString);
    const char* text;
    const char* expected;
};

TEST(TzString, InPlaceEdits) {
    // Replacement goes left to right and resumes after each match, so "aaa" with "aa" to "b" gives
    // "ba". Inserted text is not searched again, or "a" to "aa" would never end. A null
    // replacement deletes the match, and an empty search text changes nothing.
    const EditCase cases[] = {
        {"removeCRLF", [](TzString s) { return s.removeCRLF(); }, "a\r\nb\nc\r", "abc"},
        {"removeCRLF keeps spaces", [](TzString s) { return s.removeCRLF(); }, " a b ", " a b "},
        {"removeCRLF only line ends", [](TzString s) { return s.removeCRLF(); }, "\r\n\n", ""},
        {"removeSpaces", [](TzString s) { return s.removeSpaces(); }, " a \tb c ", "abc"},
        {"removeSpaces keeps GBK", [](TzString s) { return s.removeSpaces(); }, "\xd6\xd0 \xce\xc4",
         "\xd6\xd0\xce\xc4"},
        {"replace all", [](TzString s) { return s.replace("ab", "X"); }, "abcabab", "XcXX"},
        {"replace non-overlapping", [](TzString s) { return s.replace("aa", "b"); }, "aaa", "ba"},
        {"replace grows", [](TzString s) { return s.replace("a", "aa"); }, "aba", "aabaa"},
        {"replace with null", [](TzString s) { return s.replace("-", nullptr); }, "a-b-", "ab"},
        {"replace empty from", [](TzString s) { return s.replace("", "x"); }, "ab", "ab"},
        {"replace absent", [](TzString s) { return s.replace("z", "x"); }, "ab", "ab"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.edit(TzString(c.text)), c.expected);
    }
}

TEST(TzString, ToIntReadsLeadingDigits) {
    // Leading blanks and one sign are accepted, then digits up to the first other character; "- 1"
    // is 0 because the sign must touch its digits. Values past either int limit stop at that limit
    // instead of wrapping.
    const std::pair<const char*, int> cases[] = {
        {"12ab", 12},
        {"ab", 0},
        {"", 0},
        {"-", 0},
        {"-7", -7},
        {"+5", 5},
        {"  42", 42},
        {"\t-3x", -3},
        {"007", 7},
        {"1 2", 1},
        {"- 1", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
        {"99999999999999999999", INT_MAX},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(TzString(text).toInt(), expected) << '"' << text << '"';
    }
}

TEST(TzString, ToFloat) {
    EXPECT_DOUBLE_EQ(TzString("1.5x").toFloat(), 1.5);
    EXPECT_DOUBLE_EQ(TzString("-2e1").toFloat(), -20.0);
    EXPECT_DOUBLE_EQ(TzString("x1").toFloat(), 0.0);
}

TEST(TzString, FindAndSubstrClampToTheText) {
    TzString s("abcabc");
    EXPECT_EQ(s.find("bc"), 1);
    EXPECT_EQ(s.find("bc", 2), 4);
    EXPECT_EQ(s.find("bc", 5), -1);
    EXPECT_EQ(s.find("bc", -3), 1);
    EXPECT_EQ(s.find("zz"), -1);
    EXPECT_EQ(s.find(static_cast<const char*>(nullptr)), -1);
    // An empty text is found at the start position itself, up to and including the length, 6; 7 is
    // past the end.
    EXPECT_EQ(s.find("", 6), 6);
    EXPECT_EQ(s.find("", 7), -1);
    EXPECT_EQ(s.find(TzString("ca")), 2);

    EXPECT_EQ(s.substr(1, 2), "bc");
    EXPECT_EQ(s.substr(4), "bc");
    EXPECT_EQ(s.substr(4, 100), "bc");
    // A negative start becomes 0 without shortening the count, so two characters still come back.
    // A negative count, as in the last check, means up to the end.
    EXPECT_EQ(s.substr(-2, 2), "ab");
    EXPECT_EQ(s.substr(6), "");
    EXPECT_EQ(s.substr(60, 1), "");
    EXPECT_EQ(s.substr(2, 0), "");
    EXPECT_EQ(s.substr(2, -1), "cabc");
}

TEST(TzString, ConstructionAndIndexing) {
    EXPECT_EQ(TzString(12), "12");
    EXPECT_EQ(TzString(-305), "-305");
    // A literal 0 is also a null pointer constant, yet it must be read as the number.
    EXPECT_EQ(TzString(0), "0");
    EXPECT_EQ(TzString(4000000000u), "4000000000");
    EXPECT_EQ(TzString('x'), "x");
    EXPECT_EQ(TzString("abcdef", 3), "abc");
    EXPECT_TRUE(TzString(static_cast<const char*>(nullptr)).isEmpty());
    EXPECT_TRUE(TzString("abc", -1).isEmpty());
    EXPECT_STREQ(TzString().getData(), "");

    // An explicit length keeps NUL bytes; getData still ends with one.
    TzString withNul("a\0b", 3);
    EXPECT_EQ(withNul.length(), 3);
    EXPECT_EQ(withNul[1], '\0');
    EXPECT_EQ(withNul[2], 'b');
    EXPECT_EQ(withNul.getData()[3], '\0');
    // Comparison covers the whole length; stopping at the NUL would make these two equal.
    EXPECT_NE(withNul, TzString("a"));

    TzString s("ab");
    EXPECT_EQ(s[0], 'a');
    EXPECT_EQ(s[2], '\0');
    // Indexing outside the text, on either side, reads as NUL.
    EXPECT_EQ(s[-1], '\0');
    s = nullptr;
    EXPECT_TRUE(s.isEmpty());
}

TEST(TzString, ConcatenationKeepsGbkBytes) {
    const char gbk[] = "\xd6\xd0\xce\xc4";  // two Chinese characters in GBK
    TzString s(gbk);
    s += ":";
    s += TzString(7);
    s += 'x';
    // Length is in bytes: 4 for the two characters plus one each for the colon, 7 and x.
    EXPECT_EQ(s.length(), 7);
    EXPECT_EQ(s, "\xd6\xd0\xce\xc4:7x");
    EXPECT_EQ(static_cast<unsigned char>(s[0]), 0xd6u);

    TzString joined = "[" + TzString(gbk) + "]" + TzString("\xb0\xa1");
    EXPECT_EQ(joined.str(), std::string("[") + gbk + "]\xb0\xa1");
    EXPECT_EQ(parts(joined.split("]")),
              (std::vector<std::string>{std::string("[") + gbk, "\xb0\xa1"}));
    // The bracket is byte 0 and the first character bytes 1 and 2, so the second starts at 3.
    EXPECT_EQ(joined.find("\xce\xc4"), 3);
    EXPECT_EQ(TzString(gbk).substr(2), "\xce\xc4");
}

TEST(TzString, ComparesBytesAsUnsigned) {
    // As a signed char 0xd6 is negative and would sort before "a".
    EXPECT_TRUE(TzString("a") < TzString("\xd6"));
    EXPECT_TRUE(TzString("ab") < TzString("b"));
    EXPECT_TRUE(TzString("") < TzString("a"));
    EXPECT_FALSE(TzString("a") < TzString("a"));
    EXPECT_TRUE(TzString("a") == "a");
    EXPECT_TRUE("a" == TzString("a"));
    EXPECT_TRUE(TzString("a") != "b");
    EXPECT_TRUE(TzString() == static_cast<const char*>(nullptr));
}

TEST(TzString, StringWithNullIsSharedAndResetByEveryCall) {
    TzString& first = TzString::stringWithNULL();
    EXPECT_TRUE(first.isEmpty());
    // Both references name one object, so the next call wipes this text; a caller has to copy what
    // it wants to keep.
    first += "filled by a caller";
    TzString& second = TzString::stringWithNULL();
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(second.isEmpty());
}

}  // namespace
