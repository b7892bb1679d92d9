#include "tests/support/TestPaths.h"

#include <filesystem>

namespace testing_support {

std::string sourcePath(const std::string& relative) {
    return std::string(TZ_SOURCE_DIR) + "/" + relative;
}

std::string scratchDir(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(TZ_BINARY_DIR) / "test-scratch" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace testing_support
