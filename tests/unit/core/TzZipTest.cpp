#include "core/TzZip.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/unit/core/TempFolder.h"
#include "tests/support/HttpTestServer.h"
#include "engine/base/MainQueue.h"

namespace {

using tz_http_test::pumpUntil;
using TzEngine::TzZip;

// A name ending in '/' makes a folder and its bytes are ignored; with symlink set, the bytes are
// the link's target.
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
            // The final 0 tells libzip not to free the buffer. It keeps only the pointer and reads
            // the data in zip_close, so the entries must stay alive and unchanged until then.
            zip_source_t* source =
                zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
            index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        }
        if (index < 0) return false;
        if (store) zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
        // Unix archives keep the file mode in the upper 16 bits of the external attributes:
        // S_IFLNK | 0777 is 0xA1FF, stored as 0xA1FF0000. Without it the entry would be an
        // ordinary file containing the target path.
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

// Keeps the delegate calls in arrival order. events and files grow together, so one index
// describes one call, while progresses grows only with "ing" events.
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
        // The queue is shared by the whole process, so work left by an earlier test runs now,
        // before this recorder can receive anything.
        engine::MainQueue::shared().drain();
        zip.setDelegate(&recorder);
    }
    // Returns once one final event has arrived. finished must be 0 on entry: left at 1 by an
    // earlier unpack, it would end the wait at once. A failing ASSERT leaves only this helper, not
    // the calling test.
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
    // The exact list also shows what must be absent: "kernal/x/../c.txt" leaves no "kernal/x/"
    // behind. img/ is there although the archive has no entry for it.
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
        // The archive is stored uncompressed, so the payload can be found as plain bytes. Changing
        // one 'p' to 'q' keeps the offsets and lengths valid and breaks only the CRC-32 of
        // second.txt; first.txt before it is intact.
        std::string bytes = readFile(damaged);
        const size_t at = bytes.find(payload);
        ASSERT_NE(at, std::string::npos);
        bytes[at + 100] = 'q';
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;
    }
    // From dest, "a/../../escaped.txt" goes down one level and up two, so it would land beside
    // dest, where the loop looks for it.
    const std::string slip = folder / "slip.zip";
    ASSERT_TRUE(writeZip(slip, {{"ok.txt", "ok"}, {"a/../../escaped.txt", "evil"}}));
    const std::string absolute = folder / "absolute.zip";
    ASSERT_TRUE(writeZip(absolute, {{"ok.txt", "ok"}, {"/tmp/tz-absolute.txt", "evil"}}));
    const std::string link = folder / "link.zip";
    ASSERT_TRUE(writeZip(link, {{"ok.txt", "ok"}, {"escape", "/etc", true}}));
    const std::string garbage = folder.write("garbage.zip", "this is not an archive");

    // missing.zip is never written. uncompressFile must still accept it, as unpack asserts, and
    // the failure arrives as an error event.
    for (const std::string& archive :
         {damaged, slip, absolute, link, garbage, folder / "missing.zip"}) {
        SCOPED_TRACE(archive);
        // Assigning into the existing object clears it while its address, which zip was given as
        // delegate, stays the same.
        recorder = Recorder();
        const std::string destination = folder.mkdir("dest");
        folder.write("dest/keep.txt", "keep");
        unpack(archive, destination);
        // Damaged data is only found while unpacking, after some progress.
        EXPECT_EQ(recorder.events.front(), "begin");
        EXPECT_EQ(recorder.events.back(), "error");
        // With begin first and error last, a total of "ing" plus 2 rules out a second begin or any
        // other final event: begin, ing, ing, error gives 2 + 2 = 4.
        EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "ing") + 2,
                  static_cast<long>(recorder.events.size()));
        EXPECT_EQ(recorder.files.back(), archive);
        EXPECT_EQ(listing(destination), (std::vector<std::string>{"keep.txt"}));
        EXPECT_FALSE(std::filesystem::exists(folder / "escaped.txt"));
        EXPECT_FALSE(std::filesystem::exists("/tmp/tz-absolute.txt"));
    }
}

// Everything below root as one text: each name with its kind, permission bits and
// contents (a link: its target), sorted; equal texts mean byte-identical trees.
std::string snapshot(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> lines;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        const fs::file_status status = item.symlink_status();
        std::ostringstream line;
        // lexically_relative works on the path's text. std::filesystem::relative resolves links
        // first, so a link in the tree would be listed under its target's path instead of its own.
        line << item.path().lexically_relative(root).string() << ' '
             << static_cast<unsigned>(status.permissions()) << ' ';
        if (fs::is_symlink(status))
            line << "-> " << fs::read_symlink(item.path()).string();
        else if (fs::is_directory(status))
            line << "folder";
        else
            line << std::hash<std::string>()(readFile(item.path().string()));
        lines.push_back(line.str());
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

// Marks a folder immutable, which stops even root from changing what it holds; false where
// the file system or the process's rights do not allow it.
bool setImmutable(const std::string& folder, bool on) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    // The current flags are read first so that only the immutable bit changes; if the read fails,
    // nothing is written back.
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

// Changes the size field of the entry `name` in both its local and its central header, so
// that the archive declares `size` bytes for it.
void declareSize(const std::string& archive, const std::string& name, uint32_t size) {
    std::string bytes = readFile(archive);
    // The local header precedes the entry's data and the central directory follows all data, so
    // the first two hits are the two headers, provided the name occurs nowhere else before them.
    const size_t local = bytes.find(name);
    const size_t central = bytes.find(name, local + 1);
    ASSERT_NE(central, std::string::npos);
    // The name follows 30 fixed bytes in a local header and 46 in a central one, so the sizes sit
    // 30 - 22 = 8 and 46 - 24 = 22 bytes before it. They are little-endian: 1000 becomes E8 03 00
    // 00.
    for (size_t field : {local - 8, central - 22})  // offsets 22 and 24 of the two headers
        for (int i = 0; i < 4; ++i) bytes[field + i] = static_cast<char>(size >> (8 * i));
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
}

// Destinations an update must not half-apply. Each archive first adds a file and replaces
// one (so both moves must be taken back), then meets the clash; the destination must end
// byte-identical to before.
TEST_F(TzZipTest, HostileDestinationsStayByteIdentical) {
    // Repeated letters compress to very little but unpack to 262144 bytes, four times the 64 KiB
    // of the full-disk and size-cap rows.
    const std::string big(256 * 1024, 'z');
    const std::string outside = folder.mkdir("outside");
    std::vector<std::function<void()>> cleanups;
    struct Row {
        const char* name;
        std::vector<ZipEntry> clash;
        // Prepares the destination; false when this process cannot (the row is skipped).
        std::function<bool(const std::string& destination)> prepare;
        uint64_t cap = TzZip::kDefaultMaxUnpackedBytes;
        bool declareLess = false;
    };
    const std::vector<Row> rows = {
        {"file where a folder goes",
         {{"data/x.lua", "x"}},
         [&](const std::string& d) {
             return !folder.write("dest/data", "file").empty() && !d.empty();
         }},
        {"folder where a file goes",
         {{"img/b.png", "png"}},
         [&](const std::string&) { return !folder.write("dest/img/b.png/inner", "i").empty(); }},
        {"folder that is a symbolic link",
         {{"data/x.lua", "x"}},
         [&](const std::string& d) {
             // Writing data/x.lua through this link would put it in outside, which must still be
             // empty after the unpack.
             std::filesystem::create_directory_symlink(outside, d + "/data");
             return true;
         }},
        {"read-only folder",
         {{"ro/x.lua", "x"}},
         [&](const std::string& d) {
             const std::string ro = folder.mkdir("dest/ro");
             folder.write("dest/ro/old.lua", "old");
             std::filesystem::permissions(ro, std::filesystem::perms(0555));
             cleanups.push_back(
                 [ro] { std::filesystem::permissions(ro, std::filesystem::perms(0755)); });
             // Mode 0555 is enough to stop an ordinary user; root needs the immutable flag as
             // well.
             if (geteuid() != 0) return true;
             if (!setImmutable(ro, true)) return false;  // root ignores modes
             cleanups.push_back([ro] { setImmutable(ro, false); });
             return !d.empty();
         }},
        {"full disk",
         {{"big.bin", big}},
         [&](const std::string& d) {
             // A 64 KiB tmpfs mounted over the destination cannot hold the 256 KiB file. keep.txt
             // is written after this step, so it lies on the small file system too.
             if (mount("tmpfs", d.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
             cleanups.push_back([d] { umount2(d.c_str(), MNT_DETACH); });
             return true;
         }},
        {"over the size cap", {{"big.bin", big}}, nullptr, 64 * 1024},
        {"entry longer than it declares",
         {{"big.bin", big}},
         nullptr,
         TzZip::kDefaultMaxUnpackedBytes,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string destination = folder.mkdir("dest");
        if (row.prepare && !row.prepare(destination)) {
            std::printf("row \"%s\" not run: this process may not prepare it\n", row.name);
            std::filesystem::remove_all(destination);
            continue;
        }
        folder.write("dest/keep.txt", "old");
        std::vector<ZipEntry> entries = {{"a.txt", "new file"}, {"keep.txt", "new"}};
        entries.insert(entries.end(), row.clash.begin(), row.clash.end());
        const std::string archive = folder / "update.zip";
        ASSERT_TRUE(writeZip(archive, entries));
        // big.bin now claims 1000 bytes but its data unpacks to 262144, so the mismatch shows only
        // once the data is read.
        if (row.declareLess) declareSize(archive, "big.bin", 1000);
        // Taken after the preparation, so the clashing item, its permission bits and the old
        // contents are all part of the comparison.
        const std::string before = snapshot(destination);

        recorder = Recorder();
        // Set for each row because zip is shared: the 64 KiB cap would otherwise still apply to
        // the row after it.
        zip.setMaxUnpackedBytes(row.cap);
        unpack(archive, destination);
        EXPECT_EQ(recorder.events.back(), "error");
        EXPECT_EQ(snapshot(destination), before);
        EXPECT_TRUE(std::filesystem::is_empty(outside));

        // Reverse order matters for the read-only row under root: the immutable flag must go
        // before the mode can return to 0755. A mount must likewise be gone before remove_all can
        // delete its folder.
        for (auto cleanup = cleanups.rbegin(); cleanup != cleanups.rend(); ++cleanup) (*cleanup)();
        cleanups.clear();
        std::filesystem::remove_all(destination);
    }
}

// A destination folder that did not exist is gone again after a failed unpack, and the
// cap is per archive: the next one, within it, unpacks.
TEST_F(TzZipTest, FailedUnpackRemovesTheFoldersItCreated) {
    const std::string archive = folder / "clash.zip";
    // The archive clashes with itself: a.txt is first a file, then would have to be a folder to
    // hold b.txt.
    ASSERT_TRUE(writeZip(archive, {{"a.txt", "a"}, {"a.txt/b.txt", "b"}}));
    unpack(archive, folder / "new/update");
    EXPECT_EQ(recorder.events.back(), "error");
    EXPECT_FALSE(std::filesystem::exists(folder / "new"));

    const std::string fine = folder / "fine.zip";
    ASSERT_TRUE(writeZip(fine, {{"a.txt", std::string(1000, 'a')}}));
    recorder = Recorder();
    // The file is exactly 1000 bytes, so this also pins the limit as inclusive.
    zip.setMaxUnpackedBytes(1000);
    unpack(fine, folder / "new/update");
    EXPECT_EQ(recorder.events.back(), "completed");
    EXPECT_EQ(listing(folder / "new"), (std::vector<std::string>{"update/", "update/a.txt"}));
}

// What a power loss in the middle of the moves leaves: a replaced file aside in the staging
// folder, a new file in place, and a journal without its commit. The next unpack into the
// destination takes that back first; a journal naming paths outside is not followed.
TEST_F(TzZipTest, UnpackInterruptedMidwayIsTakenBackByTheNext) {
    const std::string root = folder.mkdir("update");
    const std::string outside = folder.write("keep.txt", "mine");
    folder.write("update/a.txt", "new a");
    folder.write("update/b.txt", "new b");
    folder.mkdir("update/.tzunzip-cut");
    folder.mkdir("update/.tzunzip-cut/old");
    const std::string backup = folder.write("update/.tzunzip-cut/old/0", "old a");
    folder.write("update/.tzunzip-cut/journal",
                 "file\t" + root + "/a.txt\t" + backup + "\n" + "file\t" + root + "/b.txt\t\n" +
                     "file\t" + outside + "\t\n" + "file\t" + root + "/../keep.txt\t\n" + "file\t" +
                     root + "/c.t");  // torn by the power loss
    // One that committed: its moves stand, only the folder goes.
    folder.mkdir("update/.tzunzip-done");
    folder.write("update/.tzunzip-done/journal", "file\t" + root + "/d.txt\t\ncommit\n");
    folder.write("update/d.txt", "d");

    const std::string archive = folder / "next.zip";
    ASSERT_TRUE(writeZip(archive, {{"e.txt", "e"}}));
    unpack(archive, root);
    EXPECT_EQ(recorder.events.back(), "completed");
    EXPECT_EQ(listing(root), (std::vector<std::string>{"a.txt", "d.txt", "e.txt"}));
    EXPECT_EQ(readFile(root + "/a.txt"), "old a");
    EXPECT_EQ(readFile(outside), "mine");

    // Launch does the same for the update folder, without an unpack.
    folder.mkdir("update/.tzunzip-cut");
    folder.write("update/.tzunzip-cut/journal", "file\t" + root + "/e.txt\t\n");
    EXPECT_TRUE(TzZip::recoverInterruptedUnpack(root.c_str()));
    EXPECT_EQ(listing(root), (std::vector<std::string>{"a.txt", "d.txt"}));
    EXPECT_TRUE(TzZip::recoverInterruptedUnpack(nullptr));
}

// A null path or an empty archive name is refused by the return value alone, unlike a missing
// file, which is accepted and then reported by event.
TEST_F(TzZipTest, RefusesMissingArgumentsWithoutEvents) {
    EXPECT_FALSE(zip.uncompressFile(nullptr, folder.path().c_str()));
    EXPECT_FALSE(zip.uncompressFile((folder / "a.zip").c_str(), nullptr));
    EXPECT_FALSE(zip.uncompressFile("", folder.path().c_str()));
    // Runs any callback the refused calls might have queued, so that the empty list below means
    // something.
    engine::MainQueue::shared().drain();
    EXPECT_TRUE(recorder.events.empty());
}

}  // namespace
