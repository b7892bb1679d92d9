/*
 * Calls static methods of the Java shell through JNI and turns their answers into plain native
 * values. A public function goes through a helper in the unnamed namespace, which finds the
 * method, calls it, clears a thrown exception and drops the class reference. The helper's bool
 * says whether the method was found, not whether it succeeded. The VM must be stored before the
 * first call, or the lookup fails. The application name and channel id are cached in statics
 * without a lock, which suits one calling thread.
 */
#include "app/JavaBridge.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/TzDetectLog.h"
#include "app/AppEntry.h"
#include "engine/base/Log.h"

// The app layer sees the JDK's headers only when the build found them.
#if __has_include(<jni.h>)
#include <jni.h>

#include "app/JavaText.h"
#define TZ_BRIDGE_HAS_JNI 1
#endif

using TzEngine::TzString;

namespace {

constexpr char kCmwapClass[] = "com.vornap.mkrb/vnCmwap";
constexpr char kUpdateApkClass[] = "com.vornap.mkrb/vnUpdateApk";
constexpr char kWebToolsClass[] = "org.TzEngine/TzWebTools";
constexpr char kInputClass[] = "org.TzEngine/TzInput";

// An empty name doubles as "not cached yet"; the id needs its own flag because 0 is also a
// possible answer.
TzString s_appName;
int s_channelId = 0;
bool s_channelIdQueried = false;

#ifdef TZ_BRIDGE_HAS_JNI

// One static method found on the current thread's environment. The class is a local
// reference that release() drops.
struct StaticMethod {
    // A JNIEnv belongs to one thread, so the method must be called and released on the thread that
    // found it.
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;

    void release() {
        if (env && classID) env->DeleteLocalRef(classID);
        // Cleared so that a second release() does nothing; a method id is not a reference and
        // needs no release.
        classID = nullptr;
    }
};

JNIEnv* currentEnv() {
    auto* vm = static_cast<JavaVM*>(tzAppJavaVM());
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (status == JNI_OK) return env;
    ENGINE_FAIL_COND_V(status != JNI_EDETACHED, nullptr, "jni: no environment (%d)", status);
    // The attachment outlasts this call, so later calls on the same thread take the JNI_OK return
    // above.
    ENGINE_FAIL_COND_V(vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK,
                       nullptr, "jni: cannot attach the thread");
    return env;
}

// Lookups that fail leave a pending Java exception; clear it so later calls still work.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// "com.vornap.mkrb/vnCmwap" names the class as package dots, a slash, then the class; JNI
// wants slashes throughout.
std::string jniClassName(const char* classPath) {
    // The example becomes "com/vornap/mkrb/vnCmwap".
    std::string name = classPath;
    for (char& c : name) {
        if (c == '.') c = '/';
    }
    return name;
}

bool findStaticMethod(StaticMethod& method, const char* classPath, const char* name,
                      const char* signature) {
    JNIEnv* env = currentEnv();
    if (!env) return false;
    jclass classID = env->FindClass(jniClassName(classPath).c_str());
    if (clearException(env) || !classID) return false;
    jmethodID methodID = env->GetStaticMethodID(classID, name, signature);
    if (clearException(env) || !methodID) {
        // The caller gets false and will not call release(), so the class reference is dropped
        // here.
        env->DeleteLocalRef(classID);
        return false;
    }
    // Filled in only on success: after false the caller has nothing to release.
    method.env = env;
    method.classID = classID;
    method.methodID = methodID;
    return true;
}

// Takes the local reference; a null string or a thrown exception gives empty text.
TzString takeString(JNIEnv* env, jobject object) {
    TzString text;
    // Checked before the object is used, since few JNI calls are allowed while an exception is
    // pending.
    const bool thrown = clearException(env);
    if (thrown || !object) {
        if (object) env->DeleteLocalRef(object);
        return text;
    }
    text = javaToUtf8(env, static_cast<jstring>(object));
    env->DeleteLocalRef(object);
    return text;
}

bool queryAppName(TzString& name) {
    StaticMethod method;
    if (!findStaticMethod(method, kCmwapClass, "getAppName", "()Ljava/lang/String;")) return false;
    // The Java call runs first, as an argument, so takeString sees any exception it threw; the
    // name is then empty and the result still true.
    name =
        takeString(method.env, method.env->CallStaticObjectMethod(method.classID, method.methodID));
    method.release();
    return true;
}

bool queryFenBao(int n, TzString& text) {
    StaticMethod method;
    if (!findStaticMethod(method, kUpdateApkClass, "getFeoBao", "(I)Ljava/lang/String;")) {
        return false;
    }
    text = takeString(method.env,
                      method.env->CallStaticObjectMethod(method.classID, method.methodID, jint(n)));
    method.release();
    return true;
}

bool queryInt(const char* classPath, const char* name, int& value) {
    StaticMethod method;
    if (!findStaticMethod(method, classPath, name, "()I")) return false;
    const jint result = method.env->CallStaticIntMethod(method.classID, method.methodID);
    // The returned number means nothing after an exception, so 0 replaces it.
    value = clearException(method.env) ? 0 : result;
    method.release();
    return true;
}

bool callOpenUrl(const char* url) {
    StaticMethod method;
    if (!findStaticMethod(method, kWebToolsClass, "openUrl", "(Ljava/lang/String;)V")) return false;
    JNIEnv* env = method.env;
    // When the Java string cannot be made the call is skipped, yet the result stays true because
    // the method exists.
    if (jstring text = utf8ToJava(env, url)) {
        env->CallStaticVoidMethod(method.classID, method.methodID, text);
        clearException(env);
        env->DeleteLocalRef(text);
    }
    method.release();
    return true;
}

bool callSetKeyboard(bool visible, int keyboardType, int returnKeyType) {
    StaticMethod method;
    if (!findStaticMethod(method, kInputClass, "keyboardRequested", "(ZII)V")) return false;
    // Variadic arguments are not converted to the signature's types, so each is cast to what
    // (ZII)V expects.
    method.env->CallStaticVoidMethod(method.classID, method.methodID,
                                     jboolean(visible ? JNI_TRUE : JNI_FALSE), jint(keyboardType),
                                     jint(returnKeyType));
    clearException(method.env);
    method.release();
    return true;
}

#else  // without jni.h every method is missing

// Same signatures as the JNI versions, so the public functions need no conditional code; the
// output argument is left untouched.
bool queryAppName(TzString&) {
    return false;
}
bool queryFenBao(int, TzString&) {
    return false;
}
bool queryInt(const char*, const char*, int&) {
    return false;
}
bool callOpenUrl(const char*) {
    return false;
}
bool callSetKeyboard(bool, int, int) {
    return false;
}

#endif

}  // namespace

void vnLog(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // vsnprintf returns the full length wanted, so 2000 only means the text was cut and is still
    // terminated; a negative result gives no text to rely on.
    if (written < 0) text[0] = '\0';
    TzEngine::TzDetectLog::pushLog(text);
    TzEngine::TzDetectLog::popLog();
}

TzString VnGetAppName() {
    if (s_appName.isEmpty()) {
        TzString name;
        if (queryAppName(name)) {
            vnLog("jni:getAppName functionexists! ");
            // An empty answer logs the method as found but leaves the cache empty, so the next
            // call asks again.
            s_appName = name;
        } else {
            vnLog("jni:getAppName function do not exists! ");
        }
    }
    return s_appName;
}

int VnGetAppPlatformType() {
    return 0;
}

TzString getAndroidAppFenBao(int n) {
    TzString text;
    if (!queryFenBao(n, text)) {
        vnLog("jni:getFeoBao function do not exists! ");
        return TzString();
    }
    vnLog("jni:getFeoBao functionexists! ");
    engine::log("feobao return:%s", text.getData());
    return text;
}

int getAndroidAppFenBaoId() {
    if (!s_channelIdQueried) {
        // Set before the query, so a failed lookup is not repeated: it logs once and later calls
        // return 0.
        s_channelIdQueried = true;
        int id = 0;
        if (queryInt(kUpdateApkClass, "getFeoBaoID", id)) {
            vnLog("jni:getFeoBaoID functionexists! ");
            s_channelId = id;
        } else {
            vnLog("jni:getFeoBaoID function do not exists! ");
        }
    }
    return s_channelId;
}

bool isEmulator() {
    int result = 0;
    return queryInt(kCmwapClass, "isEmulator", result) && result != 0;
}

void AndroidOpenUrl(const char* url) {
    if (!url) return;
    callOpenUrl(url);
}

void AndroidSetKeyboard(bool visible, int keyboardType, int returnKeyType) {
    callSetKeyboard(visible, keyboardType, returnKeyType);
}

bool isCMWAP(char* /*host*/, int* /*port*/) {
    return false;
}

void upDateApk() {}

void delApk() {}

void SetAndroidTalkMsg(const char* /*text*/) {}

void javaBridgeResetForTesting() {
    s_appName = TzString();
    s_channelId = 0;
    // Without this the next getAndroidAppFenBaoId would return 0 without asking.
    s_channelIdQueried = false;
}
