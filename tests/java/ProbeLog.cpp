#include "tests/java/ProbeLog.h"

#include <mutex>

#include "engine/base/Log.h"

namespace probe {
namespace {
std::mutex s_logMutex;
std::string s_log;
}  // namespace

void captureLog() {
    engine::setLogSink([](const std::string& line) {
        std::lock_guard<std::mutex> lock(s_logMutex);
        s_log += line + "\n";
    });
    std::lock_guard<std::mutex> lock(s_logMutex);
    s_log.clear();
}

std::string takeLog() {
    std::string log;
    std::lock_guard<std::mutex> lock(s_logMutex);
    log.swap(s_log);
    return log;
}

jbyteArray toBytes(JNIEnv* env, const std::string& bytes) {
    jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
    if (array) {
        env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                reinterpret_cast<const jbyte*>(bytes.data()));
    }
    return array;
}

}  // namespace probe
