// Collects every log entry written while it lives (one line each), then puts the previous
// destination back.
#pragma once

#include <sstream>
#include <string>

#include "engine/base/Log.h"

namespace testing_support {

class CapturedLog {
public:
    CapturedLog()
        : m_previous(engine::setLogSink([this](const std::string& l) { m_text += l + "\n"; })) {}
    ~CapturedLog() { engine::setLogSink(m_previous); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    bool contains(const std::string& s) const { return m_text.find(s) != std::string::npos; }
    // Entries that contain s.
    int count(const std::string& s) const {
        int n = 0;
        std::istringstream lines(m_text);
        for (std::string line; std::getline(lines, line);) n += line.find(s) != std::string::npos;
        return n;
    }
    int lines() const { return count(""); }
    const std::string& text() const { return m_text; }
    void clear() { m_text.clear(); }

private:
    std::string m_text;
    engine::LogSink m_previous;
};

}  // namespace testing_support
