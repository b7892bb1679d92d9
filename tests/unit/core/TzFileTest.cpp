/*
 * Checks how existence, deletion and syncing to disk behave on real files, each test in a
 * temporary folder of its own so that none depends on another. Null and empty paths, folders in
 * place of files and missing paths must all come back as false.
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
    // The path is already gone, so a second delete is a failure: true means that something was
    // removed.
    EXPECT_FALSE(TzFile::deleteFile(file.c_str()));

    std::string folder = dir.mkdir("folder");
    EXPECT_FALSE(TzFile::deleteFile(folder.c_str()));
    EXPECT_FALSE(TzFile::deleteFile(nullptr));
    EXPECT_FALSE(TzFile::deleteFile(""));

    // Deleting a link leaves its target.
    std::string target = dir.write("target", "t");
    std::string link = dir / "link";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_TRUE(TzFile::deleteFile(link.c_str()));
    EXPECT_TRUE(TzFile::isFileExists(target.c_str()));
}

TEST(TzFile, SyncReportsWritesTheDeviceRefused) {
    TempFolder dir;
    FILE* file = std::fopen((dir / "update.bin").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("payload", file);
    EXPECT_TRUE(TzFile::syncAndClose(file));

    // A full device takes the buffered bytes only at the flush: that must be a failure.
    if (FILE* full = std::fopen("/dev/full", "wb")) {
        // Seven bytes fit in the stdio buffer, so fputs gives no sign of trouble and the error
        // first shows inside syncAndClose. Where /dev/full cannot be opened, this check is
        // skipped.
        std::fputs("payload", full);
        EXPECT_FALSE(TzFile::syncAndClose(full));
    }
    EXPECT_FALSE(TzFile::syncAndClose(nullptr));

    EXPECT_TRUE(TzFile::syncFolder(dir.path().c_str()));
    EXPECT_FALSE(TzFile::syncFolder((dir / "missing").c_str()));
    EXPECT_FALSE(TzFile::syncFolder((dir / "update.bin").c_str())) << "a file is no folder";
}

}  // namespace
