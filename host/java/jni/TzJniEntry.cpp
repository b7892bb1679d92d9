// The library's Java entry points: JNI_OnLoad and the renderer's surface-created call of
// org.TzEngine.TzRenderer. Both hand over to the platform-neutral start-up (AppEntry.h).
//
// The shell calls nativeInit from its GL thread with the surface's context current. When
// no context is current (a JVM without a display, as in tests) the glue makes a headless
// one of the surface's size itself, so the same start-up path runs.
#include <jni.h>

#include <memory>
#include <string>

#include "app/AppEntry.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/window/GLContext.h"

namespace {

std::unique_ptr<engine::GLContext> s_headlessContext;
std::unique_ptr<engine::Renderer> s_renderer;

bool ensureDrawingContext(int width, int height) {
    if (!engine::GLContext::hasCurrentContext()) {
        std::string error;
        s_headlessContext = engine::GLContext::createHeadless(width, height, &error);
        ENGINE_FAIL_COND_V(!s_headlessContext || !s_headlessContext->makeCurrent(), false,
                           "jni: no GL context current and no headless one: %s", error.c_str());
    }
    if (!engine::Renderer::current()) {
        s_renderer = engine::Renderer::createGLES2();
        ENGINE_FAIL_COND_V(!s_renderer, false, "jni: cannot set up the GLES2 renderer");
        engine::Renderer::setCurrent(s_renderer.get());
    }
    return true;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    tzAppSetJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_TzEngine_TzRenderer_nativeInit(JNIEnv* env, jobject self,
                                                                jint width, jint height) {
    if (!ensureDrawingContext(width, height)) return;
    tzAppSurfaceCreated(width, height);
}

}  // extern "C"
