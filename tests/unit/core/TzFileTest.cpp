/*
 * Checks the file test and the delete call on real entries in a temporary folder. Folders, null
 * and empty paths give false from both, and delete reports whether it removed something.
 */
#include "core/TzFile.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/unit/core/TempFolder.h"

using TzEngine::TzFile;

namespace {

TEST(TzFile, ExistsOnlyForRegularFiles) {
    TempFolder dir;
    std::string file = dir.write("save.dat", "x");
    std::string empty = dir.write("empty", "");
    EXPECT_TRUE(TzFile::isFileExists(file.c_str()));
    // Size plays no part: an empty file exists too.
    EXPECT_TRUE(TzFile::isFileExists(empty.c_str()));
    EXPECT_FALSE(TzFile::isFileExists(dir.path().c_str()));
    EXPECT_FALSE(TzFile::isFileExists((dir / "missing").c_str()));
    EXPECT_FALSE(TzFile::isFileExists(nullptr));
    EXPECT_FALSE(TzFile::isFileExists(""));
}

TEST(TzFile, DeleteRemovesFilesAndLinksButNotFolders) {
    TempFolder dir;
    std::string file = dir.write("down.zip", "zip");
    EXPECT_TRUE(TzFile::deleteFile(file.c_str()));
    EXPECT_FALSE(TzFile::isFileExists(file.c_str()));
    // The second delete finds nothing left and returns false.
    EXPECT_FALSE(TzFile::deleteFile(file.c_str()));

    std::string folder = dir.mkdir("folder");
    EXPECT_FALSE(TzFile::deleteFile(folder.c_str()));
    EXPECT_FALSE(TzFile::deleteFile(nullptr));
    EXPECT_FALSE(TzFile::deleteFile(""));

    // Deleting a link leaves its target.
    std::string target = dir.write("target", "t");
    std::string link = dir / "link";
    // Fatal on failure, because the checks below need a real link. Deleting by the link's path
    // must remove the link itself and not follow it.
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_TRUE(TzFile::deleteFile(link.c_str()));
    EXPECT_TRUE(TzFile::isFileExists(target.c_str()));
}

}  // namespace
