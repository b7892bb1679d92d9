/*
 * Chooses which backend answers each request for a GL context. The headless and null kinds are
 * built the same way on both platforms, while windows and the display query depend on the build.
 * Each factory hands ownership to the caller, and a null result means no context was made.
 */
#include "engine/window/GLContext.h"

#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/window/egl/EGLHeadlessContext.h"
#include "engine/window/null/NullContext.h"
#if ENGINE_ANDROID
#include "engine/window/android/AndroidWindow.h"
#else
#include "engine/window/sdl/SDLWindowContext.h"
#endif

namespace engine {

#if ENGINE_ANDROID
namespace windows = android;
#else
namespace windows = sdl;
#endif

std::unique_ptr<GLContext> GLContext::createHeadless(int pixelWidth, int pixelHeight,
                                                     std::string* error) {
    return egl::EGLHeadlessContext::create(pixelWidth, pixelHeight, error);
}

// There is no error string to fill here, so a bad size is reported through the log.
std::unique_ptr<GLContext> GLContext::createNull(int pixelWidth, int pixelHeight) {
    ENGINE_FAIL_COND_V(pixelWidth <= 0 || pixelHeight <= 0, nullptr,
                       "null context: size %d x %d must be positive", pixelWidth, pixelHeight);
    return std::make_unique<NullContext>(pixelWidth, pixelHeight);
}

std::unique_ptr<GLContext> GLContext::createWindow(const std::string& title, int pixelWidth,
                                                   int pixelHeight, std::string* error) {
#if ENGINE_ANDROID
    if (error) *error = "no windows on Android: the shell's surface view owns the surface";
    return nullptr;
#else
    // Checked before SDL is asked for a window, so a missing display gets its own message.
    if (!sdl::displayAvailable()) {
        if (error) *error = "no display (DISPLAY / WAYLAND_DISPLAY unset or unreachable)";
        return nullptr;
    }
    return sdl::SDLWindowContext::create(title, pixelWidth, pixelHeight, error);
#endif
}

bool GLContext::hasDisplay() {
    return windows::displayAvailable();
}

bool GLContext::hasCurrentContext() {
    return egl::hasCurrentContext();
}

}  // namespace engine
