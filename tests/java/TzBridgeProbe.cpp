// Natives of org.TzEngine.TzBridgeTest: drive the Java bridge (app/JavaBridge.h) from the
// JVM test and read what it logged. Linked only into the test's copy of the JNI library.
#include <jni.h>

#include <string>

#include "app/JavaBridge.h"
#include "tests/java/ProbeLog.h"

namespace {

jstring toJava(JNIEnv* env, const TzEngine::TzString& text) {
    return env->NewStringUTF(text.getData());
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_TzEngine_TzBridgeTest_nativeCaptureLog(JNIEnv*, jclass) {
    probe::captureLog();
}

JNIEXPORT jstring JNICALL Java_org_TzEngine_TzBridgeTest_nativeTakeLog(JNIEnv* env, jclass) {
    return env->NewStringUTF(probe::takeLog().c_str());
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
