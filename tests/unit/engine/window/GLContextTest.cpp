/*
 * Exercises the GL contexts and the translation of SDL events into window events. The context
 * tests create a headless context, draw through a renderer and read the pixels back, and check
 * that impossible requests return null with a reason. The event test needs no window: small
 * helpers build SDL events by hand, which go one by one through translateEvent. A MouseTracking
 * object carries the press state from one event to the next, so the order of the input decides
 * what is dropped.
 */
#include "engine/window/GLContext.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/window/sdl/SDLWindowContext.h"
#include "tests/support/HeadlessGL.h"

namespace {

using Kind = engine::WindowEvent::Kind;

TEST(GLContextTest, HeadlessContextDrawsIntoAnOffscreenFramebufferOfItsSize) {
    std::string error;
    auto context = engine::GLContext::createHeadless(64, 32, &error);
    // Where headless GL is unavailable the test is skipped, with the reason from createHeadless.
    if (!context) GTEST_SKIP() << "no headless GL: " << error;
    EXPECT_TRUE(context->isHeadless());
    EXPECT_EQ(context->pixelWidth(), 64);
    EXPECT_EQ(context->pixelHeight(), 32);
    std::vector<engine::WindowEvent> events;
    context->pollEvents(events);
    EXPECT_TRUE(events.empty());

    ASSERT_TRUE(context->makeCurrent());
    {
        // The inner block destroys the renderer before context.reset(), while the context its GL
        // objects belong to still exists.
        auto renderer = engine::Renderer::createGLES2();
        ASSERT_NE(renderer, nullptr);
        renderer->beginFrame(64, 32, engine::Size(64, 32), {10, 20, 30, 255});
        renderer->fillRect(engine::Rect(0, 0, 1, 1), {255, 0, 0, 255});
        renderer->endFrame();
        context->swapBuffers();
        engine::Image image;
        ASSERT_TRUE(renderer->readPixels(image));
        ASSERT_EQ(image.width(), 64);
        ASSERT_EQ(image.height(), 32);
        // Top right corner, far from the filled square, so it shows the blue of the clear colour.
        EXPECT_EQ(image.pixelAt(63, 0)[2], 30);
        // Points count up from the bottom while image rows count down from the top, so the square
        // at point (0, 0) is in row 31 of 32.
        EXPECT_EQ(image.pixelAt(0, 31)[0], 255);  // bottom-left in points
    }
    context.reset();
    // The shared test context outlives a second context coming and going.
    ASSERT_NE(testing_support::ensureHeadlessGL(), nullptr);
    engine::Renderer* shared = testing_support::headlessRenderer();
    shared->beginFrame(8, 8, engine::Size(8, 8), {0, 0, 0, 255});
    // Fills the whole 8 by 8 frame with green over black, so the pixel read below tells whether
    // drawing still works.
    shared->fillRect(engine::Rect(0, 0, 8, 8), {0, 255, 0, 255});
    shared->endFrame();
    engine::Image image;
    ASSERT_TRUE(shared->readPixels(image));
    EXPECT_EQ(image.pixelAt(4, 4)[1], 255);
}

TEST(GLContextTest, HeadlessContextRejectsEmptySizes) {
    std::string error;
    EXPECT_EQ(engine::GLContext::createHeadless(0, 10, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(GLContextTest, WindowWithoutDisplayFailsWithAReason) {
    // With a display the window would really open, so the failure can be tested only without one.
    if (engine::GLContext::hasDisplay()) GTEST_SKIP() << "a display is reachable";
    std::string error;
    EXPECT_EQ(engine::GLContext::createWindow("test", 320, 200, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

// Zeroing the event first leaves the fields a test does not set with a known value; the other
// helpers do the same.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x, e.button.y = y;
    return e;
}

SDL_Event focusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y;
    return e;
}

SDL_Event key(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The text field is a fixed array inside the event: the copy is cut to its size and always
    // terminated.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}

TEST(SDLEventsTest, MouseTextKeysAndQuitBecomeWindowEvents) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const SDL_Event input[] = {
        mouseMotion(1, 1),  // not pressed: dropped
        mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20),
        mouseMotion(15, 25),
        mouseButton(SDL_MOUSEBUTTONUP, 16, 26),
        mouseMotion(30, 30),                                          // released: dropped
        mouseButton(SDL_MOUSEBUTTONUP, 31, 31),                       // no press: dropped
        mouseButton(SDL_MOUSEBUTTONDOWN, 40, 41, SDL_BUTTON_MIDDLE),  // not a finger: dropped
        mouseButton(SDL_MOUSEBUTTONDOWN, 50, 51, SDL_BUTTON_RIGHT),   // the second finger
        focusLost(),                                                  // cancels it
        mouseButton(SDL_MOUSEBUTTONUP, 52, 53, SDL_BUTTON_RIGHT),     // already cancelled: dropped
        text("\xe4\xbd\xa0\xe5\xa5\xbd"),
        key(SDLK_a),  // other keys come as text
        key(SDLK_BACKSPACE),
        key(SDLK_RETURN),
        key(SDLK_F5),
        quit,
    };
    // One tracker for the whole sequence; a fresh one per event would forget the press and drop
    // the moves and releases that follow it.
    engine::sdl::MouseTracking mouse;
    std::vector<engine::WindowEvent> out;
    for (const SDL_Event& e : input) engine::sdl::translateEvent(e, mouse, out);

    // The button is 0 for the left button and for events without one, and 1 for the right. An x of
    // -1 means the position is not compared.
    struct Expected {
        Kind kind;
        int x, y;
        std::string text;
        int button = 0;
    } expected[] = {
        {Kind::MouseDown, 10, 20, ""},
        {Kind::MouseMove, 15, 25, ""},
        {Kind::MouseUp, 16, 26, ""},
        {Kind::MouseDown, 50, 51, "", 1},
        {Kind::MouseCancel, -1, -1, "", 1},
        {Kind::Text, 0, 0, "\xe4\xbd\xa0\xe5\xa5\xbd"},
        {Kind::Backspace, 0, 0, ""},
        {Kind::Return, 0, 0, ""},
        {Kind::Key, 0, 0, "F5"},
        {Kind::Quit, 0, 0, ""},
    };
    // Six of the 16 inputs are dropped, which leaves 10. A mismatch stops here, before the loop
    // could index past the end of the shorter list.
    ASSERT_EQ(out.size(), std::size(expected));
    for (size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].kind, expected[i].kind);
        EXPECT_EQ(out[i].button, expected[i].button);
        if (expected[i].x >= 0) {  // a cancel reports wherever the pointer is
            EXPECT_EQ(out[i].x, expected[i].x);
            EXPECT_EQ(out[i].y, expected[i].y);
        }
        EXPECT_EQ(out[i].text, expected[i].text);
    }
}

}  // namespace
