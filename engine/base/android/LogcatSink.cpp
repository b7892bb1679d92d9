#include "engine/base/android/LogcatSink.h"

#include <android/log.h>

#include "engine/base/Log.h"

namespace engine::android {

namespace {
int priorityOf(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return ANDROID_LOG_ERROR;
        case LogLevel::Warning:
            return ANDROID_LOG_WARN;
        case LogLevel::Info:
            return ANDROID_LOG_INFO;
        case LogLevel::Debug:
            return ANDROID_LOG_DEBUG;
    }
    return ANDROID_LOG_INFO;
}
}  // namespace

void installLogcatSink() {
    // Each entry at its own priority, so a filter such as `adb logcat *:W` keeps the failures.
    setLogSink([](LogLevel level, const std::string& line) {
        __android_log_write(priorityOf(level), "tzgame", line.c_str());
    });
}

}  // namespace engine::android
