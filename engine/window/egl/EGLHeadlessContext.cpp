/*
 * Builds a GLES2 context that needs no window or display server and draws into a framebuffer
 * object instead. Creation runs in a fixed order: open the shared display, check its extensions,
 * pick a config, make the context current, then build the framebuffer, since GL calls need a
 * current context. The object fills in its handles as they come to exist, so its destructor can
 * undo a creation that stopped halfway. Resizing replaces the framebuffer but keeps the context,
 * so other GL objects in it survive.
 */
#include "engine/window/egl/EGLHeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine::egl {

namespace {

// Matches whole names in a space-separated list. Searching "EGL_KHR_image_base EGL_KHR_image" for
// "EGL_KHR_image" rejects the first hit, which is followed by '_', and accepts the second. The
// scan advances by the name's length, so the name must not be empty.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

// Every context of the process shares the one surfaceless display, and it is never
// terminated: terminating would destroy the other contexts, and each initialize/terminate
// cycle of Mesa leaks a little. Initializing it again is harmless.
EGLDisplay openSurfacelessDisplay(std::string* error) {
    // Client extensions are asked for without a display, because the platform must be known before
    // one is opened. An EGL that cannot answer returns null, which counts as having no extensions.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        *error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return EGL_NO_DISPLAY;
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        *error = "eglGetPlatformDisplayEXT is missing";
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        *error = "no surfaceless EGL display";
        return EGL_NO_DISPLAY;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        *error = "eglInitialize failed on the surfaceless display";
        return EGL_NO_DISPLAY;
    }
    return display;
}

}  // namespace

std::unique_ptr<EGLHeadlessContext> EGLHeadlessContext::create(int pixelWidth, int pixelHeight,
                                                               std::string* error) {
    std::string ignored;
    // Lets every failure below write its reason without testing for a null pointer.
    if (!error) error = &ignored;
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        *error = "headless context size must be positive";
        return nullptr;
    }
    EGLDisplay display = openSurfacelessDisplay(error);
    if (display == EGL_NO_DISPLAY) {
        // Some Mesa builds pick a hardware driver that cannot run here; retry in software.
        if (!std::getenv("LIBGL_ALWAYS_SOFTWARE")) {
            // The variable stays set for the whole process, so later contexts and child processes
            // see it too. When it was set beforehand there is no second attempt. A retry that
            // succeeds leaves the first attempt's message in error, so only the returned pointer
            // tells success.
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
            display = openSurfacelessDisplay(error);
        }
        if (display == EGL_NO_DISPLAY) return nullptr;
    }
    // From here on an early return runs the destructor, which skips the context while m_context is
    // still null.
    std::unique_ptr<EGLHeadlessContext> context(new EGLHeadlessContext());
    context->m_display = display;
    context->m_width = pixelWidth;
    context->m_height = pixelHeight;

    if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        *error = "EGL_KHR_surfaceless_context is missing";
        return nullptr;
    }
    // The bound API decides what kind of context eglCreateContext makes, and the binding belongs
    // to the calling thread.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        *error = "eglBindAPI(EGL_OPENGL_ES_API) failed";
        return nullptr;
    }
    // No surface type is asked for: the context never gets a surface.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed and still match nothing, hence the test of count. Leaving
    // EGL_SURFACE_TYPE out would make EGL default to configs that support windows.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
        *error = "no EGL config for GLES2";
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext eglContext = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (eglContext == EGL_NO_CONTEXT) {
        *error = "eglCreateContext failed for GLES2";
        return nullptr;
    }
    // Stored before it is made current, so that a failure there still destroys it.
    context->m_context = eglContext;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext)) {
        *error = "eglMakeCurrent without a surface failed";
        return nullptr;
    }
    if (!context->createFramebuffer(error)) return nullptr;
    log("EGL headless: %s, %d x %d", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
        pixelWidth, pixelHeight);
    return context;
}

// Needs the context current and m_width and m_height already set. On success the new framebuffer
// stays bound, ready to draw into.
bool EGLHeadlessContext::createFramebuffer(std::string* error) {
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps, and this texture has a single level. GLES2
    // also requires edge clamping to sample a texture whose sides are not powers of two, such as
    // 640 x 360.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // Recorded before the completeness check, so the members name these objects even when the
    // check fails.
    m_colorTexture = texture;
    m_framebuffer = framebuffer;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        *error = "the offscreen framebuffer is incomplete";
        return false;
    }
    // The viewport does not follow the framebuffer's size, so each new size sets it. The clear is
    // needed because texture storage made from a null pointer has undefined contents.
    glViewport(0, 0, m_width, m_height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

EGLHeadlessContext::~EGLHeadlessContext() {
    if (!m_display) return;
    EGLDisplay display = m_display;
    if (m_context) {
        // EGL puts off destroying a context that is still current, so it is released first.
        // Another context that is current on this thread is left alone.
        if (eglGetCurrentContext() == m_context) {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        // The framebuffer and its texture go with the context.
        eglDestroyContext(display, m_context);
    }
}

// Framebuffer binding and viewport are context state that drawing code may have changed, so both
// are put back to the offscreen target here.
bool EGLHeadlessContext::makeCurrent() {
    ENGINE_FAIL_COND_V(!eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context), false,
                       "EGL headless: eglMakeCurrent failed (0x%x)", eglGetError());
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_width, m_height);
    return true;
}

bool EGLHeadlessContext::resize(int width, int height) {
    ENGINE_FAIL_COND_V(width <= 0 || height <= 0, false, "EGL headless: size %d x %d refused",
                       width, height);
    // An unchanged size keeps the framebuffer and its picture; a real change loses the picture.
    if (width == m_width && height == m_height) return true;
    // The deletions below act on whichever context is current, so this one must be current first.
    if (!makeCurrent()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLuint framebuffer = m_framebuffer, texture = m_colorTexture;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    // createFramebuffer reads the size from these members, so they change before the call.
    m_width = width, m_height = height;
    std::string error;
    ENGINE_FAIL_COND_V(!createFramebuffer(&error), false, "EGL headless: resize to %d x %d: %s",
                       width, height, error.c_str());
    return true;
}

// There is no back buffer to exchange: the next frame draws over the same texture and finds the
// last one's pixels until it clears them.
void EGLHeadlessContext::swapBuffers() {
    glFlush();
}

bool hasCurrentContext() {
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

}  // namespace engine::egl
