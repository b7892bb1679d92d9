// TzFile: existence test and removal of files by full path, flushing to the device and
// atomic replacement.
#pragma once

#include <cstdio>
#include <string>

namespace TzEngine {

class TzFile {
public:
    // True when path names an existing regular file (symbolic links followed); false for a
    // null or empty path, a directory or anything else.
    static bool isFileExists(const char* path);

    // Removes the file at path. True when it was removed; false for a null or empty path, a
    // missing file or a directory (directories are never removed here).
    static bool deleteFile(const char* path);

    // Writes what `file` still buffers, flushes the file to the storage device (fsync) and
    // closes it: once true, a power loss cannot leave it empty or short. False when a write,
    // the flush or the close failed; the file is closed either way (null: false).
    static bool syncAndClose(FILE* file);

    // Flushes the folder's entries (files created, renamed into it or removed) to the
    // device, so that a rename into it survives a power loss. False when the folder cannot
    // be opened or flushed.
    static bool syncFolder(const char* path);

    // Replaces the file at path with `bytes` so that a crash or power loss at any moment
    // leaves either the old file or the new one: writes path + ".tmp", flushes it to the
    // device, renames it over path and flushes the folder. False (with `error` set, the old
    // file untouched and no temporary left) when any step fails.
    static bool writeAtomically(const std::string& path, const std::string& bytes,
                                std::string& error);
};

}  // namespace TzEngine
