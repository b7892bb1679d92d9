// One log line per file per run. A missing or broken data file is asked for again and again
// (every scroll box wants the slider skins, every start the spinner's animations), so the log
// names it the first time and then keeps quiet about it.
#pragma once

#include <string>

#include "engine/base/Log.h"

namespace engine {

// Writes the entry at Warning unless an earlier call of this run named `file`; true when it
// wrote.
// Any thread.
bool logOncePerFile(const std::string& file, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Forgets the files named so far (the director's reset calls it: a new run).
void forgetLoggedFiles();

}  // namespace engine

// ENGINE_FAIL_COND_V for a failure about `file`: returns ret every time, logs (with where it
// fired) only the first time that file fails.
#define ENGINE_FAIL_COND_V_ONCE(cond, ret, file, ...)                                       \
    do {                                                                                    \
        if (cond) {                                                                         \
            ::engine::logOncePerFile(file, "%s:%d: %s", __FILE__, __LINE__,                 \
                                     ::engine::detail::formatMessage(__VA_ARGS__).c_str()); \
            return ret;                                                                     \
        }                                                                                   \
    } while (0)
