// Desktop window: SDL2 with a GLES2 context.
//
// Implements: one resizable window of the requested pixel size with a GLES2 (2.0)
// context on SDL's default framebuffer; vsync when the driver allows it; SDL events turned
// into WindowEvents (left, middle or right mouse button down / motion while a button is held
// / up in drawable pixels, a size change with the drawable's new size, text input,
// Backspace, quit); text input started when the window opens; a status text shown after the
// title.
// Does not: multiple windows, keyboard keys other than Backspace, touch or game-controller
// events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/window/GLContext.h"

union SDL_Event;

namespace engine::sdl {

// Mouse state carried between events, so that motion is reported only while pressed.
struct MouseTracking {
    bool pressed[2] = {false, false};  // left, right
};

// Appends the WindowEvents one SDL event stands for (none for most events).
void translateEvent(const SDL_Event& event, MouseTracking& mouse, std::vector<WindowEvent>& out);

// True when SDL's video subsystem starts on a real display (not the dummy or offscreen
// drivers) and DISPLAY or WAYLAND_DISPLAY is set.
bool displayAvailable();

class SDLWindowContext final : public GLContext {
public:
    // Null (and `error` set) when SDL video, the window or the GLES2 context cannot be made.
    static std::unique_ptr<SDLWindowContext> create(const std::string& title, int pixelWidth,
                                                    int pixelHeight, std::string* error);
    ~SDLWindowContext() override;

    bool makeCurrent() override;
    void swapBuffers() override;
    int pixelWidth() const override;
    int pixelHeight() const override;
    bool isHeadless() const override { return false; }
    void pollEvents(std::vector<WindowEvent>& out) override;
    void setStatusText(const std::string& text) override;

private:
    SDLWindowContext() = default;

    void* m_window = nullptr;     // SDL_Window*
    void* m_glContext = nullptr;  // SDL_GLContext
    bool m_videoStarted = false;
    std::string m_title;
    MouseTracking m_mouse;
};

}  // namespace engine::sdl
