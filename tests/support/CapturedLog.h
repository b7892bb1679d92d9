// Collects every log entry written while it lives, then puts the previous destination back
// (also when the test stops at a failed assertion).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testing_support {

class CapturedLog {
public:
    CapturedLog()
        : m_previous(engine::setLogSink(
              [this](engine::LogLevel, const std::string& l) { m_entries.push_back(l); })) {}
    ~CapturedLog() { engine::setLogSink(m_previous); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    bool contains(const std::string& s) const { return count(s) > 0; }
    // Entries that contain s.
    int count(const std::string& s) const {
        int n = 0;
        for (const std::string& entry : m_entries) n += entry.find(s) != std::string::npos;
        return n;
    }
    int lines() const { return static_cast<int>(m_entries.size()); }
    const std::vector<std::string>& entries() const { return m_entries; }
    // The entries, one line each.
    std::string text() const {
        std::string all;
        for (const std::string& entry : m_entries) all += entry + "\n";
        return all;
    }
    void clear() { m_entries.clear(); }

private:
    std::vector<std::string> m_entries;
    engine::LogSink m_previous;
};

}  // namespace testing_support
