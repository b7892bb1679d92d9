// The library's Java entry points: JNI_OnLoad and the natives of org.TzEngine.TzRenderer,
// the shell's renderer (JniGlue.h says which thread may call what).
//
// nativeInit hands over to the platform-neutral start-up (app/AppEntry.h). The shell calls
// it from its GL thread with the surface's context current. When no context is current (a
// JVM without a display, as in tests) the glue makes a headless one of the surface's size
// itself and, as the simulator does headless, runs the engine on its manual clock, so the
// same start-up path runs and frames repeat exactly.
//
// nativeTick is the engine's frame step without its drawing (Director::tickMainLoop, the
// simulator's frame step less the draw) and says whether the frame wants drawing;
// nativeDraw draws (Director::drawFrame). The other entries only push onto the engine's
// input queue or note the folders.
#include <jni.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/TzPath.h"
#include "app/AppEntry.h"
#include "app/JavaBridge.h"
#include "app/JavaText.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/window/GLContext.h"
#include "host/java/jni/JniGlue.h"
#if ENGINE_ANDROID
#include "engine/base/android/LogcatSink.h"
#endif

namespace {

std::unique_ptr<engine::GLContext> s_headlessContext;
std::unique_ptr<engine::Renderer> s_renderer;
std::atomic<bool> s_started{false};
std::atomic<std::thread::id> s_glThread;

// The folders nativeSetPaths named, applied on the GL thread by the first nativeInit.
std::mutex s_foldersMutex;
struct Folders {
    bool set = false;
    std::string data;
    bool updateGiven = false;  // false: keep the default update folder
    std::string update;
} s_folders;

// The renderer of the last nativeInit (a global reference), told when the game asks the
// shell to finish.
jobject s_javaRenderer = nullptr;

void keepRenderer(JNIEnv* env, jobject renderer) {
    if (s_javaRenderer) env->DeleteGlobalRef(s_javaRenderer);
    s_javaRenderer = renderer ? env->NewGlobalRef(renderer) : nullptr;
}

// On the GL thread, during a frame: TzRenderer.onFinishRequested(); an exception it throws is
// logged and cleared.
void askRendererToFinish() {
    auto* vm = static_cast<JavaVM*>(tzAppJavaVM());
    JNIEnv* env = nullptr;
    if (!s_javaRenderer || !vm ||
        vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK)
        return;
    jclass type = env->GetObjectClass(s_javaRenderer);
    jmethodID method = type ? env->GetMethodID(type, "onFinishRequested", "()V") : nullptr;
    if (method) env->CallVoidMethod(s_javaRenderer, method);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        engine::logWarning("jni: TzRenderer.onFinishRequested failed");
    }
    if (type) env->DeleteLocalRef(type);
}

bool ensureDrawingContext(int width, int height) {
    if (!engine::GLContext::hasCurrentContext()) {
        std::string error;
        s_headlessContext = engine::GLContext::createHeadless(width, height, &error);
        ENGINE_FAIL_COND_V(!s_headlessContext || !s_headlessContext->makeCurrent(), false,
                           "jni: no GL context current and no headless one: %s", error.c_str());
        engine::Director::shared().useManualClock(true);
    }
    if (!engine::Renderer::current()) {
        s_renderer = engine::Renderer::createGLES2();
        ENGINE_FAIL_COND_V(!s_renderer, false, "jni: cannot set up the GLES2 renderer");
        engine::Renderer::setCurrent(s_renderer.get());
    }
    return true;
}

void applyFolders() {
    std::lock_guard<std::mutex> lock(s_foldersMutex);
    if (!s_folders.set) {
        engine::logWarning("jni: nativeInit without nativeSetPaths: no data folder");
        return;
    }
    TzEngine::TzPath::setDataPath(s_folders.data.c_str());
    if (s_folders.updateGiven) TzEngine::TzPath::setUncompressPath(s_folders.update.c_str());
    engine::log("jni: data folder \"%s\", update folder \"%s\"", TzEngine::TzPath::getDataPath(),
                TzEngine::TzPath::getUncompressPath());
}

}  // namespace

namespace tzjni {

bool started(const char* entry) {
    if (s_started) return true;
    engine::logWarning("jni: %s before nativeInit, ignored", entry);
    return false;
}

bool onGLThread(const char* entry) {
    if (!started(entry)) return false;
    if (s_glThread.load() == std::this_thread::get_id()) return true;
    engine::logWarning("jni: %s off the GL thread, ignored", entry);
    return false;
}

}  // namespace tzjni

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
#if ENGINE_ANDROID
    engine::android::installLogcatSink();
#endif
    tzAppSetJavaVM(vm);
    return JNI_VERSION_1_4;
}

// The data folder (an app's unpacked assets) and the writable update folder; a null update
// folder keeps the default, an empty one searches none. Only before the game starts: the
// resource lookup is read on the GL thread from then on. Naming the same folders again (a
// recreated activity) is not an error.
JNIEXPORT void JNICALL Java_org_TzEngine_TzRenderer_nativeSetPaths(JNIEnv* env, jclass,
                                                                   jstring data, jstring update) {
    Folders folders;
    folders.set = true;
    folders.data = javaToUtf8(env, data);
    folders.updateGiven = update != nullptr;
    folders.update = javaToUtf8(env, update);
    std::lock_guard<std::mutex> lock(s_foldersMutex);
    if (s_started) {
        const bool same = folders.data == s_folders.data &&
                          folders.updateGiven == s_folders.updateGiven &&
                          folders.update == s_folders.update;
        if (!same) engine::logWarning("jni: nativeSetPaths after nativeInit, ignored");
        return;
    }
    s_folders = folders;
}

// `density`: the screen's pixels per point (the platform's display density), the content
// scale factor the game's pictures and fonts are chosen for; a value that is not positive
// counts as 1. Read by the first call only.
JNIEXPORT void JNICALL Java_org_TzEngine_TzRenderer_nativeInit(JNIEnv* env, jobject self,
                                                               jint width, jint height,
                                                               jfloat density) {
    s_glThread = std::this_thread::get_id();
    if (!ensureDrawingContext(width, height)) return;
    keepRenderer(env, self);
    if (!s_started) {
        applyFolders();
        const float scale = density > 0 && density <= 8 ? float(density) : 1.f;
        if (scale != density) engine::logWarning("jni: density %g refused, using 1", density);
        engine::Director::shared().setContentScaleFactor(scale);
        engine::log("jni: surface %d x %d, density %g", int(width), int(height), double(scale));
        tzAppSetFinishHandler(askRendererToFinish);
        // Keyboard requests of the edit fields go back to the shell through the bridge.
        engine::IMEDispatcher::shared().setKeyboardListener([](const engine::KeyboardState& k) {
            AndroidSetKeyboard(k.visible, k.keyboardType, k.returnKeyType);
        });
    }
    tzAppSurfaceCreated(width, height);
    if (!s_started) s_started = engine::Director::shared().getRunningScene() != nullptr;
}

JNIEXPORT void JNICALL Java_org_TzEngine_TzRenderer_nativeResize(JNIEnv*, jclass, jint width,
                                                                 jint height) {
    if (!tzjni::onGLThread("nativeResize")) return;
    // A surface of our own (a JVM without a display) follows the size the shell reports.
    if (s_headlessContext && !s_headlessContext->resize(width, height)) return;
    engine::InputQueue::shared().resize(width, height);
}

// Any thread, before the game starts too: the insets wait in the input queue for the first
// frame.
JNIEXPORT void JNICALL Java_org_TzEngine_TzRenderer_nativeSetSafeAreaInsets(JNIEnv*, jclass,
                                                                            jint left, jint top,
                                                                            jint right,
                                                                            jint bottom) {
    engine::InputQueue::shared().safeAreaInsets(float(left), float(top), float(right),
                                                float(bottom));
}

// The frame's step, nothing drawn; true when the frame wants drawing. A new surface or size
// asks for it itself (the view's frame, the renderer's state), so the first tick after one
// says so.
JNIEXPORT jboolean JNICALL Java_org_TzEngine_TzRenderer_nativeTick(JNIEnv*, jclass) {
    if (!tzjni::onGLThread("nativeTick")) return JNI_FALSE;
    return engine::Director::shared().tickMainLoop() ? JNI_TRUE : JNI_FALSE;
}

// A GL surface view presents its back buffer after every onDrawFrame, and that buffer holds
// nothing once presented: every call draws the whole scene, whether or not a tick asked.
JNIEXPORT void JNICALL Java_org_TzEngine_TzRenderer_nativeDraw(JNIEnv*, jclass) {
    if (tzjni::onGLThread("nativeDraw")) engine::Director::shared().drawFrame();
}

JNIEXPORT void JNICALL Java_org_TzEngine_TzRenderer_nativeOnPause(JNIEnv*, jclass) {
    if (tzjni::started("nativeOnPause")) engine::InputQueue::shared().pause();
}

JNIEXPORT void JNICALL Java_org_TzEngine_TzRenderer_nativeOnResume(JNIEnv*, jclass) {
    if (tzjni::started("nativeOnResume")) engine::InputQueue::shared().resume();
}

// The shell's terminate step (TzRenderer.onDestroy), on the GL thread while its context is
// current: the workers are joined before anything they use goes.
JNIEXPORT void JNICALL Java_org_TzEngine_TzRenderer_nativeShutdown(JNIEnv*, jclass) {
    if (tzjni::onGLThread("nativeShutdown")) tzAppShutdown();
}

}  // extern "C"
