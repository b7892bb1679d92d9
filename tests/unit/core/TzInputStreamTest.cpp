/*
 * Checks reading a file line by line into a caller's buffer. A read stops after a line end or
 * after max - 1 bytes, adds a NUL and returns the byte count, or 0 at the end and for refused
 * calls. The helper reads a whole file and checks the buffer on the way, so tests can compare
 * complete lists of pieces. The last test feeds the lines through the string and path classes.
 */
#include "core/TzInputStream.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TzPath.h"
#include "core/TzString.h"
#include "tests/unit/core/TempFolder.h"

using TzEngine::TzInputStream;
using TzEngine::TzPath;
using TzEngine::TzString;

namespace {

// Every readLine result until 0, with the byte count checked against the NUL.
std::vector<std::string> readAll(const std::string& path, int max) {
    TzInputStream in(path.c_str());
    EXPECT_TRUE(in.isOpen());
    // The eight extra bytes are a guard: the one at index max must still be '#' after each read.
    std::vector<char> buffer(static_cast<size_t>(max) + 8, '#');
    std::vector<std::string> lines;
    for (int n; (n = in.readLine(buffer.data(), max)) > 0;) {
        EXPECT_LT(n, max);
        EXPECT_EQ(buffer[static_cast<size_t>(n)], '\0');
        EXPECT_EQ(buffer[static_cast<size_t>(max)], '#') << "wrote past max";
        // The explicit length keeps NUL bytes inside a line.
        lines.emplace_back(buffer.data(), static_cast<size_t>(n));
        // Ends the loop even if readLine never returns 0.
        if (lines.size() > 100) break;
    }
    EXPECT_EQ(buffer[0], '\0') << "the end leaves an empty text";
    return lines;
}

TEST(TzInputStream, LinesKeepTheirEnds) {
    TempFolder dir;
    std::string path = dir.write("list.lua", "ab\r\ncdef\n\nlast");
    EXPECT_EQ(readAll(path, 1024), (std::vector<std::string>{"ab\r\n", "cdef\n", "\n", "last"}));
}

TEST(TzInputStream, LongLinesComeInPiecesOfMaxMinusOne) {
    TempFolder dir;
    std::string path = dir.write("list.lua", "ab\r\ncdef\nlast");
    // With max 4 a piece holds at most three bytes: "ab\r\n" comes as "ab\r" and "\n". The short
    // piece is not topped up from the next line.
    EXPECT_EQ(readAll(path, 4), (std::vector<std::string>{"ab\r", "\n", "cde", "f\n", "las", "t"}));
    EXPECT_EQ(readAll(path, 2), (std::vector<std::string>{"a", "b", "\r", "\n", "c", "d", "e", "f",
                                                          "\n", "l", "a", "s", "t"}));
}

TEST(TzInputStream, NulBytesAreCounted) {
    TempFolder dir;
    // The length 4 is needed, since a plain literal would end at its first NUL.
    std::string path = dir.write("bin", std::string("a\0b\n", 4));
    EXPECT_EQ(readAll(path, 16), (std::vector<std::string>{std::string("a\0b\n", 4)}));
}

TEST(TzInputStream, ClosedStreamsAndBadBuffersReadNothing) {
    TempFolder dir;
    char buffer[8] = "xxxxxxx";
    TzInputStream missing((dir / "missing").c_str());
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.readLine(buffer, 8), 0);
    // A closed stream still empties the buffer, so the old x's cannot pass for a line.
    EXPECT_EQ(buffer[0], '\0');

    TzInputStream null(nullptr);
    EXPECT_FALSE(null.isOpen());
    EXPECT_EQ(null.readLine(buffer, 8), 0);

    TzInputStream folder(dir.path().c_str());
    EXPECT_EQ(folder.readLine(buffer, 8), 0);

    TzInputStream in(dir.write("f", "line\n").c_str());
    EXPECT_EQ(in.readLine(nullptr, 8), 0);
    // A max of 1 has room for the NUL alone, so no byte can be handed out.
    EXPECT_EQ(in.readLine(buffer, 1), 0);
    EXPECT_EQ(in.readLine(buffer, 0), 0);
    // Four letters and the newline make 5: the three refused calls above did not move the
    // position.
    EXPECT_EQ(in.readLine(buffer, 8), 5) << "failed calls consume nothing";
    in.close();
    EXPECT_FALSE(in.isOpen());
    EXPECT_EQ(in.readLine(buffer, 8), 0);
}

// How the script loader reads a list file: prefix + line, line ends removed, then resolved.
TEST(TzInputStream, CrLfAndLfListLinesResolveToTheSameFile) {
    TempFolder dir;
    dir.write("data/main/a.lua", "-- a");
    dir.write("data/main/b.lua", "-- b");
    std::string list = dir.write("data/main/mainLuaInfo.lua", "a.lua\r\nb.lua\na.lua");
    TzPath::purgeSingleton();
    // Without an update root, the data path set next is the one place to search.
    TzPath::setUncompressPath(nullptr);
    TzPath::setDataPath(dir.path().c_str());

    TzInputStream in(list.c_str());
    char buffer[1024] = {};
    std::vector<std::string> resolved;
    while (in.readLine(buffer, 1023) > 0) {
        TzString name = TzString("data/main/") + buffer;
        // "a.lua\r\n" and the unterminated last "a.lua" become the same name here.
        name.removeCRLF();
        const char* found = TzPath::getResourceFile(nullptr, name);
        resolved.push_back(found ? found : "<null>");
    }
    std::string a = dir / "data/main/a.lua";
    std::string b = dir / "data/main/b.lua";
    EXPECT_EQ(resolved, (std::vector<std::string>{a, b, a}));
    // The roots are static, and this one points into a folder that goes away with the test.
    TzPath::purgeSingleton();
}

}  // namespace
