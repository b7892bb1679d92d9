// Whole-file reads and writes. Paths are used as given; resource lookup lives above the engine.
#pragma once

#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    // False when the file cannot be opened or read; `out` is then empty.
    static bool readFile(const std::string& path, std::vector<unsigned char>& out);
    static bool readTextFile(const std::string& path, std::string& out);
    static bool writeFile(const std::string& path, const void* data, size_t size);
    static bool fileExists(const std::string& path);
};

}  // namespace engine
