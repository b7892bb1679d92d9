// Whole-file reads and writes. Resource lookup (update folder first) lives above the
// engine; here a relative path is read against the file root, which plays the part of a
// phone application's asset folder (the simulator sets it to the game's data folder), so
// what a script opens never depends on the working directory.
#pragma once

#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    // The folder relative paths are read against; "" (the default) reads them as given.
    // Absolute paths are always used as given. Main thread, before files are read.
    static void setRoot(const std::string& dir);
    static const std::string& getRoot();
    // The path a read opens: "<root>/<path>" for a relative path when a root is set, else
    // `path` itself.
    static std::string fullPath(const std::string& path);

    // Reads go through fullPath(); writes use the path as given.
    // False when the file cannot be opened or read; `out` is then empty.
    static bool readFile(const std::string& path, std::vector<unsigned char>& out);
    static bool readTextFile(const std::string& path, std::string& out);
    static bool writeFile(const std::string& path, const void* data, size_t size);
    static bool fileExists(const std::string& path);
};

}  // namespace engine
