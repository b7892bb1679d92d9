/*
 * Remembers file names in a mutex-guarded set, so that a name leads to at most one warning until
 * the set is cleared.
 */
#include "engine/base/LogOnce.h"

#include <cstdarg>
#include <mutex>
#include <set>

namespace engine {
namespace {

std::mutex g_mutex;
std::set<std::string> g_logged;

}  // namespace

bool logOncePerFile(const std::string& file, const char* format, ...) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // The name counts as logged even when the current level then drops the entry.
        if (!g_logged.insert(file).second) return false;
    }
    va_list args;
    va_start(args, format);
    detail::vlogAt(LogLevel::Warning, format, args);
    va_end(args);
    return true;
}

void forgetLoggedFiles() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_logged.clear();
}

}  // namespace engine
