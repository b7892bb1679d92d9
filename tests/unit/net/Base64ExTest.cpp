/*
 * Checks Base64 encoding and decoding against fixed pairs, with unusable input and by a round
 * trip. The encoder goes by a length and carries zero bytes, while a decoded text ends at the
 * first one.
 */
#include "net/Base64Ex.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using TzEngine::Base64Ex;

TEST(Base64ExTest, Encode) {
    Base64Ex b64;
    struct Case {
        // Built with an explicit length where the input holds zero bytes, which a plain literal
        // would cut short.
        std::string in;
        const char* out;
    };
    const Case cases[] = {
        {"Man", "TWFu"},
        {"Ma", "TWE="},
        {"M", "TQ=="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xFF\xFE", 3), "AP/+"},
        {std::string("a\0b", 3), "YQBi"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(b64.base64Encode(c.in.data(), static_cast<int>(c.in.size())), c.out) << c.out;
    EXPECT_EQ(b64.base64Encode("Man", 2), "TWE=");  // only `length` bytes
    EXPECT_TRUE(b64.base64Encode(nullptr, 3).isEmpty());
    EXPECT_TRUE(b64.base64Encode("Man", 0).isEmpty());
    EXPECT_TRUE(b64.base64Encode("Man", -1).isEmpty());
}

TEST(Base64ExTest, Decode) {
    Base64Ex b64;
    struct Case {
        const char* in;
        std::string out;
    };
    // For "TQ!!", T is 19 and Q is 16: the first byte is 19 * 4 + 1 = 77, which is M, and the zero
    // after it ends the text.
    const Case cases[] = {
        {"TWE=", "Ma"},
        {"TWFu", "Man"},
        {"TQ==", "M"},
        {"TWF", ""},  // shorter than one group
        {"", ""},
        {"TWFuTW", "Man"},  // a trailing part that does not fill a group is ignored
        {"Zm9vYmFy", "foobar"},
        {"AP/+", ""},  // a zero byte ends the result
        {"YQBi", "a"},
        {"TQ!!", "M"},  // '!' counts as 0, so the second byte is zero
        {"////", "\xFF\xFF\xFF"},
    };
    for (const Case& c : cases) EXPECT_EQ(b64.base64Decode(c.in).str(), c.out) << c.in;
    EXPECT_EQ(b64.base64Decode("TWFu", true), "Man");  // the flag changes nothing
    EXPECT_TRUE(b64.base64Decode(nullptr).isEmpty());
}

TEST(Base64ExTest, RoundTripOfNonZeroBytes) {
    Base64Ex b64;
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    // The lengths 0, 17, 34 up to 255 leave remainders 0, 2 and 1 by three, so each padding case
    // occurs.
    for (size_t n = 0; n <= all.size(); n += 17) {
        std::string part = all.substr(0, n);
        TzEngine::TzString encoded = b64.base64Encode(part.data(), static_cast<int>(part.size()));
        // 17 bytes, for example, make six groups, 24 characters.
        EXPECT_EQ(encoded.length() % 4, 0);
        EXPECT_EQ(b64.base64Decode(encoded.getData()).str(), part) << n;
    }
}

}  // namespace
