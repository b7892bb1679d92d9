// Natives of org.TzEngine.TzRendererTest: read the library's state from the JVM test.
// Linked only into the test's copy of the JNI library.
#include <jni.h>

#include <string>

#include "ui/Game/src/TzBaseScene.h"
#include "core/TzCoreFlags.h"
#include "ui/Game/src/TzNode.h"
#include "app/AppEntry.h"
#include "app/JavaText.h"
#include "engine/base/Array.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

extern "C" {

JNIEXPORT jboolean JNICALL Java_org_TzEngine_TzRendererTest_nativeJavaVMStored(JNIEnv* env,
                                                                               jclass) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    // vm stays null when GetJavaVM fails, and the test on it first keeps two null pointers from
    // counting as a match.
    return vm && tzAppJavaVM() == vm ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_org_TzEngine_TzRendererTest_nativeLaunches(JNIEnv*, jclass) {
    return tzAppSurfaceStats().launches;
}

JNIEXPORT jint JNICALL Java_org_TzEngine_TzRendererTest_nativeTextureReloads(JNIEnv*, jclass) {
    return tzAppSurfaceStats().textureReloads;
}

JNIEXPORT jlong JNICALL Java_org_TzEngine_TzRendererTest_nativeDrawnFrames(JNIEnv*, jclass) {
    return jlong(engine::Director::shared().getDrawnFrames());
}

JNIEXPORT jint JNICALL Java_org_TzEngine_TzRendererTest_nativeRunningSceneTag(JNIEnv*, jclass) {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    // -1 stands for no running scene, so a scene whose own tag is -1 looks the same to the test.
    return scene ? scene->getTag() : -1;
}

JNIEXPORT jstring JNICALL Java_org_TzEngine_TzRendererTest_nativeLayerTags(JNIEnv* env, jclass) {
    std::string tags;
    TzEngine::TzBaseScene* scene = TzEngine::TzBaseScene::getRunningScene();
    // Null when there is no running scene, it has no UI node, or the node gives no child array;
    // each case ends in an empty string.
    engine::Array* children =
        scene && scene->getUINode() ? scene->getUINode()->getChildren() : nullptr;
    // The null check sits in the loop condition, so a missing array means zero rounds. Tags come
    // out in array order.
    for (unsigned i = 0; children && i < children->count(); ++i) {
        // The cast is unchecked: it relies on the child array holding nothing but nodes.
        auto* child = static_cast<engine::Node*>(children->objectAtIndex(i));
        // The comma goes before each tag but the first: tags 3, 7 and -1 give "3,7,-1".
        if (!tags.empty()) tags += ",";
        tags += std::to_string(child->getTag());
    }
    return utf8ToJava(env, tags);
}

JNIEXPORT jint JNICALL Java_org_TzEngine_TzRendererTest_nativeMapRefreshFlag(JNIEnv*, jclass) {
    // Reads the flag without resetting it, so asking twice does not disturb what the renderer
    // sees.
    return s_need_to_reflash_map_texture;
}

JNIEXPORT jint JNICALL Java_org_TzEngine_TzRendererTest_nativeTextureCount(JNIEnv*, jclass) {
    return static_cast<jint>(engine::TextureCache::shared().count());
}

JNIEXPORT jboolean JNICALL Java_org_TzEngine_TzRendererTest_nativeLoadTexture(JNIEnv* env, jclass,
                                                                              jstring path) {
    // Only whether a texture came back is reported; the pointer is not kept here.
    const bool loaded = engine::TextureCache::shared().addImage(javaToUtf8(env, path)) != nullptr;
    return loaded ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
