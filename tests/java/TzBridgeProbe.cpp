// Natives of org.TzEngine.TzBridgeTest: drive the Java bridge (app/JavaBridge.h) from the
// JVM test and read what it logged. Linked only into the test's copy of the JNI library.
#include <jni.h>

#include <string>

#include "app/JavaBridge.h"
#include "app/JavaText.h"
#include "tests/java/ProbeLog.h"

namespace {

jstring toJava(JNIEnv* env, const TzEngine::TzString& text) {
    return utf8ToJava(env, text.getData());
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_TzEngine_TzBridgeTest_nativeCaptureLog(JNIEnv*, jclass) {
    probe::captureLog();
}

// The log's bytes as they are, so the test sees exactly what native code got.
JNIEXPORT jbyteArray JNICALL Java_org_TzEngine_TzBridgeTest_nativeTakeLog(JNIEnv* env, jclass) {
    return probe::toBytes(env, probe::takeLog());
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

// The url's bytes reach AndroidOpenUrl as they are (any bytes, even malformed UTF-8); null
// as a null text.
JNIEXPORT void JNICALL Java_org_TzEngine_TzBridgeTest_nativeOpenUrl(JNIEnv* env, jclass,
                                                                    jbyteArray url) {
    if (!url) {
        AndroidOpenUrl(nullptr);
        return;
    }
    std::string text(static_cast<size_t>(env->GetArrayLength(url)), '\0');
    env->GetByteArrayRegion(url, 0, env->GetArrayLength(url), reinterpret_cast<jbyte*>(&text[0]));
    AndroidOpenUrl(text.c_str());
}

}  // extern "C"
