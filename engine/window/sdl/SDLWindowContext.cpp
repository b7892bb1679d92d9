/*
 * Opens a desktop window with a GLES2 context through SDL and turns SDL's event queue into the
 * engine's own window events. Polling passes each SDL event through one translation function,
 * which appends zero, one or two events and carries the pressed buttons over from call to call.
 * That state pairs each reported release or cancel with an earlier press. Creation starts video,
 * then makes the window, then the context; destruction goes the other way and copes with a
 * creation that stopped at any step.
 */
#include "engine/window/sdl/SDLWindowContext.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine::sdl {

namespace {
SDL_Window* asWindow(void* window) {
    return static_cast<SDL_Window*>(window);
}

// Window coordinates to drawable pixels (they differ on a high-density screen).
void toDrawablePixels(Uint32 windowId, int& x, int& y) {
    // When the id no longer names a window, the coordinates stay as they are.
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return;
    int windowW = 0, windowH = 0, pixelW = 0, pixelH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(window, &pixelW, &pixelH);
    if (windowW <= 0 || windowH <= 0 || (windowW == pixelW && windowH == pixelH)) return;
    // Multiplies before dividing, in 64 bits so the product cannot overflow. In a window 800 wide
    // with 1600 pixels, x = 101 becomes 101 * 1600 / 800 = 202. Fractions are cut off towards
    // zero.
    x = int(int64_t(x) * pixelW / windowW);
    y = int(int64_t(y) * pixelH / windowH);
}

// The dummy and offscreen drivers start without error but show nothing, so a successful start
// alone proves no display. SDL gives a null name when no video driver is running.
bool isRealDisplayDriver(const char* driver) {
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}
}  // namespace

// A case that fills in e and breaks reaches the single push at the end; a case that returns has
// either pushed its own events or stands for nothing.
void translateEvent(const SDL_Event& event, MouseTracking& mouse, std::vector<WindowEvent>& out) {
    WindowEvent e;
    auto buttonOf = [](Uint8 sdlButton) {
        // The result doubles as the index into mouse.pressed, so other buttons give -1 and must be
        // dropped before indexing.
        return sdlButton == SDL_BUTTON_LEFT ? 0 : sdlButton == SDL_BUTTON_RIGHT ? 1 : -1;
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            e.button = buttonOf(event.button.button);
            if (e.button < 0) return;
            mouse.pressed[e.button] = true;
            e.kind = WindowEvent::Kind::MouseDown;
            e.x = event.button.x, e.y = event.button.y;
            toDrawablePixels(event.button.windowID, e.x, e.y);
            break;
        case SDL_MOUSEMOTION:
            // One motion moves every pressed button's touch.
            for (int button = 0; button < 2; ++button) {
                if (!mouse.pressed[button]) continue;
                WindowEvent moved;
                moved.kind = WindowEvent::Kind::MouseMove;
                moved.button = button;
                moved.x = event.motion.x, moved.y = event.motion.y;
                toDrawablePixels(event.motion.windowID, moved.x, moved.y);
                out.push_back(moved);
            }
            return;
        case SDL_MOUSEBUTTONUP:
            e.button = buttonOf(event.button.button);
            // A release is reported only for a press still on record. After a focus loss has
            // cancelled the press, the late release is dropped, so no touch ends twice.
            if (e.button < 0 || !mouse.pressed[e.button]) return;
            mouse.pressed[e.button] = false;
            e.kind = WindowEvent::Kind::MouseUp;
            e.x = event.button.x, e.y = event.button.y;
            toDrawablePixels(event.button.windowID, e.x, e.y);
            break;
        case SDL_WINDOWEVENT:
            // SDL sends this for size changes made by the program as well as by the user. The
            // event's x and y then carry the drawable's width and height, not a position.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SDL_Window* window = SDL_GetWindowFromID(event.window.windowID);
                if (!window) return;
                e.kind = WindowEvent::Kind::Resize;
                SDL_GL_GetDrawableSize(window, &e.x, &e.y);
                break;
            }
            // Once the focus is gone the release may never arrive, so each held button is
            // cancelled now and its touch does not stay down.
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
            for (int button = 0; button < 2; ++button) {
                if (!mouse.pressed[button]) continue;
                mouse.pressed[button] = false;
                WindowEvent cancelled;
                cancelled.kind = WindowEvent::Kind::MouseCancel;
                cancelled.button = button;
                // A focus event carries no position, so the pointer's last known one is used.
                SDL_GetMouseState(&cancelled.x, &cancelled.y);
                toDrawablePixels(event.window.windowID, cancelled.x, cancelled.y);
                out.push_back(cancelled);
            }
            return;
        case SDL_TEXTINPUT:
            e.kind = WindowEvent::Kind::Text;
            e.text = event.text.text;
            break;
        // Text still being composed in an input method, not yet committed; the final text comes as
        // SDL_TEXTINPUT.
        case SDL_TEXTEDITING:
            e.kind = WindowEvent::Kind::Editing;
            e.text = event.edit.text;
            break;
        case SDL_KEYDOWN:
            // Only keys that yield no text input are handled here. Letters and digits fall to the
            // default, since SDL_TEXTINPUT already delivers them. SDL's key repeats are not
            // filtered out, so holding Backspace gives a series of events.
            switch (event.key.keysym.sym) {
                case SDLK_BACKSPACE:
                    e.kind = WindowEvent::Kind::Backspace;
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    e.kind = WindowEvent::Kind::Return;
                    break;
                case SDLK_F2:
                    e.kind = WindowEvent::Kind::Key, e.text = "F2";
                    break;
                case SDLK_F5:
                    e.kind = WindowEvent::Kind::Key, e.text = "F5";
                    break;
                case SDLK_F12:
                    e.kind = WindowEvent::Kind::Key, e.text = "F12";
                    break;
                case SDLK_ESCAPE:
                    e.kind = WindowEvent::Kind::Key, e.text = "Escape";
                    break;
                default:
                    return;
            }
            break;
        case SDL_QUIT:
            e.kind = WindowEvent::Kind::Quit;
            break;
        default:
            return;
    }
    out.push_back(std::move(e));
}

bool displayAvailable() {
    // Checked first so that SDL is not started at all when neither display variable is set.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // The name is read before the subsystem stops, since SDL has no current driver afterwards. SDL
    // counts starts and stops, so this pair does not shut down video that a window is already
    // using.
    const bool real = isRealDisplayDriver(SDL_GetCurrentVideoDriver());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

std::unique_ptr<SDLWindowContext> SDLWindowContext::create(const std::string& title, int pixelWidth,
                                                           int pixelHeight, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        *error = "window size must be positive";
        return nullptr;
    }
    // Each handle is stored as soon as it exists, so every early return below lets the destructor
    // release exactly what was made.
    std::unique_ptr<SDLWindowContext> context(new SDLWindowContext());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Set only after a successful start, so the destructor's stop always matches one.
    context->m_videoStarted = true;
    if (!isRealDisplayDriver(SDL_GetCurrentVideoDriver())) {
        *error = std::string("SDL video driver has no display: ") +
                 (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none");
        return nullptr;
    }
    // SDL chooses the window's pixel format from these attributes, so they must be set before the
    // window is created. The colour sizes are minimums, and the renderer gets no depth or stencil
    // buffer requested for it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // SDL takes this size in window coordinates, which may differ from pixels; pixelWidth() and
    // pixelHeight() ask for the real drawable size.
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pixelWidth,
                         pixelHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        *error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    context->m_window = window;
    context->m_title = title;
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        *error = std::string("SDL GLES2 context: ") + SDL_GetError();
        return nullptr;
    }
    context->m_glContext = gl;
    // The swap interval below applies to the current context, so this comes first.
    if (SDL_GL_MakeCurrent(window, gl) != 0) {
        *error = std::string("SDL_GL_MakeCurrent: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1);  // failure only means no vsync
    // SDL sends text and composition events only while text input is on.
    SDL_StartTextInput();
    return context;
}

// The context goes before the window it draws to, and the video subsystem last, because both
// depend on it.
SDLWindowContext::~SDLWindowContext() {
    if (m_glContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_glContext));
    if (m_window) {
        SDL_StopTextInput();
        SDL_DestroyWindow(asWindow(m_window));
    }
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SDLWindowContext::makeCurrent() {
    ENGINE_FAIL_COND_V(
        SDL_GL_MakeCurrent(asWindow(m_window), static_cast<SDL_GLContext>(m_glContext)) != 0, false,
        "SDL: make current failed: %s", SDL_GetError());
    return true;
}

// With the swap interval of 1 in effect this can wait for the screen's refresh, which paces the
// caller's loop.
void SDLWindowContext::swapBuffers() {
    SDL_GL_SwapWindow(asWindow(m_window));
}

// Asked of SDL each time rather than stored, because the user can resize the window.
int SDLWindowContext::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(asWindow(m_window), &w, &h);
    return w;
}

int SDLWindowContext::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(asWindow(m_window), &w, &h);
    return h;
}

// Empties SDL's queue, appending to out without clearing it. The queue is shared by the whole
// process, so events taken here reach no other poller. m_mouse lets a drag span several calls.
void SDLWindowContext::pollEvents(std::vector<WindowEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) translateEvent(event, m_mouse, out);
}

// Builds on the original title each time, so statuses do not pile up: "Demo" with "paused" shows
// "Demo - paused", and an empty text brings back "Demo".
void SDLWindowContext::setStatusText(const std::string& text) {
    const std::string title = text.empty() ? m_title : m_title + " - " + text;
    SDL_SetWindowTitle(asWindow(m_window), title.c_str());
}

}  // namespace engine::sdl
