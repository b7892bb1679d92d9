// Headless GL context: EGL on Mesa's surfaceless platform.
//
// Implements: a GLES2 context made current without any surface (EGL_KHR_surfaceless_context),
// drawing into an offscreen framebuffer object with one RGBA8 colour texture of the
// requested size, bound as the draw target whenever the context is made current;
// swapBuffers() hands the frame's commands to the GL (glFlush) without waiting for them, so
// the next frame's script and scene work overlaps this one's rasterisation; reading pixels
// waits for the drawing.
// resize() makes the framebuffer again at the new size.
// Does not: depth or stencil buffers, presenting anything, input events, or
// terminating the EGL display (it lives for the process, shared by all contexts).
#pragma once

#include <memory>
#include <string>

#include "engine/window/GLContext.h"

namespace engine::egl {

// True when the calling thread has an EGL context current (the phone's own, or ours).
bool hasCurrentContext();

class EGLHeadlessContext final : public GLContext {
public:
    // Null (and `error` set) when EGL, the surfaceless platform or GLES2 is missing.
    static std::unique_ptr<EGLHeadlessContext> create(int pixelWidth, int pixelHeight,
                                                      std::string* error);
    ~EGLHeadlessContext() override;

    bool makeCurrent() override;
    void swapBuffers() override;
    int pixelWidth() const override { return m_width; }
    int pixelHeight() const override { return m_height; }
    bool isHeadless() const override { return true; }
    bool resize(int width, int height) override;

private:
    EGLHeadlessContext() = default;
    bool createFramebuffer(std::string* error);

    void* m_display = nullptr;  // EGLDisplay
    void* m_context = nullptr;  // EGLContext
    unsigned m_framebuffer = 0, m_colorTexture = 0;
    int m_width = 0, m_height = 0;
};

}  // namespace engine::egl
