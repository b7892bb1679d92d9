// printf-style log: one line per entry, to standard error unless a sink is installed.
#pragma once

#include <functional>
#include <string>

namespace engine {

// Writes one formatted entry. A trailing newline in the format is not doubled.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the destination of log entries (tests capture them); an empty function restores
// standard error. Returns the previous sink.
using LogSink = std::function<void(const std::string& line)>;
LogSink setLogSink(LogSink sink);

}  // namespace engine

// Guards that log where they fired and return the failure value: failures are results.
#define ENGINE_FAIL_COND_V(cond, ret, ...)                                     \
    do {                                                                       \
        if (cond) {                                                            \
            ::engine::log("%s:%d: %s", __FILE__, __LINE__,                     \
                          ::engine::detail::formatMessage(__VA_ARGS__).c_str()); \
            return ret;                                                        \
        }                                                                      \
    } while (0)

#define ENGINE_FAIL_COND(cond, ...) ENGINE_FAIL_COND_V(cond, , __VA_ARGS__)

namespace engine::detail {
std::string formatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
}
