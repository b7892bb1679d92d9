#include "core/TzZip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "tests/support/HttpTestServer.h"
#include "engine/base/MainQueue.h"

namespace {

using TzEngine::TzZip;
using tz_http_test::pumpUntil;

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool symlink = false;
};

// Writes a real archive with libzip; `store` keeps the data uncompressed so a test can
// damage it in place.
bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries, bool store = false) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    for (const ZipEntry& entry : entries) {
        zip_int64_t index;
        if (!entry.name.empty() && entry.name.back() == '/') {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* source =
                zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
            index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        }
        if (index < 0) return false;
        if (store) zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
        if (entry.symlink)
            zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX,
                                             (S_IFLNK | 0777u) << 16);
    }
    return zip_close(archive) == 0;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Recorder : public TzEngine::TzZipDelegate {
public:
    void onZipUncompressError(TzZip*, const char* file) override { add("error", file); }
    void onZipUncompressBegin(TzZip*, const char* file) override { add("begin", file); }
    void onZipUncompressing(TzZip*, const char* file, int progress) override {
        progresses.push_back(progress);
        add("ing", file);
    }
    void onZipUncompressCompleted(TzZip*, const char* file) override { add("completed", file); }
    void add(const char* event, const char* file) {
        events.push_back(event);
        files.push_back(file);
        if (events.back() == "error" || events.back() == "completed") ++finished;
    }
    std::vector<std::string> events, files;
    std::vector<int> progresses;
    int finished = 0;
};

// Everything below `root`, as sorted relative names (folders end with '/').
std::vector<std::string> listing(const std::string& root) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        std::string name = std::filesystem::relative(item.path(), root).string();
        if (item.is_directory()) name += '/';
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class TzZipTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MainQueue::shared().drain();
        zip.setDelegate(&recorder);
    }
    void unpack(const std::string& archive, const std::string& destination) {
        ASSERT_TRUE(zip.uncompressFile(archive.c_str(), destination.c_str()));
        ASSERT_TRUE(pumpUntil([&] { return recorder.finished == 1; }));
    }

    TempFolder folder;
    Recorder recorder;
    TzZip zip;
};

TEST_F(TzZipTest, UnpacksFoldersAndFilesWithRisingProgress) {
    const std::string archive = folder / "update.zip";
    const std::string big(200 * 1024, 'b');
    ASSERT_TRUE(writeZip(archive, {{"data/", ""},
                                   {"data/main/a.lua", "print('a')"},
                                   {"./img/b.png", big},
                                   {"kernal/x/../c.txt", "c"}}));
    const std::string destination = folder / "out/update";
    folder.write("out/update/data/main/a.lua", "old");
    unpack(archive, destination);

    EXPECT_EQ(recorder.events.front(), "begin");
    EXPECT_EQ(recorder.events.back(), "completed");
    EXPECT_EQ(recorder.files.front(), archive);
    EXPECT_EQ(recorder.files.back(), archive);
    ASSERT_FALSE(recorder.progresses.empty());
    EXPECT_TRUE(std::is_sorted(recorder.progresses.begin(), recorder.progresses.end()));
    EXPECT_EQ(recorder.progresses.back(), 100);
    EXPECT_EQ(readFile(destination + "/data/main/a.lua"), "print('a')");
    EXPECT_EQ(readFile(destination + "/img/b.png"), big);
    EXPECT_EQ(readFile(destination + "/kernal/c.txt"), "c");
    EXPECT_EQ(listing(destination),
              (std::vector<std::string>{"data/", "data/main/", "data/main/a.lua", "img/",
                                        "img/b.png", "kernal/", "kernal/c.txt"}));
    EXPECT_FALSE(zip.isBusy());
}

// Archives that must not be unpacked: each ends with Error after Begin, and the destination
// keeps exactly what it held (no staging folder, no partial file).
TEST_F(TzZipTest, RefusedAndBrokenArchivesChangeNothing) {
    const std::string damaged = folder / "damaged.zip";
    const std::string payload(4096, 'p');
    ASSERT_TRUE(writeZip(damaged, {{"first.txt", "fine"}, {"second.txt", payload}}, true));
    {
        std::string bytes = readFile(damaged);
        const size_t at = bytes.find(payload);
        ASSERT_NE(at, std::string::npos);
        bytes[at + 100] = 'q';
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;
    }
    const std::string slip = folder / "slip.zip";
    ASSERT_TRUE(writeZip(slip, {{"ok.txt", "ok"}, {"a/../../escaped.txt", "evil"}}));
    const std::string absolute = folder / "absolute.zip";
    ASSERT_TRUE(writeZip(absolute, {{"ok.txt", "ok"}, {"/tmp/tz-absolute.txt", "evil"}}));
    const std::string link = folder / "link.zip";
    ASSERT_TRUE(writeZip(link, {{"ok.txt", "ok"}, {"escape", "/etc", true}}));
    const std::string garbage = folder.write("garbage.zip", "this is not an archive");

    for (const std::string& archive :
         {damaged, slip, absolute, link, garbage, folder / "missing.zip"}) {
        SCOPED_TRACE(archive);
        recorder = Recorder();
        const std::string destination = folder.mkdir("dest");
        folder.write("dest/keep.txt", "keep");
        unpack(archive, destination);
        // Damaged data is only found while unpacking, after some progress.
        EXPECT_EQ(recorder.events.front(), "begin");
        EXPECT_EQ(recorder.events.back(), "error");
        EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "ing") + 2,
                  static_cast<long>(recorder.events.size()));
        EXPECT_EQ(recorder.files.back(), archive);
        EXPECT_EQ(listing(destination), (std::vector<std::string>{"keep.txt"}));
        EXPECT_FALSE(std::filesystem::exists(folder / "escaped.txt"));
        EXPECT_FALSE(std::filesystem::exists("/tmp/tz-absolute.txt"));
    }
}

// A folder of the destination that is a symbolic link is not followed out of it.
TEST_F(TzZipTest, DoesNotWriteThroughALinkInTheDestination) {
    const std::string outside = folder.mkdir("outside");
    const std::string destination = folder.mkdir("dest");
    std::filesystem::create_directory_symlink(outside, destination + "/data");
    const std::string archive = folder / "update.zip";
    ASSERT_TRUE(writeZip(archive, {{"data/evil.txt", "evil"}}));
    unpack(archive, destination);
    EXPECT_EQ(recorder.events.back(), "error");
    EXPECT_TRUE(std::filesystem::is_empty(outside));
}

TEST_F(TzZipTest, RefusesMissingArgumentsWithoutEvents) {
    EXPECT_FALSE(zip.uncompressFile(nullptr, folder.path().c_str()));
    EXPECT_FALSE(zip.uncompressFile((folder / "a.zip").c_str(), nullptr));
    EXPECT_FALSE(zip.uncompressFile("", folder.path().c_str()));
    engine::MainQueue::shared().drain();
    EXPECT_TRUE(recorder.events.empty());
}

}  // namespace
