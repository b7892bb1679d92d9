// A GL ES 2 context with something to draw on.
//
// Backends:
//   window/egl/  headless: EGL on the surfaceless platform (Mesa), drawing into an
//                offscreen framebuffer of the requested size. No input.
//   window/sdl/  a desktop window with a GLES2 context; also turns SDL events into host
//                input events and shows message boxes.
//   window/null/ no GL at all: a size and a count of frames, for the null renderer.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A raw event of a desktop window; the host turns these into touches and text (and can
// record them). Mouse coordinates are drawable pixels, origin top-left; Resize carries the
// drawable's new size in x and y. The left button is
// button 0, the right one button 1 (a second finger). MouseCancel: the window lost the
// focus while the button was down.
struct WindowEvent {
    enum class Kind {
        MouseDown,
        MouseMove,
        MouseUp,
        MouseCancel,
        Text,
        Editing,
        Backspace,
        Return,
        Key,
        Resize,
        Quit
    };
    Kind kind;
    int x = 0, y = 0;
    int button = 0;
    // Text: UTF-8; Editing: the input method's composition (UTF-8, "" when it ends); Key:
    // the key's name ("F2", "F5", "F12", "Escape")
    std::string text;
};

class GLContext {
public:
    // Null (and `error` set) when no headless context can be made.
    static std::unique_ptr<GLContext> createHeadless(int pixelWidth, int pixelHeight,
                                                     std::string* error);
    // Never fails for a positive size (null, logged, otherwise); nothing is made current.
    static std::unique_ptr<GLContext> createNull(int pixelWidth, int pixelHeight);
    // Null (and `error` set) when there is no display or no GLES2 support.
    static std::unique_ptr<GLContext> createWindow(const std::string& title, int pixelWidth,
                                                   int pixelHeight, std::string* error);
    // True when a window can be opened (a display is reachable).
    static bool hasDisplay();
    // True when the calling thread already has a GL context current (on a phone, the one
    // the platform made for its drawing surface).
    static bool hasCurrentContext();

    virtual ~GLContext() = default;

    virtual bool makeCurrent() = 0;
    virtual void swapBuffers() = 0;
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    virtual bool isHeadless() const = 0;
    // The drawing target becomes width x height pixels. A window's platform resizes it
    // itself (nothing to do); an offscreen target is made again, its pixels lost. False
    // (logged, the old size kept) for a size that is not positive or cannot be made.
    virtual bool resize(int width, int height) { return width > 0 && height > 0; }
    // Appends the window events that arrived since the last call. Headless: none.
    virtual void pollEvents(std::vector<WindowEvent>& out) {}
    // Shown in the window title (keyboard requests, state); ignored headless.
    virtual void setStatusText(const std::string& text) {}
};

}  // namespace engine
