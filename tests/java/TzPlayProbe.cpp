// Natives of org.TzEngine.TzPlayTest: what the JVM test reads of the running game besides
// its pictures. Linked only into the test's copy of the JNI library.
#include <jni.h>

#include <string>

#include "app/JavaText.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "script/GlobalFunctions.h"
#include "ui/Game/src/TzNode.h"
#include "ui/Game/src/TzWindow.h"
#include "host/java/jni/JniGlue.h"
#include "tests/java/ProbeLog.h"

extern "C" {

JNIEXPORT void JNICALL Java_org_TzEngine_TzPlayTest_nativeCaptureLog(JNIEnv*, jclass) {
    probe::captureLog();
}

JNIEXPORT jbyteArray JNICALL Java_org_TzEngine_TzPlayTest_nativeTakeLog(JNIEnv* env, jclass) {
    return probe::toBytes(env, probe::takeLog());
}

JNIEXPORT jboolean JNICALL Java_org_TzEngine_TzPlayTest_nativeUseNullAudio(JNIEnv*, jclass) {
    return engine::AudioPlayer::useBackend("null") ? JNI_TRUE : JNI_FALSE;
}

// The null audio backend's calls since the last call, one a line.
JNIEXPORT jbyteArray JNICALL Java_org_TzEngine_TzPlayTest_nativeTakeAudioCalls(JNIEnv* env,
                                                                               jclass) {
    return probe::toBytes(env, probe::audioCalls());
}

// The last drawn frame as a PNG file; GL thread only, like the frames themselves.
JNIEXPORT jboolean JNICALL Java_org_TzEngine_TzPlayTest_nativeScreenshot(JNIEnv* env, jclass,
                                                                         jstring path) {
    if (!tzjni::onGLThread("nativeScreenshot")) return JNI_FALSE;
    engine::Renderer* renderer = engine::Renderer::current();
    engine::Image image;
    return renderer && renderer->readPixels(image) && image.savePng(javaToUtf8(env, path))
               ? JNI_TRUE
               : JNI_FALSE;
}

// The content of the field that has the input method, a line feed, then its composing text:
// the bytes as native code holds them.
JNIEXPORT jbyteArray JNICALL Java_org_TzEngine_TzPlayTest_nativeFieldText(JNIEnv* env, jclass) {
    return probe::toBytes(env, probe::fieldText());
}

// A window on the root scene's top layer, as a script opens one.
JNIEXPORT void JNICALL Java_org_TzEngine_TzPlayTest_nativeOpenWindow(JNIEnv*, jclass) {
    TzEngine::TzWindow* window = TzEngine::TzWindow::window();
    if (window && TzEngine::gGTL()) TzEngine::gGTL()->addChild(window);
}

JNIEXPORT jboolean JNICALL Java_org_TzEngine_TzPlayTest_nativeWindowShown(JNIEnv*, jclass) {
    return TzEngine::TzWindow::topWindow(engine::Director::shared().getRunningScene()) ? JNI_TRUE
                                                                                       : JNI_FALSE;
}

// The surface size the engine's view has, "<width>x<height>" in pixels.
JNIEXPORT jstring JNICALL Java_org_TzEngine_TzPlayTest_nativeFrameSize(JNIEnv* env, jclass) {
    const engine::Size& size = engine::View::shared().getFrameSize();
    return utf8ToJava(env,
                      std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
}

// Counts the back and menu keys the game is told of from here on.
JNIEXPORT void JNICALL Java_org_TzEngine_TzPlayTest_nativeWatchKeys(JNIEnv*, jclass) {
    probe::watchKeys();
}

JNIEXPORT jstring JNICALL Java_org_TzEngine_TzPlayTest_nativeKeyCounts(JNIEnv* env, jclass) {
    return utf8ToJava(env, probe::keyCounts());
}

}  // extern "C"
