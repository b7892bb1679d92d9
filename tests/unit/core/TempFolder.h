// A scratch folder for file tests, removed with everything in it when the object dies.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <stdlib.h>

class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tzcore-test-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

    // Writes bytes to relative (folders created as needed); returns the full path.
    std::string write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path full = std::filesystem::path(m_path) / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full.string();
    }
    std::string mkdir(const std::string& relative) const {
        std::filesystem::create_directories(std::filesystem::path(m_path) / relative);
        return *this / relative;
    }

private:
    std::string m_path;
};

#include <ostream>

#include "core/TzString.h"

namespace TzEngine {
// Readable TzString values in failure messages.
inline void PrintTo(const TzString& s, std::ostream* os) {
    *os << '"' << s.str() << '"';
}
}  // namespace TzEngine
