#include "TzZip.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "TzJobThread.h"
#include "TzPath.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"

namespace fs = std::filesystem;

namespace TzEngine {

namespace {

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
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0)
        return false;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Creates the folders of `relative` below `root` one by one, refusing to go through a
// symbolic link or a file, so nothing lands outside root.
bool makeFoldersBelow(const fs::path& root, const fs::path& relative, std::string& detail) {
    fs::path current = root;
    for (const fs::path& part : relative) {
        current /= part;
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(current, ec);
        if (fs::is_symlink(status)) {
            detail = current.string() + " is a symbolic link";
            return false;
        }
        if (fs::is_directory(status)) continue;
        if (fs::exists(status)) {
            detail = current.string() + " is not a folder";
            return false;
        }
        if (!fs::create_directory(current, ec) && ec) {
            detail = "cannot create " + current.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

struct ZipLink {
    TzZip* zip = nullptr;
};

struct TzZip::Worker {
    struct Job {
        std::string zipPath;
        std::string destination;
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
        post([zipPath](TzZipDelegate* d, TzZip* z) { d->onZipUncompressBegin(z, zipPath.c_str()); });

        std::string detail;
        int errorCode = 0;
        zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &errorCode);
        bool ok = archive != nullptr;
        if (!ok) detail = zipErrorText(errorCode);

        std::vector<Entry> entries;
        zip_uint64_t totalBytes = 0;
        if (ok) ok = listEntries(archive, entries, totalBytes, detail);

        fs::path staging;
        if (ok) ok = makeStaging(job.destination, staging, detail);
        if (ok) ok = extract(archive, entries, totalBytes, staging, detail);
        if (archive) zip_discard(archive);
        if (ok) ok = moveIntoPlace(entries, staging, job.destination, detail);

        std::error_code ignored;
        if (!staging.empty()) fs::remove_all(staging, ignored);
        if (!ok) {
            engine::log("TzZip: cannot unpack %s into %s: %s", zipPath.c_str(),
                        job.destination.c_str(), detail.c_str());
            post([zipPath](TzZipDelegate* d, TzZip* z) { d->onZipUncompressError(z, zipPath.c_str()); });
            return;
        }
        if (lastPercent != 100) postProgress(entries.empty() ? zipPath : entries.back().name, 100);
        post([zipPath](TzZipDelegate* d, TzZip* z) {
            d->onZipUncompressCompleted(z, zipPath.c_str());
        });
    }

    // Checks every name before anything is written.
    static bool listEntries(zip_t* archive, std::vector<Entry>& entries, zip_uint64_t& totalBytes,
                            std::string& detail) {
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
            if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
                detail = "entry \"" + raw + "\" is encrypted";
                return false;
            }
            if (!entry.isDirectory) totalBytes += entry.size;
            entries.push_back(std::move(entry));
        }
        return true;
    }

    static bool makeStaging(const std::string& destination, fs::path& staging, std::string& detail) {
        std::error_code ec;
        fs::create_directories(destination, ec);
        std::string pattern = (fs::path(destination) / ".tzunzip-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            detail = "cannot create a staging folder in " + destination;
            return false;
        }
        staging = pattern;
        return true;
    }

    bool extract(zip_t* archive, const std::vector<Entry>& entries, zip_uint64_t totalBytes,
                 const fs::path& staging, std::string& detail) {
        std::vector<char> buffer(64 * 1024);
        zip_uint64_t written = 0;
        for (const Entry& entry : entries) {
            const fs::path relative(entry.name);
            if (entry.isDirectory) {
                if (!makeFoldersBelow(staging, relative, detail)) return false;
                continue;
            }
            if (!makeFoldersBelow(staging, relative.parent_path(), detail)) return false;
            const fs::path target = staging / relative;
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
                const zip_int64_t got = zip_fread(in, buffer.data(), buffer.size());
                if (got < 0) {
                    detail = "corrupt entry \"" + entry.name + "\": " + zip_file_strerror(in);
                    ok = false;
                    break;
                }
                if (got == 0) break;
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
            if (out && std::fclose(out) != 0 && ok) {
                detail = "cannot write " + target.string();
                ok = false;
            }
            if (ok && entryBytes != entry.size) {
                detail = "entry \"" + entry.name + "\" has the wrong size";
                ok = false;
            }
            if (!ok) return false;
        }
        return true;
    }

    static bool moveIntoPlace(const std::vector<Entry>& entries, const fs::path& staging,
                              const std::string& destination, std::string& detail) {
        const fs::path root(destination);
        for (const Entry& entry : entries) {
            const fs::path relative(entry.name);
            if (entry.isDirectory) {
                if (!makeFoldersBelow(root, relative, detail)) return false;
                continue;
            }
            if (!makeFoldersBelow(root, relative.parent_path(), detail)) return false;
            std::error_code ec;
            const fs::path target = root / relative;
            if (fs::is_directory(fs::symlink_status(target, ec))) {
                detail = target.string() + " is a folder";
                return false;
            }
            // A duplicate name was unpacked once; its second move finds nothing to move.
            if (!fs::exists(fs::symlink_status(staging / relative, ec))) continue;
            fs::rename(staging / relative, target, ec);
            if (ec) {
                detail = "cannot move " + target.string() + " into place: " + ec.message();
                return false;
            }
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

bool TzZip::uncompressFile(const char* zipPath, const char* destination) {
    ENGINE_FAIL_COND_V(!zipPath || !*zipPath, false, "TzZip::uncompressFile: no archive");
    ENGINE_FAIL_COND_V(!destination || !*destination, false,
                       "TzZip::uncompressFile: no destination");
    m_worker->push({zipPath, destination});
    return true;
}

bool TzZip::isBusy() const {
    return m_worker->busy();
}

}  // namespace TzEngine
