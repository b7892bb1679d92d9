// JSON text as the server's JSON library of old read it: JsonCpp's reader with comments,
// numbers out of double range read as infinities, and the public JSONTestSuite.
#include "net/JsonText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/value.h>

#include "net/DataReader.h"

namespace {

namespace fs = std::filesystem;
using TzEngine::JsonText;

constexpr double kInf = std::numeric_limits<double>::infinity();

bool parse(const std::string& text, Json::Value& root) {
    return JsonText::parse(text.data(), text.data() + text.size(), root);
}

struct SuiteFile {
    std::string name;
    std::string bytes;
};

std::vector<SuiteFile> suiteFiles() {
    std::vector<SuiteFile> files;
    fs::path dir = fs::path(TZ_SOURCE_DIR) / "tests/unit/net/data/JSONTestSuite/test_parsing";
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files.push_back({entry.path().filename().string(),
                         std::string(std::istreambuf_iterator<char>(in), {})});
    }
    std::sort(files.begin(), files.end(),
              [](const SuiteFile& a, const SuiteFile& b) { return a.name < b.name; });
    return files;
}

// y_ files must be accepted; n_ and i_ files may go either way (JsonCpp takes trailing
// text, leading zeros and comments), as long as nothing crashes and a failure leaves a
// null root.
TEST(JsonTextTest, TestSuiteThroughReader) {
    std::vector<SuiteFile> files = suiteFiles();
    ASSERT_GE(files.size(), 300u);
    for (const SuiteFile& f : files) {
        TzEngine::DataReader reader;
        const bool ok = reader.readJsonEx(f.bytes.data(), static_cast<int>(f.bytes.size()));
        if (f.name[0] == 'y') {
            EXPECT_TRUE(ok) << f.name;
        }
        if (!ok) {
            EXPECT_TRUE(reader.dataValue().isNull()) << f.name;
        }
    }
}

// What JsonCpp's reader with comments accepts, and where it stops.
TEST(JsonTextTest, ReadsWhatTheOldLibraryRead) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"/* lead */ { /* k */ \"a\" : // v\n 1 /* after */ } // end", true},
        {"[1, /* two */ 2] /* unterminated", true},  // comments after the value are skipped
        {"{\"a\":1} garbage", true},                 // text after the first value
        {"01", true},
        {"\"\xC4\xE3\xBA\xC3\"", true},  // GBK bytes pass through
        {"\"a\tb\"", true},
        {"", false},
        {"/* only a comment */", false},
        {"{\"a\":1 /* open", false},
        {"{\"a\" /* not between a name and its colon */ : 1}", false},
        {"[1,]", false},
        {"{\"a\" 1}", false},
        {"\"\\x\"", false},
        {".5", false},
        {"\xEF\xBB\xBF{}", false},  // a byte-order mark
    };
    for (const Case& c : cases) {
        Json::Value root;
        EXPECT_EQ(parse(c.text, root), c.ok) << c.text;
    }
    Json::Value root;
    ASSERT_TRUE(parse("{\"a\" : 1 // one\n}", root));
    EXPECT_EQ(root["a"].asInt(), 1);
    EXPECT_TRUE(root["a"].hasComment(Json::commentAfterOnSameLine));
    EXPECT_FALSE(JsonText::parse(nullptr, nullptr, root));
}

TEST(JsonTextTest, NumbersBeyondDoubleReadAsInfinity) {
    Json::Value root;
    const std::string digits400 = "1" + std::string(400, '0');
    ASSERT_TRUE(
        parse("{\"a\":1e400, \"b\":[-1E+400, 7, \"1e400\" /* 1e400 */, 2e400 // c\n],"
              " \"tiny\":1e-400, \"long\":" +
                  digits400 + ", \"max\":1.7976931348623157e308}",
              root));
    EXPECT_EQ(root["a"].asDouble(), kInf);
    EXPECT_EQ(root["b"][0].asDouble(), -kInf);
    EXPECT_TRUE(root["b"][1].isInt());
    EXPECT_EQ(root["b"][1].asInt(), 7);
    EXPECT_EQ(root["b"][2].asString(), "1e400");
    EXPECT_EQ(root["b"][3].asDouble(), kInf);
    EXPECT_TRUE(root["b"][3].hasComment(Json::commentAfterOnSameLine));  // kept on the value
    EXPECT_EQ(root["tiny"].asDouble(), 0.0);
    EXPECT_EQ(root["long"].asDouble(), kInf);
    EXPECT_EQ(root["max"].asDouble(), std::numeric_limits<double>::max());
    ASSERT_TRUE(parse("-1e999", root));
    EXPECT_EQ(root.asDouble(), -kInf);

    // An overflow does not mend a structure that is broken anyway.
    for (const char* broken :
         {"[1e400,]", "[1e400 1e400]", "{\"a\":1e400", "[1e400-5]", "[1e400x]"}) {
        EXPECT_FALSE(parse(broken, root)) << broken;
    }

    // Read as a real number, so getGroupDouble returns it.
    TzEngine::DataReader reader;
    const std::string text = "{\"v\":1e400}";
    ASSERT_TRUE(reader.readJsonEx(text.data(), static_cast<int>(text.size())));
    EXPECT_EQ(reader.getGroupDouble("", "v"), kInf);
}

// JsonCpp refuses nesting deeper than 1000 by throwing; that stays a plain false.
TEST(JsonTextTest, NestingIsBounded) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    Json::Value root;
    EXPECT_TRUE(parse(nested(1000), root));
    EXPECT_FALSE(parse(nested(1001), root));
    EXPECT_FALSE(parse(std::string(200000, '{'), root));
    EXPECT_FALSE(parse(std::string(200000, '[') + "1e400", root));
}

}  // namespace
