#include "core/TzFile.h"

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

}  // namespace TzEngine
