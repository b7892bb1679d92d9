#include "core/TzZip.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "core/TzFile.h"
#include "core/TzJobThread.h"
#include "core/TzPath.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"

namespace fs = std::filesystem;

namespace TzEngine {

namespace {

constexpr uintmax_t kBytesPerEntry = 4096;

struct Entry {
    zip_uint64_t index = 0;
    std::string name;  // cleaned, relative to the destination
    bool isDirectory = false;
    zip_uint64_t size = 0;
};

std::string zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

bool isSymlinkEntry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return false;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Whether `at` can serve as a folder: true for a real folder, or for nothing there
// (`missing` is then set); false, with the reason, for a symbolic link or anything else.
bool usableAsFolder(const fs::path& at, bool& missing, std::string& detail) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(at, ec);
    missing = !fs::exists(status);
    if (missing || fs::is_directory(status)) return true;
    detail = at.string() + (fs::is_symlink(status) ? " is a symbolic link" : " is not a folder");
    return false;
}

// Creates the folders of `relative` below `root` one by one, refusing to go through a
// symbolic link or a file, so nothing lands outside root. `beforeCreating`, when given, is
// told each folder about to be made; false from it stops there.
bool makeFoldersBelow(const fs::path& root, const fs::path& relative, std::string& detail,
                      const std::function<bool(const fs::path&)>& beforeCreating = nullptr) {
    fs::path current = root;
    for (const fs::path& part : relative) {
        current /= part;
        bool missing = false;
        if (!usableAsFolder(current, missing, detail)) return false;
        if (!missing) continue;
        if (beforeCreating && !beforeCreating(current)) return false;
        std::error_code ec;
        if (!fs::create_directory(current, ec) && ec) {
            detail = "cannot create " + current.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

bool isPresent(const fs::path& path) {  // a link counts as itself
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool isRealFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec));
}

// The changes made to the destination, in order, so that they can be taken back newest
// first. A file that is replaced is first moved aside into the staging folder's "old".
//
// Each change is also written to the staging folder's "journal", and flushed to the device,
// before it is made, one line "folder|file <TAB> target <TAB> backup"; "commit" ends the
// journal of an unpack that completed. A journal without it is an unpack that a crash or a
// power loss interrupted: recoverInterrupted() takes it back at the next unpack into the
// same destination, so the destination is again as it was before.
class MoveJournal {
public:
    // The staging folder holds "old" and the journal.
    explicit MoveJournal(fs::path staging) : m_staging(std::move(staging)) {}
    ~MoveJournal() {
        if (m_file) std::fclose(m_file);
    }
    MoveJournal(const MoveJournal&) = delete;
    MoveJournal& operator=(const MoveJournal&) = delete;

    bool makeFolders(const fs::path& root, const fs::path& relative, std::string& detail) {
        return makeFoldersBelow(root, relative, detail, [&](const fs::path& folder) {
            return record({folder, {}, true}, detail);
        });
    }

    bool moveIn(const fs::path& source, const fs::path& target, std::string& detail) {
        std::error_code ec;
        Step step{target, {}, false};
        if (isPresent(target)) step.backup = m_staging / "old" / std::to_string(m_steps.size());
        if (!record(step, detail)) return false;
        if (!step.backup.empty()) {
            fs::rename(target, step.backup, ec);
            if (ec) {
                detail = "cannot move " + target.string() + " aside: " + ec.message();
                return false;
            }
        }
        fs::rename(source, target, ec);
        if (ec) {
            detail = "cannot move " + target.string() + " into place: " + ec.message();
            return false;
        }
        return true;
    }

    // Every change is made: the journal says so, on the device.
    bool commit(std::string& detail) { return append("commit\n", detail); }

    // Takes every change back, newest first: a replaced file gets its old one back, a new
    // file or folder goes. A change the journal holds but that never happened is skipped.
    // Returns false (each failure logged) when one could not be undone.
    bool undo() {
        bool ok = true;
        for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step) {
            std::error_code ec;
            if (!step->backup.empty()) {
                if (isPresent(step->backup)) fs::rename(step->backup, step->target, ec);
            } else if (step->folder) {
                if (isRealFolder(step->target)) fs::remove(step->target, ec);
            } else if (isPresent(step->target)) {
                fs::remove(step->target, ec);
            }
            if (ec) {
                engine::logError("TzZip: cannot restore %s: %s", step->target.c_str(),
                                 ec.message().c_str());
                ok = false;
            }
        }
        m_steps.clear();
        return ok;
    }

    // Takes back the unpacks into root that never committed, and removes every staging
    // folder left there. False when one could not be taken back (it stays, for the next
    // try).
    static bool recoverInterrupted(const fs::path& root) {
        std::error_code ec;
        std::vector<fs::path> left;
        for (const auto& entry : fs::directory_iterator(root, ec)) {
            if (entry.path().filename().string().rfind(kStagingPrefix, 0) == 0)
                left.push_back(entry.path());
        }
        bool ok = true;
        for (const fs::path& staging : left) {
            MoveJournal journal(staging);
            if (!journal.load(root)) {
                engine::logWarning("TzZip: taking back the unpack interrupted in %s", root.c_str());
                if (!journal.undo()) {
                    ok = false;
                    continue;
                }
            }
            fs::remove_all(staging, ec);
        }
        return ok;
    }

    static constexpr const char* kStagingPrefix = ".tzunzip-";

private:
    struct Step {
        fs::path target;  // a folder made, or a file moved in
        fs::path backup;  // where the file it replaced waits; empty when there was none
        bool folder = false;
    };

    bool record(Step step, std::string& detail) {
        const std::string line = std::string(step.folder ? "folder" : "file") + "\t" +
                                 step.target.string() + "\t" + step.backup.string() + "\n";
        if (!append(line, detail)) return false;
        m_steps.push_back(std::move(step));
        return true;
    }

    bool append(const std::string& line, std::string& detail) {
        if (!m_file) {
            m_file = std::fopen((m_staging / "journal").c_str(), "ab");
            if (!m_file || !TzFile::syncFolder(m_staging.c_str())) {
                detail = "cannot write the journal in " + m_staging.string();
                return false;
            }
        }
        if (std::fputs(line.c_str(), m_file) < 0 || std::fflush(m_file) != 0 ||
            ::fsync(::fileno(m_file)) != 0) {
            detail = "cannot write the journal in " + m_staging.string();
            return false;
        }
        return true;
    }

    // Inside `folder`, symbolic links resolved (a journal is a file like any other in the
    // destination: one that names paths elsewhere is not followed).
    static bool isInside(const fs::path& path, const fs::path& folder) {
        std::error_code ec;
        const fs::path real = fs::weakly_canonical(path, ec);
        const fs::path base = fs::weakly_canonical(folder, ec);
        if (ec) return false;
        const fs::path relative = real.lexically_relative(base);
        return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
    }

    // Reads the journal's steps below root; true when it committed (or there is none:
    // nothing was moved yet).
    bool load(const fs::path& root) {
        std::ifstream in(m_staging / "journal");
        if (!in) return true;
        std::string line;
        bool committed = false;
        while (std::getline(in, line)) {
            if (line == "commit") committed = true;
            const size_t first = line.find('\t');
            const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
            if (second == std::string::npos) continue;  // "commit", or a torn last line
            Step step{line.substr(first + 1, second - first - 1), line.substr(second + 1),
                      line.compare(0, first, "folder") == 0};
            if (!isInside(step.target, root) ||
                (!step.backup.empty() && !isInside(step.backup, m_staging / "old"))) {
                continue;
            }
            m_steps.push_back(std::move(step));
        }
        return committed;
    }

    fs::path m_staging;
    std::vector<Step> m_steps;
    FILE* m_file = nullptr;
};

// The topmost folder of `destination` that does not exist yet (empty when it all exists),
// so that a failed unpack can take away what it created for the destination.
fs::path firstMissingFolder(const fs::path& destination) {
    fs::path missing;
    for (fs::path at = destination; !at.empty() && !isPresent(at); at = at.parent_path()) {
        missing = at;
        if (at == at.parent_path()) break;
    }
    return missing;
}

// Removes the folders from `destination` up to `topmost`, each only while it is empty.
void removeCreatedFolders(const fs::path& destination, const fs::path& topmost) {
    if (topmost.empty()) return;
    for (fs::path at = destination;; at = at.parent_path()) {
        std::error_code ec;
        if (!fs::remove(at, ec) || at == topmost || at == at.parent_path()) return;
    }
}

}  // namespace

struct ZipLink {
    TzZip* zip = nullptr;
};

struct TzZip::Worker {
    struct Job {
        std::string zipPath;
        std::string destination;
        uint64_t maxBytes = 0;
    };

    explicit Worker(TzZip* owner) : link(std::make_shared<ZipLink>()) { link->zip = owner; }

    ~Worker() { link->zip = nullptr; }

    void push(Job job) {
        jobs.push([this, job = std::move(job)] { unpack(job); });
    }

    bool busy() const { return jobs.busy(); }
    bool stopping() const { return jobs.stopping(); }

    void post(std::function<void(TzZipDelegate*, TzZip*)> deliver) {
        std::shared_ptr<ZipLink> target = link;
        engine::MainQueue::shared().post([target, deliver = std::move(deliver)] {
            TzZip* zip = target->zip;
            if (!zip || !zip->m_pDelegate) return;
            deliver(zip->m_pDelegate, zip);
        });
    }

    void unpack(const Job& job) {
        const std::string zipPath = job.zipPath;
        lastPercent = -1;
        post(
            [zipPath](TzZipDelegate* d, TzZip* z) { d->onZipUncompressBegin(z, zipPath.c_str()); });

        std::string detail;
        std::vector<Entry> entries;
        if (!unpackInto(job, entries, detail)) {
            engine::logWarning("TzZip: cannot unpack %s into %s: %s", zipPath.c_str(),
                               job.destination.c_str(), detail.c_str());
            post([zipPath](TzZipDelegate* d, TzZip* z) {
                d->onZipUncompressError(z, zipPath.c_str());
            });
            return;
        }
        if (lastPercent != 100) postProgress(entries.empty() ? zipPath : entries.back().name, 100);
        post([zipPath](TzZipDelegate* d, TzZip* z) {
            d->onZipUncompressCompleted(z, zipPath.c_str());
        });
    }

    // Everything is checked (names, sizes, free space, clashes with the destination)
    // before anything is written; everything is unpacked into staging before the first
    // move; a failed move takes the earlier ones back. The destination ends complete or as
    // it was, and a destination folder this unpack created goes again on failure.
    bool unpackInto(const Job& job, std::vector<Entry>& entries, std::string& detail) {
        int errorCode = 0;
        zip_t* archive = zip_open(job.zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &errorCode);
        if (!archive) {
            detail = zipErrorText(errorCode);
            return false;
        }
        std::error_code ec;
        const fs::path root = fs::absolute(job.destination, ec);
        zip_uint64_t totalBytes = 0;
        if (!ec && isRealFolder(root) && !MoveJournal::recoverInterrupted(root)) {
            detail = "an interrupted unpack into " + root.string() + " cannot be taken back";
            zip_discard(archive);
            return false;
        }
        bool ok = !ec && listEntries(archive, job.maxBytes, entries, totalBytes, detail) &&
                  checkDestination(entries, root, detail) &&
                  checkSpace(root, totalBytes, entries.size(), detail);
        if (ec) detail = "bad destination: " + ec.message();
        const fs::path createdFolder = ok ? firstMissingFolder(root) : fs::path();

        fs::path staging;
        if (ok) ok = makeStaging(root, staging, detail);
        if (ok) ok = extract(archive, entries, totalBytes, staging / "new", detail);
        zip_discard(archive);
        if (ok) {
            MoveJournal journal(staging);
            ok = moveIntoPlace(entries, staging / "new", root, journal, detail);
            if (ok) syncFolders(entries, root);
            if (ok) ok = journal.commit(detail);
            if (!ok && !journal.undo()) detail += "; some changes could not be undone";
        }
        if (!staging.empty()) fs::remove_all(staging, ec);
        if (!ok) removeCreatedFolders(root, createdFolder);
        return ok;
    }

    // Checks every name, and the declared sizes against the cap, before anything is written.
    static bool listEntries(zip_t* archive, uint64_t maxBytes, std::vector<Entry>& entries,
                            zip_uint64_t& totalBytes, std::string& detail) {
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t stat;
            zip_stat_init(&stat);
            if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
                !(stat.valid & ZIP_STAT_NAME)) {
                detail = "unreadable entry " + std::to_string(i);
                return false;
            }
            const std::string raw = stat.name;
            Entry entry;
            entry.index = static_cast<zip_uint64_t>(i);
            entry.isDirectory = !raw.empty() && raw.back() == '/';
            entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
            if (!TzPath::cleanRelativePath("", raw, entry.name)) {
                detail = "entry name \"" + raw + "\" leaves the destination";
                return false;
            }
            if (isSymlinkEntry(archive, entry.index)) {
                detail = "entry \"" + raw + "\" is a symbolic link";
                return false;
            }
            if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
                stat.encryption_method != ZIP_EM_NONE) {
                detail = "entry \"" + raw + "\" is encrypted";
                return false;
            }
            if (!entry.isDirectory) {
                if (entry.size > maxBytes - totalBytes) {  // totalBytes never passes maxBytes
                    detail =
                        "the archive unpacks to more than " + std::to_string(maxBytes) + " bytes";
                    return false;
                }
                totalBytes += entry.size;
            }
            entries.push_back(std::move(entry));
        }
        return true;
    }

    // Refuses names that clash with the destination: a file or a symbolic link where a
    // folder goes, a folder where a file goes.
    static bool checkDestination(const std::vector<Entry>& entries, const fs::path& root,
                                 std::string& detail) {
        std::error_code ec;
        if (isPresent(root) &&
            !fs::is_directory(root, ec)) {  // the caller's own path may be a link
            detail = root.string() + " is not a folder";
            return false;
        }
        bool missing = false;
        for (const Entry& entry : entries) {
            const fs::path relative(entry.name);
            fs::path at = root;
            for (const fs::path& part : entry.isDirectory ? relative : relative.parent_path()) {
                at /= part;
                if (!usableAsFolder(at, missing, detail)) return false;
                if (missing) break;  // the rest is new
            }
            if (!entry.isDirectory && isRealFolder(root / relative)) {
                detail = (root / relative).string() + " is a folder";
                return false;
            }
        }
        return true;
    }

    // The disk must hold the unpacked bytes plus a block for each entry (rounding and
    // folder records), since staging and destination share it.
    static bool checkSpace(const fs::path& root, zip_uint64_t bytes, size_t entryCount,
                           std::string& detail) {
        fs::path probe = root;
        while (!isPresent(probe) && probe != probe.parent_path()) probe = probe.parent_path();
        std::error_code ec;
        const fs::space_info space = fs::space(probe, ec);
        if (ec) return true;  // unknown here; a full disk still fails the writes cleanly
        const uintmax_t overhead = static_cast<uintmax_t>(entryCount) * kBytesPerEntry;
        if (space.available >= bytes && space.available - bytes >= overhead) return true;
        detail = "needs " + std::to_string(bytes + overhead) + " bytes, " +
                 std::to_string(space.available) + " are free in " + probe.string();
        return false;
    }

    // Makes the hidden staging folder inside the destination: "new" receives the unpacked
    // entries, "old" the files they replace until the unpack has succeeded.
    static bool makeStaging(const fs::path& root, fs::path& staging, std::string& detail) {
        std::error_code ec;
        fs::create_directories(root, ec);
        std::string pattern =
            (root / (std::string(MoveJournal::kStagingPrefix) + "XXXXXX")).string();
        if (ec || !mkdtemp(pattern.data())) {
            detail = "cannot create a staging folder in " + root.string();
            return false;
        }
        staging = pattern;
        if (!fs::create_directory(staging / "new", ec) ||
            !fs::create_directory(staging / "old", ec)) {
            detail = "cannot create a staging folder in " + root.string();
            return false;
        }
        return true;
    }

    bool extract(zip_t* archive, const std::vector<Entry>& entries, zip_uint64_t totalBytes,
                 const fs::path& staged, std::string& detail) {
        std::vector<char> buffer(64 * 1024);
        zip_uint64_t written = 0;
        for (const Entry& entry : entries) {
            const fs::path relative(entry.name);
            if (entry.isDirectory) {
                if (!makeFoldersBelow(staged, relative, detail)) return false;
                continue;
            }
            if (!makeFoldersBelow(staged, relative.parent_path(), detail)) return false;
            const fs::path target = staged / relative;
            zip_file_t* in = zip_fopen_index(archive, entry.index, 0);
            if (!in) {
                detail = "cannot read \"" + entry.name + "\": " + zip_strerror(archive);
                return false;
            }
            FILE* out = std::fopen(target.c_str(), "wb");
            bool ok = out != nullptr;
            if (!ok) detail = "cannot write " + target.string();
            zip_uint64_t entryBytes = 0;
            while (ok) {
                if (stopping()) {
                    detail = "stopped";
                    ok = false;
                    break;
                }
                // One byte more than the entry still declares, so that a longer one shows.
                const zip_uint64_t room = entry.size - entryBytes;
                const zip_int64_t got = zip_fread(
                    in, buffer.data(), std::min<zip_uint64_t>(room, buffer.size() - 1) + 1);
                if (got < 0) {
                    detail = "corrupt entry \"" + entry.name + "\": " + zip_file_strerror(in);
                    ok = false;
                    break;
                }
                if (got == 0) break;
                if (static_cast<zip_uint64_t>(got) > room) {
                    detail = "entry \"" + entry.name + "\" is larger than it declares";
                    ok = false;
                    break;
                }
                if (std::fwrite(buffer.data(), 1, static_cast<size_t>(got), out) !=
                    static_cast<size_t>(got)) {
                    detail = "cannot write " + target.string();
                    ok = false;
                    break;
                }
                entryBytes += static_cast<zip_uint64_t>(got);
                written += static_cast<zip_uint64_t>(got);
                const int percent =
                    totalBytes ? static_cast<int>(std::min<zip_uint64_t>(written, totalBytes) *
                                                  100 / totalBytes)
                               : 100;
                if (percent != lastPercent) postProgress(entry.name, percent);
            }
            zip_fclose(in);
            // Flushed to the device before it is renamed into place (TzFile::syncAndClose).
            if (out && !TzFile::syncAndClose(out) && ok) {
                detail = "cannot write " + target.string();
                ok = false;
            }
            if (ok && entryBytes != entry.size) {
                detail = "entry \"" + entry.name + "\" is shorter than it declares";
                ok = false;
            }
            if (!ok) return false;
        }
        return true;
    }

    // The renames into place reach the device before the unpack is reported complete: every
    // folder an entry landed in, and the folders above them up to the root's parent.
    static void syncFolders(const std::vector<Entry>& entries, const fs::path& root) {
        std::set<fs::path> folders{root.parent_path()};
        for (const Entry& entry : entries) {
            fs::path relative(entry.name);
            if (!entry.isDirectory) relative = relative.parent_path();
            for (fs::path at = root / relative;
                 at != root.parent_path() && folders.insert(at).second; at = at.parent_path()) {
            }
        }
        for (const fs::path& folder : folders) {
            if (!TzFile::syncFolder(folder.c_str()))
                engine::logWarning("TzZip: cannot flush the folder %s", folder.c_str());
        }
    }

    static bool moveIntoPlace(const std::vector<Entry>& entries, const fs::path& staged,
                              const fs::path& root, MoveJournal& journal, std::string& detail) {
        for (const Entry& entry : entries) {
            const fs::path relative(entry.name);
            if (!journal.makeFolders(root, entry.isDirectory ? relative : relative.parent_path(),
                                     detail))
                return false;
            if (entry.isDirectory) continue;
            const fs::path source = staged / relative;
            // A duplicate name was unpacked once; its second move finds nothing to move.
            if (!isPresent(source)) continue;
            const fs::path target = root / relative;
            if (isRealFolder(target)) {
                detail = target.string() + " is a folder";
                return false;
            }
            if (!journal.moveIn(source, target, detail)) return false;
        }
        return true;
    }

    void postProgress(const std::string& name, int percent) {
        lastPercent = percent;
        post([name, percent](TzZipDelegate* d, TzZip* z) {
            d->onZipUncompressing(z, name.c_str(), percent);
        });
    }

    std::shared_ptr<ZipLink> link;
    int lastPercent = -1;  // worker only; reset per archive
    TzJobThread jobs;      // last: joined before the members its jobs use go away
};

TzZip::TzZip() : m_worker(std::make_unique<Worker>(this)) {}

TzZip::~TzZip() = default;

bool TzZip::recoverInterruptedUnpack(const char* destination) {
    if (!destination || !destination[0] || !isRealFolder(destination)) return true;
    return MoveJournal::recoverInterrupted(destination);
}

bool TzZip::uncompressFile(const char* zipPath, const char* destination) {
    ENGINE_FAIL_COND_V(!zipPath || !*zipPath, false, "TzZip::uncompressFile: no archive");
    ENGINE_FAIL_COND_V(!destination || !*destination, false,
                       "TzZip::uncompressFile: no destination");
    m_worker->push({zipPath, destination, m_maxUnpackedBytes});
    return true;
}

bool TzZip::isBusy() const {
    return m_worker->busy();
}

}  // namespace TzEngine
