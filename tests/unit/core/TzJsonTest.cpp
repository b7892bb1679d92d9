#include "core/TzJson.h"

#include <gtest/gtest.h>

namespace {

using TzEngine::TzJson;

// Every read of every kind of value, and steps through values of the wrong kind: the
// fallback comes back and nothing throws.
TEST(TzJsonTest, ReadsOnlyTheirOwnKindAndFallBackOtherwise) {
    Json::Value root;
    std::string errors;
    ASSERT_TRUE(TzJson::parse(R"({"s": "text", "i": 3, "r": 3.0, "f": 2.5, "b": true,
        "big": 1e300, "u": 4294967295, "a": [1, "x"], "o": {"k": null}} // comment)",
                              root, errors));
    const TzJson json(root);
    struct Case {
        const char* key;
        std::string text;
        double number;
        int integer;
        bool boolean;
    } cases[] = {
        {"s", "text", -1, -1, false},       {"i", "", 3, 3, false},   {"r", "", 3, 3, false},
        {"f", "", 2.5, -1, false},          {"b", "", -1, -1, true},  {"big", "", 1e300, -1, false},
        {"u", "", 4294967295.0, -1, false}, {"a", "", -1, -1, false}, {"o", "", -1, -1, false},
        {"none", "", -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(json[c.key].string(), c.text);
        EXPECT_EQ(json[c.key].number(-1), c.number);
        EXPECT_EQ(json[c.key].integer(-1), c.integer);
        EXPECT_EQ(json[c.key].boolean(false), c.boolean);
        // Steps into anything but the right container give null.
        EXPECT_TRUE(json[c.key]["k"]["deeper"].at(4).isNull());
    }
    EXPECT_EQ(json["a"].size(), 2u);
    EXPECT_EQ(json["a"].at(1).string(), "x");
    EXPECT_TRUE(json["a"].at(2).isNull());
    EXPECT_TRUE(json["a"]["0"].isNull());
    EXPECT_FALSE(json["o"].has("k"));  // a null member reads as absent
    EXPECT_EQ(json["s"].size(), 0u);
    EXPECT_TRUE(json["s"].memberNames().empty());
    EXPECT_TRUE(json[static_cast<const char*>(nullptr)].isNull());
}

TEST(TzJsonTest, ParseFailuresAreResultsOnOneLine) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& text : {std::string("{\"a\": "), deep, std::string("1e400")}) {
        Json::Value out(5);
        std::string errors;
        if (TzJson::parse(text, out, errors)) {
            // JsonCpp may take an overflowing number as infinite: it must not read as one.
            EXPECT_EQ(TzJson(out).number(-1), -1);
            continue;
        }
        EXPECT_TRUE(out.isNull());
        EXPECT_FALSE(errors.empty());
        EXPECT_EQ(errors.find('\n'), std::string::npos) << errors;
    }
}

}  // namespace
