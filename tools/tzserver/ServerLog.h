// The reference server's log: what it does goes to standard output, one line per event (the
// lobby's logins, rooms and moves); what went wrong goes to standard error, marked with its
// level, so that `2>` keeps the failures apart.
#pragma once

#include <cstdarg>
#include <cstdio>

namespace tzserver {

namespace detail {
inline void logFailure(const char* level, const char* format, va_list args) {
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    std::fprintf(stderr, "tzserver: %s: %s\n", level, text);
}
}  // namespace detail

inline void __attribute__((format(printf, 1, 2))) logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    detail::logFailure("warning", format, args);
    va_end(args);
}

inline void __attribute__((format(printf, 1, 2))) logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    detail::logFailure("error", format, args);
    va_end(args);
}

}  // namespace tzserver
