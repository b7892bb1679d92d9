/*
 * Routes the engine's log lines to Android's logcat by installing a sink in place of standard
 * error.
 */
#include "engine/base/android/LogcatSink.h"

#include <android/log.h>

#include "engine/base/Log.h"

namespace engine::android {

void installLogcatSink() {
    setLogSink([](const std::string& line) {
        __android_log_write(ANDROID_LOG_INFO, "tzgame", line.c_str());
    });
}

}  // namespace engine::android
