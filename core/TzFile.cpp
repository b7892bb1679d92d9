#include "core/TzFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TzEngine {

bool TzFile::isFileExists(const char* path) {
    if (!path || !path[0]) return false;
    struct stat info;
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
    bool ok = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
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

}  // namespace TzEngine
