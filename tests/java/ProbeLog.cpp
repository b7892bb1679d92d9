/*
 * Gathers engine state as plain text for the JVM probes to return. Log lines pass from the
 * engine's sink into one string behind a mutex, and taking them empties it. Key presses are
 * counted by a delegate that lives as long as the process, while field text and audio calls are
 * read on demand.
 */
#include "tests/java/ProbeLog.h"

#include <mutex>

#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/base/Log.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/KeypadDispatcher.h"

namespace probe {
namespace {
std::mutex s_logMutex;
std::string s_log;

class KeyCounter : public engine::KeypadDelegate {
public:
    void keyBackClicked() override { ++back; }
    void keyMenuClicked() override { ++menu; }
    int back = 0, menu = 0;
};
KeyCounter s_keys;
}  // namespace

void captureLog() {
    engine::setLogSink([](engine::LogLevel, const std::string& line) {
        std::lock_guard<std::mutex> lock(s_logMutex);
        s_log += line + "\n";
    });
    std::lock_guard<std::mutex> lock(s_logMutex);
    // Cleared after the sink is in place, so what an earlier capture left is dropped.
    s_log.clear();
}

std::string takeLog() {
    std::string log;
    std::lock_guard<std::mutex> lock(s_logMutex);
    // The swap reads and empties the log under one lock, so no line is lost or returned twice.
    log.swap(s_log);
    return log;
}

std::string fieldText() {
    const engine::IMEDispatcher& ime = engine::IMEDispatcher::shared();
    return std::string(ime.getContentText()) + "\n" + ime.markedText();
}

void watchKeys() {
    engine::KeypadDispatcher::shared().addDelegate(&s_keys);
}

std::string keyCounts() {
    return "back=" + std::to_string(s_keys.back) + " menu=" + std::to_string(s_keys.menu);
}

std::string audioCalls() {
    std::string calls;
    if (engine::NullAudioPlayer* player = engine::NullAudioPlayer::current()) {
        for (const std::string& call : player->takeCalls()) calls += call + "\n";
    }
    return calls;
}

jbyteArray toBytes(JNIEnv* env, const std::string& bytes) {
    jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
    // A failed allocation returns null with a Java exception pending, so the copy is skipped.
    if (array) {
        env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                reinterpret_cast<const jbyte*>(bytes.data()));
    }
    return array;
}

}  // namespace probe
