// TzFile: existence test and removal of files by full path.
#pragma once

namespace TzEngine {

class TzFile {
public:
    // True when path names an existing regular file (symbolic links followed); false for a
    // null or empty path, a directory or anything else.
    static bool isFileExists(const char* path);

    // Removes the file at path. True when it was removed; false for a null or empty path, a
    // missing file or a directory (directories are never removed here).
    static bool deleteFile(const char* path);
};

}  // namespace TzEngine
