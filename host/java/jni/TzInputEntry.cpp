// Natives of org.TzEngine.TzInput: touches, typed text and the device keys. Each only pushes
// onto the engine's input queue, so any thread may call them once the game runs
// (JniGlue.h); the next frame delivers them.
//
// Touch locations are surface pixels, origin top-left, as the platform reports them; the
// director scales them to the design area.
#include <jni.h>

#include <vector>

#include "app/JavaText.h"
#include "engine/base/Log.h"
#include "engine/input/InputQueue.h"
#include "host/java/jni/JniGlue.h"

namespace {

using Kind = engine::InputEvent::Kind;

// Handles one pointer per call. The entry name serves only the log line written when the game is
// not running yet; such a touch is dropped, not kept for later. Id and location go on unchanged.
void pushTouch(const char* entry, Kind phase, jint id, jfloat x, jfloat y) {
    if (!tzjni::started(entry)) return;
    engine::InputQueue::shared().touchInPixels(phase, id, engine::Point(x, y));
}

// One event per pointer, in array order; arrays of different lengths are refused whole.
void pushTouches(JNIEnv* env, const char* entry, Kind phase, jintArray ids, jfloatArray xs,
                 jfloatArray ys) {
    if (!tzjni::started(entry)) return;
    // A null ids array counts as 0 here, because GetArrayLength must not be called on null; the
    // check below then refuses the call.
    const jsize count = ids ? env->GetArrayLength(ids) : 0;
    // The null tests come first, so the length calls after them only see real arrays. Three ids
    // with two x values queue nothing, while three empty arrays pass and simply push no event.
    ENGINE_FAIL_COND(
        !ids || !xs || !ys || env->GetArrayLength(xs) != count || env->GetArrayLength(ys) != count,
        "jni: %s needs three arrays of one length, ignored", entry);
    // The region calls copy into these vectors, so nothing has to be released afterwards. They
    // stay in bounds because the lengths were found equal above and a Java array never changes its
    // length.
    std::vector<jint> id(count);
    std::vector<jfloat> x(count), y(count);
    env->GetIntArrayRegion(ids, 0, count, id.data());
    env->GetFloatArrayRegion(xs, 0, count, x.data());
    env->GetFloatArrayRegion(ys, 0, count, y.data());
    // Ids {4, 7} with xs {10, 200} and ys {20, 300} queue pointer 4 at (10, 20), then pointer 7 at
    // (200, 300).
    for (jsize i = 0; i < count; ++i) {
        engine::InputQueue::shared().touchInPixels(phase, id[i], engine::Point(x[i], y[i]));
    }
}

}  // namespace

extern "C" {

// The JVM finds these functions by their exported names, built from package, class and method, so
// renaming either side alone breaks the link when Java first calls the method.
JNIEXPORT void JNICALL Java_org_TzEngine_TzInput_nativeTouchBegan(JNIEnv*, jclass, jint id,
                                                                  jfloat x, jfloat y) {
    pushTouch("nativeTouchBegan", Kind::TouchBegan, id, x, y);
}

JNIEXPORT void JNICALL Java_org_TzEngine_TzInput_nativeTouchesMoved(JNIEnv* env, jclass,
                                                                    jintArray ids, jfloatArray xs,
                                                                    jfloatArray ys) {
    pushTouches(env, "nativeTouchesMoved", Kind::TouchMoved, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_TzEngine_TzInput_nativeTouchEnded(JNIEnv*, jclass, jint id,
                                                                  jfloat x, jfloat y) {
    pushTouch("nativeTouchEnded", Kind::TouchEnded, id, x, y);
}

// Takes the same path as the moves, so arrays that do not match cancel none of the touches.
JNIEXPORT void JNICALL Java_org_TzEngine_TzInput_nativeTouchesCancelled(JNIEnv* env, jclass,
                                                                        jintArray ids,
                                                                        jfloatArray xs,
                                                                        jfloatArray ys) {
    pushTouches(env, "nativeTouchesCancelled", Kind::TouchCancelled, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_TzEngine_TzInput_nativeInsertText(JNIEnv* env, jclass,
                                                                  jstring text) {
    // The text is converted during the call, since the jstring is a local reference that is valid
    // only on this thread and until the entry returns.
    if (!tzjni::started("nativeInsertText")) return;
    engine::InputQueue::shared().insertText(javaToUtf8(env, text));
}

JNIEXPORT void JNICALL Java_org_TzEngine_TzInput_nativeDeleteBackward(JNIEnv*, jclass) {
    if (tzjni::started("nativeDeleteBackward")) engine::InputQueue::shared().deleteBackward();
}

JNIEXPORT void JNICALL Java_org_TzEngine_TzInput_nativeSetComposingText(JNIEnv* env, jclass,
                                                                        jstring text) {
    if (!tzjni::started("nativeSetComposingText")) return;
    engine::InputQueue::shared().composeText(javaToUtf8(env, text));
}

JNIEXPORT void JNICALL Java_org_TzEngine_TzInput_nativeFinishComposingText(JNIEnv*, jclass) {
    if (tzjni::started("nativeFinishComposingText")) engine::InputQueue::shared().finishComposing();
}

// Both counts are handed on as given; no text is looked at here.
JNIEXPORT void JNICALL Java_org_TzEngine_TzInput_nativeDeleteSurroundingText(JNIEnv*, jclass,
                                                                             jint before,
                                                                             jint after) {
    if (tzjni::started("nativeDeleteSurroundingText"))
        engine::InputQueue::shared().deleteSurrounding(before, after);
}

// Returns nothing to Java, as the key is only queued at this point. A game that wants to close
// asks for it separately, through TzRenderer.onFinishRequested.
JNIEXPORT void JNICALL Java_org_TzEngine_TzInput_nativeKeyBack(JNIEnv*, jclass) {
    if (tzjni::started("nativeKeyBack")) engine::InputQueue::shared().keyBack();
}

JNIEXPORT void JNICALL Java_org_TzEngine_TzInput_nativeKeyMenu(JNIEnv*, jclass) {
    if (tzjni::started("nativeKeyMenu")) engine::InputQueue::shared().keyMenu();
}

}  // extern "C"
