#include "engine/window/GLContext.h"

#include "engine/window/egl/EGLHeadlessContext.h"
#include "engine/window/sdl/SDLWindowContext.h"

namespace engine {

std::unique_ptr<GLContext> GLContext::createHeadless(int pixelWidth, int pixelHeight,
                                                     std::string* error) {
    return egl::EGLHeadlessContext::create(pixelWidth, pixelHeight, error);
}

std::unique_ptr<GLContext> GLContext::createWindow(const std::string& title, int pixelWidth,
                                                   int pixelHeight, std::string* error) {
    if (!sdl::displayAvailable()) {
        if (error) *error = "no display (DISPLAY / WAYLAND_DISPLAY unset or unreachable)";
        return nullptr;
    }
    return sdl::SDLWindowContext::create(title, pixelWidth, pixelHeight, error);
}

bool GLContext::hasDisplay() {
    return sdl::displayAvailable();
}

bool GLContext::hasCurrentContext() { return egl::hasCurrentContext(); }

}  // namespace engine
