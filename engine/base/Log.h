// printf-style log: one line per entry, to standard error unless a sink is installed.
// Every entry has a level; entries less severe than the current level are dropped before
// they are formatted. The texts themselves carry no level mark.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Error, Warning, Info, Debug };

// One formatted entry per call, one function per level; a trailing newline in the format is
// not doubled. Error: a part of the program stops working (a shader, the fonts, a script).
// Warning: one operation failed and was skipped or reported (a file, a download, a
// connection). Info: what the program is doing. Debug: detail for whoever chases a fault.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The least severe level still written; Info by default.
void setLogLevel(LogLevel level);
LogLevel getLogLevel();
// "error", "warning", "info" or "debug"; false for anything else.
bool parseLogLevel(const std::string& name, LogLevel& out);

// Replaces the destination of log entries (tests capture them, Android's log shows each at
// its own priority); an empty function restores standard error. Returns the previous sink.
using LogSink = std::function<void(LogLevel level, const std::string& line)>;
LogSink setLogSink(LogSink sink);

}  // namespace engine

// Guards that log where they fired (at Warning) and return the failure value: failures are
// results. The build maps __FILE__ to the path below the source root.
#define ENGINE_FAIL_COND_V(cond, ret, ...)                                              \
    do {                                                                                \
        if (cond) {                                                                     \
            ::engine::logWarning("%s:%d: %s", __FILE__, __LINE__,                       \
                                 ::engine::detail::formatMessage(__VA_ARGS__).c_str()); \
            return ret;                                                                 \
        }                                                                               \
    } while (0)

#define ENGINE_FAIL_COND(cond, ...) ENGINE_FAIL_COND_V(cond, , __VA_ARGS__)

namespace engine::detail {
std::string formatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One entry at `level` from a va_list, for other variadic loggers.
void vlogAt(LogLevel level, const char* format, va_list args);
}  // namespace engine::detail
