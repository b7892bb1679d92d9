// Natives of org.TzEngine.TzBridgeTest: drive the Java bridge (app/JavaBridge.h) from the
// JVM test and read what it logged. Linked only into the test's copy of the JNI library.
#include <jni.h>

#include <mutex>
#include <string>

#include "app/JavaBridge.h"
#include "engine/base/Log.h"

namespace {

std::mutex s_logMutex;
std::string s_log;

jstring toJava(JNIEnv* env, const TzEngine::TzString& text) {
    return env->NewStringUTF(text.getData());
}

}  // namespace

extern "C" {

// Captures the engine's log from here on (also restarts the capture).
JNIEXPORT void JNICALL Java_org_TzEngine_TzBridgeTest_nativeCaptureLog(JNIEnv*, jclass) {
    engine::setLogSink([](const std::string& line) {
        std::lock_guard<std::mutex> lock(s_logMutex);
        s_log += line + "\n";
    });
    std::lock_guard<std::mutex> lock(s_logMutex);
    s_log.clear();
}

// The lines logged since the last call (or the capture start), each ending in "\n".
JNIEXPORT jstring JNICALL Java_org_TzEngine_TzBridgeTest_nativeTakeLog(JNIEnv* env, jclass) {
    std::string log;
    {
        std::lock_guard<std::mutex> lock(s_logMutex);
        log.swap(s_log);
    }
    return env->NewStringUTF(log.c_str());
}

JNIEXPORT void JNICALL Java_org_TzEngine_TzBridgeTest_nativeResetCaches(JNIEnv*, jclass) {
    javaBridgeResetForTesting();
}

JNIEXPORT jstring JNICALL Java_org_TzEngine_TzBridgeTest_nativeAppName(JNIEnv* env, jclass) {
    return toJava(env, VnGetAppName());
}

JNIEXPORT jstring JNICALL Java_org_TzEngine_TzBridgeTest_nativeFenBao(JNIEnv* env, jclass, jint n) {
    return toJava(env, getAndroidAppFenBao(n));
}

JNIEXPORT jint JNICALL Java_org_TzEngine_TzBridgeTest_nativeFenBaoId(JNIEnv*, jclass) {
    return getAndroidAppFenBaoId();
}

JNIEXPORT jboolean JNICALL Java_org_TzEngine_TzBridgeTest_nativeIsEmulator(JNIEnv*, jclass) {
    return isEmulator() ? JNI_TRUE : JNI_FALSE;
}

// A null url reaches AndroidOpenUrl as a null text.
JNIEXPORT void JNICALL Java_org_TzEngine_TzBridgeTest_nativeOpenUrl(JNIEnv* env, jclass,
                                                                    jstring url) {
    if (!url) {
        AndroidOpenUrl(nullptr);
        return;
    }
    const char* chars = env->GetStringUTFChars(url, nullptr);
    const std::string text = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(url, chars);
    AndroidOpenUrl(text.c_str());
}

}  // extern "C"
