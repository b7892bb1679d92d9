#include "tests/support/HeadlessGL.h"

#include <memory>
#include <string>

#include "engine/base/Log.h"

namespace testing_support {

namespace {
struct HeadlessGL {
    std::unique_ptr<engine::GLContext> context;
    std::unique_ptr<engine::Renderer> renderer;
    int width = 0, height = 0;
    bool tried = false;
};

HeadlessGL& state() {
    static HeadlessGL gl;
    return gl;
}
}  // namespace

engine::Renderer* ensureHeadlessGL(int w, int h) {
    HeadlessGL& gl = state();
    if (!gl.tried) {
        gl.tried = true;
        std::string error;
        gl.context = engine::GLContext::createHeadless(w, h, &error);
        if (!gl.context) {
            engine::log("test support: no headless GL context: %s", error.c_str());
            return nullptr;
        }
        gl.width = w;
        gl.height = h;
        gl.renderer = engine::Renderer::createGLES2();
        if (!gl.renderer) {
            engine::log("test support: no GLES2 renderer");
            gl.context.reset();
            return nullptr;
        }
    }
    if (!gl.context || !gl.renderer || !gl.context->makeCurrent()) return nullptr;
    engine::Renderer::setCurrent(gl.renderer.get());
    return gl.renderer.get();
}

engine::Renderer* headlessRenderer() {
    return state().renderer.get();
}
engine::GLContext* headlessContext() {
    return state().context.get();
}

bool simulateContextLoss() {
    HeadlessGL& gl = state();
    if (!gl.context) return false;
    gl.context.reset();
    std::string error;
    gl.context = engine::GLContext::createHeadless(gl.width, gl.height, &error);
    if (!gl.context || !gl.context->makeCurrent()) {
        engine::log("test support: cannot recreate the headless context: %s", error.c_str());
        return false;
    }
    engine::Renderer::setCurrent(gl.renderer.get());
    return true;
}

}  // namespace testing_support
