/*
 * File helpers over POSIX calls, built around replacing a file without exposing a half-written
 * one. The new bytes go to a sibling file, are flushed to the device, and only then renamed over
 * the target; the folder is synced last.
 */
#include "core/TzFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace TzEngine {

bool TzFile::isFileExists(const char* path) {
    if (!path || !path[0]) return false;
    struct stat info;
    // stat follows symbolic links, so a link to a regular file counts, while a folder or dangling
    // link does not.
    return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool TzFile::deleteFile(const char* path) {
    if (!path || !path[0]) return false;
    struct stat info;
    // lstat: a symbolic link is removed itself, never the file it points to.
    if (::lstat(path, &info) != 0 || S_ISDIR(info.st_mode)) return false;
    return ::unlink(path) == 0;
}

bool TzFile::syncAndClose(FILE* file) {
    if (!file) return false;
    // fflush must come first: fsync only covers what has already left the stdio buffer.
    bool ok = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    // Closes even after a failed flush, so the caller must not use the stream again.
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

bool TzFile::syncFolder(const char* path) {
    if (!path) return false;
    const int folder = ::open(path[0] ? path : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    const bool ok = ::fsync(folder) == 0;
    ::close(folder);
    return ok;
}

bool TzFile::writeAtomically(const std::string& path, const std::string& bytes,
                             std::string& error) {
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = "cannot create " + temporary + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // syncAndClose stands first so that a short write still closes the file.
    if (!syncAndClose(file) || !written) {
        error = "cannot write " + temporary + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temporary + " to " + path + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the device with the folder.
    const size_t slash = path.rfind('/');
    // Keeping the slash makes "/a" sync "/" rather than an empty path, which would mean the
    // current folder.
    syncFolder(slash == std::string::npos ? "" : path.substr(0, slash + 1).c_str());
    return true;
}

}  // namespace TzEngine
