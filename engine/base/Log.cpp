/*
 * Formats printf-style entries and hands them to one process-wide sink, or to standard error when
 * none is set. The level functions and vlogAt all go through write(), which checks the level,
 * formats, then delivers under the sink mutex, so entries from several threads come out one at a
 * time. The level is a separate atomic, so a dropped entry costs neither formatting nor the lock.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex g_sinkMutex;
LogSink g_sink;
std::atomic<LogLevel> g_level{LogLevel::Info};

std::string vformat(const char* format, va_list args) {
    va_list copy;
    // The first pass consumes a copy of the list, leaving args for a second. Up to 511 characters
    // fit the stack buffer with their terminator; 512 or more are formatted again into a heap
    // buffer of n + 1 bytes.
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, n);
    std::vector<char> big(n + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    return std::string(big.data(), n);
}

void write(LogLevel level, const char* format, va_list args) {
    if (level > g_level.load(std::memory_order_relaxed)) return;
    std::string line = vformat(format, args);
    if (!line.empty() && line.back() == '\n') line.pop_back();

    // The sink runs with this mutex held, so it must not log at an enabled level or call
    // setLogSink, which would lock it again.
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    if (g_sink) {
        g_sink(level, line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace

#define ENGINE_DEFINE_LOG(name, level)   \
    void name(const char* format, ...) { \
        va_list args;                    \
        va_start(args, format);          \
        write(level, format, args);      \
        va_end(args);                    \
    }

ENGINE_DEFINE_LOG(logError, LogLevel::Error)
ENGINE_DEFINE_LOG(logWarning, LogLevel::Warning)
ENGINE_DEFINE_LOG(log, LogLevel::Info)
ENGINE_DEFINE_LOG(logDebug, LogLevel::Debug)
#undef ENGINE_DEFINE_LOG

void setLogLevel(LogLevel level) {
    g_level.store(level, std::memory_order_relaxed);
}

LogLevel getLogLevel() {
    return g_level.load(std::memory_order_relaxed);
}

bool parseLogLevel(const std::string& name, LogLevel& out) {
    static const std::pair<const char*, LogLevel> kNames[] = {{"error", LogLevel::Error},
                                                              {"warning", LogLevel::Warning},
                                                              {"info", LogLevel::Info},
                                                              {"debug", LogLevel::Debug}};
    // Exact, case-sensitive match; without one, out keeps its value.
    for (const auto& entry : kNames) {
        if (name == entry.first) {
            out = entry.second;
            return true;
        }
    }
    return false;
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    LogSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

namespace detail {
std::string formatMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = vformat(format, args);
    va_end(args);
    return s;
}

void vlogAt(LogLevel level, const char* format, va_list args) {
    write(level, format, args);
}
}  // namespace detail

}  // namespace engine
