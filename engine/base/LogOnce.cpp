#include "engine/base/LogOnce.h"

#include <cstdarg>
#include <cstdio>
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
        if (!g_logged.insert(file).second) return false;
    }
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    std::string line(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0) std::vsnprintf(&line[0], line.size() + 1, format, again);
    va_end(again);
    va_end(args);
    log("%s", line.c_str());
    return true;
}

void forgetLoggedFiles() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_logged.clear();
}

}  // namespace engine
