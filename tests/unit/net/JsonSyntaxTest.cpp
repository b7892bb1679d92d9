// The JSON parsing suite of nst/JSONTestSuite through the reader: y_ files must be
// accepted, n_ files rejected, i_ files may go either way but must not crash or throw.
#include "net/JsonSyntax.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net/DataReader.h"

namespace {

namespace fs = std::filesystem;

// One suite file held whole in memory; the first letter of its name decides what the test expects
// of its bytes.
struct SuiteFile {
    std::string name;
    std::string bytes;
};

std::vector<SuiteFile> suiteFiles() {
    std::vector<SuiteFile> files;
    fs::path dir = fs::path(TZ_SOURCE_DIR) / "tests/unit/net/data/JSONTestSuite/test_parsing";
    // Directory order is unspecified, hence the sort below, which keeps failures listed in the
    // same order on every run. A missing folder makes the iterator throw instead of giving an
    // empty list.
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Binary mode hands the bytes over unchanged; newline translation would alter what is
        // being tested.
        std::ifstream in(entry.path(), std::ios::binary);
        files.push_back({entry.path().filename().string(),
                         std::string(std::istreambuf_iterator<char>(in), {})});
    }
    std::sort(files.begin(), files.end(),
              [](const SuiteFile& a, const SuiteFile& b) { return a.name < b.name; });
    return files;
}

TEST(JsonSyntaxTest, TestSuiteThroughReader) {
    std::vector<SuiteFile> files = suiteFiles();
    // Guards against an incomplete suite folder, with which the loop would check little or
    // nothing.
    ASSERT_GE(files.size(), 300u);
    int accepted = 0, rejected = 0;
    for (const SuiteFile& f : files) {
        // A fresh reader for each file, so the null-root checks cannot see a value left by an
        // earlier document.
        TzEngine::DataReader reader;
        bool ok = reader.readJsonEx(f.bytes.data(), static_cast<int>(f.bytes.size()));
        switch (f.name[0]) {
            case 'y':
                EXPECT_TRUE(ok) << f.name;
                ++accepted;
                break;
            case 'n':
                EXPECT_FALSE(ok) << f.name;
                // The grammar check must refuse the text on its own, so the rejection does not
                // rest on the JsonCpp step being strict.
                EXPECT_FALSE(TzEngine::JsonSyntax::isValid(f.bytes.data(), f.bytes.size())) << f.name;
                EXPECT_TRUE(reader.dataValue().isNull()) << f.name;
                ++rejected;
                break;
            default:
                // i_: either answer (JsonCpp itself turns down lone surrogates and
                // numbers out of double range), as long as a failure leaves a null root.
                if (!ok) {
                    EXPECT_TRUE(reader.dataValue().isNull()) << f.name;
                }
                break;
        }
    }
    // Exact counts notice files that were added, lost or renamed, which the lower bound above
    // would let through.
    EXPECT_EQ(accepted, 95);
    EXPECT_EQ(rejected, 188);
}

TEST(JsonSyntaxTest, GrammarCornerCases) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {" {} ", true},         {"\t[1,\r\n2]\n", true}, {"-0.0e+0", true},
        {"\"\\u00e9\\/\"", true}, {"\"\xC4\xE3\xBA\xC3\"", true},  // GBK bytes pass through
        {"", false},            {"   ", false},          {"01", false},
        {"1.", false},          {".5", false},           {"+1", false},
        {"[1,]", false},        {"{\"a\" 1}", false},    {"{\"a\":1,}", false},
        {"\"\\x\"", false},     {"\"\\u12\"", false},    {"\"a\tb\"", false},
        {"nul", false},         {"[1] [2]", false},      {"// c\n1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TzEngine::JsonSyntax::isValid(c.text, std::strlen(c.text)), c.valid) << c.text;
    EXPECT_FALSE(TzEngine::JsonSyntax::isValid(nullptr, 0));
    // The explicit length 4 covers the three characters and the NUL; strlen would stop at 3 and
    // the text would count as valid.
    EXPECT_FALSE(TzEngine::JsonSyntax::isValid("[0]\0", 4));  // a NUL after the value
}

TEST(JsonSyntaxTest, NestingIsBounded) {
    const int limit = TzEngine::JsonSyntax::kMaxDepth;
    // Depth 2 gives "[[]]": well formed at any depth, so only the limit can turn it down.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    std::string ok = nested(limit), tooDeep = nested(limit + 1);
    EXPECT_TRUE(TzEngine::JsonSyntax::isValid(ok.data(), ok.size()));
    EXPECT_FALSE(TzEngine::JsonSyntax::isValid(tooDeep.data(), tooDeep.size()));
    TzEngine::DataReader reader;
    EXPECT_TRUE(reader.readJsonEx(ok.data(), static_cast<int>(ok.size())));
    // Far past the limit and never closed; the reader has to answer with a plain false.
    std::string huge(200000, '{');
    EXPECT_FALSE(reader.readJsonEx(huge.data(), static_cast<int>(huge.size())));
}

}  // namespace
