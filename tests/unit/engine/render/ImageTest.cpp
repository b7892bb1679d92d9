#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/base/FileUtils.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestPaths.h"

namespace {

// Pixel (2, 1) becomes 80, 60, 215, 170. Up to 7 by 5 no channel wraps, since 6 * 40 and 4 * 60
// are both 240. Alpha runs from 50 to 210, so pixels are neither fully clear nor opaque.
engine::Image gradient(int w, int h) {
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixelAt(x, y);
            p[0] = uint8_t(x * 40), p[1] = uint8_t(y * 60), p[2] = uint8_t(255 - x * 20);
            p[3] = uint8_t(50 + 40 * ((x + y) % 5));
        }
    return image;
}

TEST(ImageTest, NewImageIsTransparentBlackAndBadSizesAreEmpty) {
    engine::Image image(3, 2);
    ASSERT_FALSE(image.empty());
    for (int i = 0; i < 3 * 2 * 4; ++i) EXPECT_EQ(image.pixels()[i], 0);
    EXPECT_TRUE(engine::Image(0, 5).empty());
    EXPECT_TRUE(engine::Image(-1, 5).empty());
}

TEST(ImageTest, PremultiplyingRoundsEachColourToNearest) {
    const uint8_t from[][4] = {
        {10, 20, 30, 255},    // opaque: as it is
        {200, 100, 50, 0},    // transparent: all zero
        {255, 255, 255, 77},  // white, as text is: the alpha in every channel
        {255, 128, 1, 128},   // 255 * 128 / 255, 128 * 128 / 255 = 64.25, 1 * 128 / 255 = 0.5
        {51, 0, 204, 5},
    };
    const uint8_t expected[][4] = {
        {10, 20, 30, 255}, {0, 0, 0, 0}, {77, 77, 77, 77}, {128, 64, 1, 128}, {1, 0, 4, 5},
    };
    uint8_t to[5][4];
    engine::Image::premultiplyPixels(&from[0][0], &to[0][0], 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(std::memcmp(to[i], expected[i], 4), 0)
            << i << ": " << int(to[i][0]) << "," << int(to[i][1]) << "," << int(to[i][2]) << ","
            << int(to[i][3]);
}

TEST(ImageTest, PngRoundTripKeepsEveryPixelAndAlpha) {
    const std::string dir = testing_support::scratchDir("ImageTest.png");
    const engine::Image original = gradient(7, 5);
    ASSERT_TRUE(original.savePng(dir + "/g.png"));

    engine::Image loaded;
    ASSERT_TRUE(loaded.initWithFile(dir + "/g.png"));
    ASSERT_EQ(loaded.width(), 7);
    ASSERT_EQ(loaded.height(), 5);
    // One comparison of 140 bytes works because rows follow each other without padding. It also
    // shows that colours are not changed by their partial alpha.
    EXPECT_EQ(0, std::memcmp(loaded.pixels(), original.pixels(), 7 * 5 * 4));
}

// The game's pictures are PNG; a JPEG (whose decoder is not safe on hostile files) is
// refused like any other file that is not a PNG.
TEST(ImageTest, AJpegIsRefused) {
    std::vector<uint8_t> rgb(16 * 8 * 3, 200);
    const std::string path = testing_support::scratchDir("ImageTest.jpg") + "/grey.jpg";
    ASSERT_TRUE(stbi_write_jpg(path.c_str(), 16, 8, 3, rgb.data(), 95));
    testing_support::CapturedLog log;
    engine::Image image;
    EXPECT_FALSE(image.initWithFile(path));
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(log.count("grey.jpg: not a PNG picture"), 1) << log.text();
}

TEST(ImageTest, UndecodableInputFailsAndLeavesTheImageEmpty) {
    const std::string dir = testing_support::scratchDir("ImageTest.bad");
    const engine::Image good = gradient(4, 4);
    ASSERT_TRUE(good.savePng(dir + "/good.png"));
    std::vector<unsigned char> png;
    // A valid file is needed first so that it can be cut short. Its first 40 bytes hold the 8-byte
    // signature and the 25-byte header chunk, so the size is readable but the pixels are missing.
    ASSERT_TRUE(engine::FileUtils::readFile(dir + "/good.png", png));

    const std::string text = "this is not an image";
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", std::vector<unsigned char>(text.begin(), text.end())},
        {"truncated png", std::vector<unsigned char>(png.begin(), png.begin() + 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name serves as file name and has no extension, so only the content can tell the
        // format.
        const std::string path = dir + "/" + c.name;
        const unsigned char none = 0;  // an empty vector's data() may be null
        ASSERT_TRUE(engine::FileUtils::writeFile(path, c.bytes.empty() ? &none : c.bytes.data(),
                                                 c.bytes.size()));
        engine::Image image = gradient(2, 2);  // a failed load must not keep old pixels
        EXPECT_FALSE(image.initWithFile(path));
        EXPECT_TRUE(image.empty());
    }
    engine::Image image;
    EXPECT_FALSE(image.initWithFile(dir + "/missing.png"));
    EXPECT_TRUE(image.empty());
    EXPECT_FALSE(engine::Image().savePng(dir + "/nothing.png"));
}

// Puts the image limits back however the test ends.
struct LimitsGuard {
    engine::Image::Limits saved = engine::Image::limits();
    ~LimitsGuard() { engine::Image::setLimits(saved); }
};

TEST(ImageTest, PicturesBeyondTheLimitsAreRefusedFromTheirHeader) {
    const std::string dir = testing_support::scratchDir("ImageTest.limits");
    ASSERT_TRUE(gradient(64, 16).savePng(dir + "/wide.png"));
    std::vector<unsigned char> png;
    ASSERT_TRUE(engine::FileUtils::readFile(dir + "/wide.png", png));
    // The same file declaring 16384 x 16384 in its header (IHDR width and height, big endian
    // at bytes 16 and 20): refused before decoding, the file named once.
    std::vector<unsigned char> huge = png;
    for (int at : {16, 20}) huge[at] = 0, huge[at + 1] = 0, huge[at + 2] = 0x40, huge[at + 3] = 0;
    ASSERT_TRUE(engine::FileUtils::writeFile(dir + "/huge.png", huge.data(), huge.size()));
    {
        testing_support::CapturedLog log;
        engine::Image image;
        EXPECT_FALSE(image.initWithFile(dir + "/huge.png"));
        EXPECT_FALSE(image.initWithFile(dir + "/huge.png"));
        EXPECT_TRUE(image.empty());
        EXPECT_EQ(log.lines(), 1) << log.text();
        EXPECT_EQ(log.count("huge.png: 16384 x 16384 pixels is beyond the image limits"), 1)
            << log.text();
    }

    LimitsGuard guard;
    struct Case {
        const char* name;
        engine::Image::Limits limits;
        bool loads;
    } cases[] = {
        {"the defaults", guard.saved, true},
        {"a side too long", {32, guard.saved.maxBytes}, false},
        {"one byte too many", {4096, 64 * 16 * 4 - 1}, false},
        {"just fitting", {64, 64 * 16 * 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Image::setLimits(c.limits);
        engine::Image image;
        EXPECT_EQ(image.initWithData(png.data(), png.size()), c.loads);
        EXPECT_EQ(engine::Image(64, 16).empty(), !c.loads) << "made, not decoded";
    }
}

// A PNG: the signature, then each chunk as length, type, data and a CRC the decoder skips.
std::vector<unsigned char> pngOf(const std::vector<std::pair<std::string, std::string>>& chunks) {
    std::string png = "\x89PNG\r\n\x1a\n";
    for (const auto& [type, data] : chunks) {
        const uint32_t n = uint32_t(data.size());
        png += {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        png += type + data + std::string(4, '\0');
    }
    return std::vector<unsigned char>(png.begin(), png.end());
}

// The engine's stb library has it, its header does not declare it.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int length, int* outLength,
                                             int quality);

std::string zlibOf(const std::string& bytes) {
    int length = 0;
    unsigned char* packed =
        stbi_zlib_compress(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                           int(bytes.size()), &length, 8);
    std::string out(reinterpret_cast<char*>(packed), size_t(length));
    free(packed);
    return out;
}

// Within the limits by its header, a file can still ask the decoder for more; a decode
// spends a bounded budget of allocations, so these fail instead.
TEST(ImageTest, ADecodeAllocatesWithinABudgetWhateverTheFileSays) {
    LimitsGuard guard;
    engine::Image::setLimits({64, 64 * 64 * 4});
    // IHDR: 1 x 1, 8 bits, RGBA; one row is a filter byte and four bytes.
    const std::string header("\0\0\0\1\0\0\0\1\x08\x06\0\0\0", 13);
    const std::string row("\0\x10\x20\x30\x40", 5);
    struct Case {
        const char* name;
        std::vector<unsigned char> png;
        bool loads;
    } cases[] = {
        {"the picture", pngOf({{"IHDR", header}, {"IDAT", zlibOf(row)}, {"IEND", ""}}), true},
        {"rows inflating to 4 MiB",
         pngOf(
             {{"IHDR", header}, {"IDAT", zlibOf(row + std::string(4 << 20, '\0'))}, {"IEND", ""}}),
         false},
    };
    // A chunk whose length runs 1 GiB past the end of the file.
    std::vector<unsigned char> past = cases[0].png;
    const size_t idat = 8 + 25;
    past[idat] = 0x3f, past[idat + 1] = 0xff, past[idat + 2] = 0xff, past[idat + 3] = 0xf0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Image image;
        EXPECT_EQ(image.initWithData(c.png.data(), c.png.size()), c.loads);
        if (c.loads) {
            EXPECT_EQ(image.pixelAt(0, 0)[3], 0x40);
        }
    }
    engine::Image image;
    EXPECT_FALSE(image.initWithData(past.data(), past.size())) << "a chunk past the end";
}

TEST(ImageTest, FlipVerticallySwapsRows) {
    engine::Image image = gradient(3, 3);
    const engine::Image before = image;
    image.flipVertically();
    // Row 0 is compared with old row 2, and the middle row with itself, as 2 - 1 = 1. Each row is
    // 12 bytes.
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(0, std::memcmp(image.pixelAt(0, y), before.pixelAt(0, 2 - y), 3 * 4));
}

}  // namespace
