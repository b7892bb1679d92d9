#include "tests/support/HeadlessGL.h"

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace testing_support {

namespace {
struct Backend {
    std::unique_ptr<engine::GLContext> context;
    std::unique_ptr<engine::Renderer> renderer;
    int width = 0, height = 0;
    bool tried = false;
};

Backend& gl() {
    static Backend backend;
    return backend;
}
Backend& null() {
    static Backend backend;
    return backend;
}

// The renderer that made the objects of the live textures. It is not always the current
// one: tests may set none current, and the objects stay where they were made.
engine::Renderer* g_texturesOn = nullptr;

// Makes `renderer` (its context already current) the current renderer. When the live
// textures (kept by singletons, or by a test switching renderers) belong to the other
// one, they move over: their objects are deleted there, its GL context current again so
// that they are deleted where they live, and made anew on `renderer`.
void becomeCurrent(engine::Renderer* renderer) {
    if (g_texturesOn != renderer) {
        if (g_texturesOn) {
            if (g_texturesOn == gl().renderer.get() && gl().context) gl().context->makeCurrent();
            engine::Renderer::setCurrent(g_texturesOn);
            engine::Texture2D::unloadAll();
            if (renderer == gl().renderer.get()) gl().context->makeCurrent();
        }
        engine::Renderer::setCurrent(renderer);
        engine::Texture2D::reloadAll();
        g_texturesOn = renderer;
    }
    engine::Renderer::setCurrent(renderer);
}
}  // namespace

engine::Renderer* ensureHeadlessGL(int w, int h) {
    Backend& backend = gl();
    if (!backend.tried) {
        backend.tried = true;
        std::string error;
        backend.context = engine::GLContext::createHeadless(w, h, &error);
        if (!backend.context) {
            engine::log("test support: no headless GL context: %s", error.c_str());
            return nullptr;
        }
        backend.width = w;
        backend.height = h;
        backend.renderer = engine::Renderer::createGLES2();
        if (!backend.renderer) {
            engine::log("test support: no GLES2 renderer");
            backend.context.reset();
            return nullptr;
        }
    }
    if (!backend.context || !backend.renderer || !backend.context->makeCurrent()) return nullptr;
    becomeCurrent(backend.renderer.get());
    return backend.renderer.get();
}

bool headlessGLAvailable() {
    static const bool available =
        gl().context != nullptr || engine::GLContext::createHeadless(16, 16, nullptr) != nullptr;
    return available;
}

engine::NullRenderer* ensureNullRenderer(int w, int h) {
    Backend& backend = null();
    if (!backend.renderer) {
        backend.context = engine::GLContext::createNull(w, h);
        backend.renderer = engine::Renderer::createNull();
    }
    becomeCurrent(backend.renderer.get());
    return static_cast<engine::NullRenderer*>(backend.renderer.get());
}

engine::Renderer* ensureGraphics(Graphics graphics, int w, int h) {
    if (graphics == Graphics::Null) return ensureNullRenderer(w, h);
    return ensureHeadlessGL(w, h);
}

engine::Renderer* headlessRenderer() {
    return gl().renderer.get();
}
engine::GLContext* headlessContext() {
    return gl().context.get();
}

bool simulateContextLoss() {
    Backend& backend = gl();
    if (!backend.context) return false;
    backend.context.reset();
    std::string error;
    backend.context = engine::GLContext::createHeadless(backend.width, backend.height, &error);
    if (!backend.context || !backend.context->makeCurrent()) {
        engine::log("test support: cannot recreate the headless context: %s", error.c_str());
        return false;
    }
    becomeCurrent(backend.renderer.get());
    return true;
}

}  // namespace testing_support
