/*
 * Checks how relative resource names become file paths under two roots, the update folder being
 * tried before the data folder. The roots are static state, so the fixture purges them, builds a
 * small tree in a temporary folder, sets both roots, and purges again afterwards. Lookups go
 * mostly through a helper that turns a null result into a marker text. The cases cover search
 * order, cleaning of names, names that climb out of the roots, how long results stay valid, and
 * the defaults taken from the environment.
 */
#include "core/TzPath.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/unit/core/TempFolder.h"

using TzEngine::TzPath;
using TzEngine::TzString;

namespace {

// Two roots: <tmp>/update (searched first) and <tmp>/data.
class TzPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        TzPath::purgeSingleton();
        m_update = m_root.mkdir("update");
        m_data = m_root.mkdir("data");
        // The button is in both roots, so its path shows which one wins; the tip is in the data
        // root alone and tests the fallback. The outside file really exists beside the roots, so a
        // failed lookup of it cannot be put down to a missing file.
        m_root.write("data/kernal/button.png", "shipped");
        m_root.write("update/kernal/button.png", "updated");
        m_root.write("data/data/tip.txt", "tips");
        m_root.write("data/b", "b");
        m_root.write("outside.txt", "must not be reachable");
        m_root.mkdir("data/img");
        TzPath::setUncompressPath(m_update.c_str());
        TzPath::setDataPath(m_data.c_str());
    }
    void TearDown() override { TzPath::purgeSingleton(); }

    static std::string resolve(const char* relative) {
        const char* found = TzPath::getResourceFile(nullptr, relative);
        // Makes null comparable, as std::string must not be built from a null pointer.
        return found ? found : "<null>";
    }

    TempFolder m_root;
    std::string m_update;
    std::string m_data;
};

TEST_F(TzPathTest, UpdateFolderWinsOverDataFolder) {
    EXPECT_EQ(resolve("kernal/button.png"), m_update + "/kernal/button.png");
    // The first "data" is the root and the second is a folder inside it.
    EXPECT_EQ(resolve("data/tip.txt"), m_data + "/data/tip.txt");
    EXPECT_EQ(resolve("kernal/missing.png"), "<null>");
    EXPECT_EQ(resolve("img"), "<null>") << "a folder is not a resource file";

    // Without the update folder the shipped file is found.
    TzPath::setUncompressPath(nullptr);
    // Null clears the root, which then reads back as an empty text.
    EXPECT_STREQ(TzPath::getUncompressPath(), "");
    EXPECT_EQ(resolve("kernal/button.png"), m_data + "/kernal/button.png");
}

TEST_F(TzPathTest, PathsThatLeaveTheRootsDoNotResolve) {
    // "data/../../outside.txt" goes one level down and two up, which from the data root would
    // reach the existing file. "kernal/.." ends at the root itself, which is a folder and not a
    // file.
    const char* rejected[] = {
        "../outside.txt",
        "data/../../outside.txt",
        "kernal/../../outside.txt",
        "/etc/passwd",
        "",
        "..",
        "./../outside.txt",
        ".",
        "kernal/..",
    };
    for (const char* relative : rejected) {
        EXPECT_EQ(resolve(relative), "<null>") << '"' << relative << '"';
    }
    // The cast selects the const char* overload.
    EXPECT_EQ(TzPath::getResourceFile(nullptr, static_cast<const char*>(nullptr)), nullptr);
    // The folder argument is held to the same rule as the name, so a climb cannot be split between
    // the two.
    EXPECT_EQ(TzPath::getResourceFile("..", "outside.txt"), nullptr);
    EXPECT_EQ(TzPath::getResourceFile("/etc", "passwd"), nullptr);
    // The file b exists, so a name cut at its NUL would be found; the length 3 keeps the whole
    // name, which must be refused.
    EXPECT_EQ(TzPath::getResourceFile(nullptr, TzString("b\0x", 3)), nullptr);
}

TEST_F(TzPathTest, PathsInsideTheRootsAreCleaned) {
    EXPECT_EQ(resolve("kernal/../b"), m_data + "/b");
    EXPECT_EQ(resolve("./b"), m_data + "/b");
    EXPECT_EQ(resolve("data//tip.txt"), m_data + "/data/tip.txt");
    // Going up is allowed while the path stays inside the root: img/.. cancels out and the "."
    // step vanishes, leaving data/tip.txt.
    EXPECT_EQ(resolve("img/../data/./tip.txt"), m_data + "/data/tip.txt");
    EXPECT_STREQ(TzPath::getResourceFile("data", "tip.txt"), (m_data + "/data/tip.txt").c_str());
    EXPECT_STREQ(TzPath::getResourceFile(nullptr, TzString("b")), (m_data + "/b").c_str());
}

TEST_F(TzPathTest, ReturnedTextsStayValidAcrossLookups) {
    const char* first = TzPath::getResourceFile(nullptr, "b");
    const char* second = TzPath::getResourceFile(nullptr, "data/tip.txt");
    const char* third = TzPath::getResourceFile(nullptr, "kernal/button.png");
    // The texts are read after all three lookups, because a single reused buffer would make each
    // of them show the last path.
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(std::string(first), m_data + "/b");
    EXPECT_EQ(std::string(second), m_data + "/data/tip.txt");
    EXPECT_EQ(std::string(third), m_update + "/kernal/button.png");
}

TEST_F(TzPathTest, LookupSeesFilesAddedLater) {
    EXPECT_EQ(resolve("data/new.lua"), "<null>");
    // The miss above must not be remembered; the next lookup has to find the new file.
    m_root.write("update/data/new.lua", "x");
    EXPECT_EQ(resolve("data/new.lua"), m_update + "/data/new.lua");
}

TEST_F(TzPathTest, ResourceFileRIsAnOwnedCopy) {
    // The caller owns this result. Refused names and missing files both give null.
    std::unique_ptr<TzString> found = TzPath::getResourceFileR(nullptr, "kernal/button.png");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->str(), m_update + "/kernal/button.png");
    EXPECT_EQ(TzPath::getResourceFileR(nullptr, "../outside.txt"), nullptr);
    EXPECT_EQ(TzPath::getResourceFileR(nullptr, "nothing"), nullptr);
}

TEST_F(TzPathTest, RootsAreNormalisedAndFullNameMakesAbsolutePaths) {
    TzPath::setUncompressPath((m_update + "//").c_str());
    // The update root ends in exactly one slash, whereas the data root below loses its slash; the
    // joined path still has a single separator.
    EXPECT_EQ(std::string(TzPath::getUncompressPath()), m_update + "/");
    TzPath::setDataPath((m_data + "/").c_str());
    EXPECT_EQ(std::string(TzPath::getDataPath()), m_data);
    EXPECT_EQ(resolve("b"), m_data + "/b");

    // A relative root: as given, or absolute with the full-name flag.
    std::string previous = std::filesystem::current_path().string();
    // A relative root depends on the working directory, so the test moves into the temporary
    // folder.
    ASSERT_EQ(chdir(m_root.path().c_str()), 0);
    TzPath::setUncompressPath(nullptr);
    TzPath::setDataPath("data");
    EXPECT_EQ(resolve("b"), "data/b");
    // The same lookup now starts from the working directory, so "data/b" becomes the absolute path
    // under m_data.
    TzPath::setFullName(true);
    EXPECT_TRUE(TzPath::getFullName());
    EXPECT_EQ(resolve("b"), m_data + "/b");
    // The working directory belongs to the whole process and must be put back for later tests.
    ASSERT_EQ(chdir(previous.c_str()), 0);
}

TEST(TzPathDefaults, UpdateFolderFollowsXdgDataHome) {
    const char* savedXdg = getenv("XDG_DATA_HOME");
    // Copied now, because the setenv below may invalidate the pointer that getenv returned.
    std::string saved = savedXdg ? savedXdg : "";

    setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    // Purged after the variable is set, so that the default root is worked out from the new value.
    TzPath::purgeSingleton();
    EXPECT_STREQ(TzPath::getUncompressPath(), "/srv/xdg/tzgame/update/");
    EXPECT_STREQ(TzPath::getDataPath(), "");
    EXPECT_FALSE(TzPath::getFullName());
    EXPECT_EQ(TzPath::getResourceFile(nullptr, "anything"), nullptr);

    // An unset variable is not the same as an empty one, so it is removed again rather than set to
    // "".
    if (savedXdg) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    // Drops the root built from the temporary value, so later tests start from the restored
    // environment.
    TzPath::purgeSingleton();
}

}  // namespace
