#include "tests/support/TestPaths.h"

#include <unistd.h>

#include <filesystem>

namespace testing_support {

std::string sourcePath(const std::string& relative) {
    return std::string(TZ_SOURCE_DIR) + "/" + relative;
}

std::string scratchDir(const std::string& name) {
    // One folder per process: CTest runs the cases of one fixture in parallel processes.
    std::filesystem::path dir = std::filesystem::path(TZ_BINARY_DIR) / "test-scratch" /
                                (name + "." + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace testing_support
