// Natives of org.TzEngine.android.TzAndroidProbe, the Android module's Robolectric tests'
// window into the running game (host/android/src/test). Linked only into the test's copy of
// the JNI library.
#include <jni.h>

#include "app/JavaText.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/actions/ActionInterval.h"
#include "tests/java/ProbeLog.h"

extern "C" {

// Captures the log from here on; true when the null audio backend (which records its calls)
// replaces the default one.
JNIEXPORT jboolean JNICALL Java_org_TzEngine_android_TzAndroidProbe_prepare(JNIEnv*, jclass) {
    probe::captureLog();
    return engine::AudioPlayer::useBackend("null") ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jbyteArray JNICALL Java_org_TzEngine_android_TzAndroidProbe_takeLog(JNIEnv* env, jclass) {
    return probe::toBytes(env, probe::takeLog());
}

// The null audio backend's calls since the last call, one a line.
JNIEXPORT jbyteArray JNICALL Java_org_TzEngine_android_TzAndroidProbe_audioCalls(JNIEnv* env,
                                                                                 jclass) {
    return probe::toBytes(env, probe::audioCalls());
}

JNIEXPORT jbyteArray JNICALL Java_org_TzEngine_android_TzAndroidProbe_fieldText(JNIEnv* env,
                                                                                jclass) {
    return probe::toBytes(env, probe::fieldText());
}

JNIEXPORT void JNICALL Java_org_TzEngine_android_TzAndroidProbe_watchKeys(JNIEnv*, jclass) {
    probe::watchKeys();
}

JNIEXPORT jstring JNICALL Java_org_TzEngine_android_TzAndroidProbe_keyCounts(JNIEnv* env, jclass) {
    return utf8ToJava(env, probe::keyCounts());
}

// Frames stepped and frames drawn since the game started.
JNIEXPORT jlong JNICALL Java_org_TzEngine_android_TzAndroidProbe_totalFrames(JNIEnv*, jclass) {
    return jlong(engine::Director::shared().getTotalFrames());
}

JNIEXPORT jlong JNICALL Java_org_TzEngine_android_TzAndroidProbe_drawnFrames(JNIEnv*, jclass) {
    return jlong(engine::Director::shared().getDrawnFrames());
}

// The running scene moved by dx points at once, or in `seconds` by an action.
JNIEXPORT void JNICALL Java_org_TzEngine_android_TzAndroidProbe_moveScene(JNIEnv*, jclass,
                                                                          jfloat dx,
                                                                          jfloat seconds) {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (!scene) return;
    if (seconds > 0) {
        scene->runAction(engine::MoveBy::create(seconds, engine::Point(dx, 0)));
    } else {
        scene->setPosition(scene->getPosition().x + dx, scene->getPosition().y);
    }
}

}  // extern "C"
