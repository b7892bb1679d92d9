// The renderers of a test process: one headless GL context with a GLES2 renderer, for tests
// that read pixels, and one null context with a null renderer (no GL at all), for the rest.
// Each is made on its first use and kept for the whole process; a call makes its renderer
// Renderer::current(), moving the live textures over when the other one was current.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/window/GLContext.h"

namespace testing_support {

// Creates, on the first call, a headless context of w x h pixels and a GLES2 renderer;
// every call makes that context current again and sets it as Renderer::current(). The size
// of the first call stays for the whole process. Null (logged) when no headless GL exists.
engine::Renderer* ensureHeadlessGL(int w = 800, int h = 480);

// The null renderer on a null context of w x h pixels (the size of the first call stays),
// set as Renderer::current(). Never fails; needs no EGL.
engine::NullRenderer* ensureNullRenderer(int w = 800, int h = 480);

// What a fixture draws with: real GL when it reads pixels, else the null renderer.
enum class Graphics { Null, GL };
// ensureNullRenderer or ensureHeadlessGL.
engine::Renderer* ensureGraphics(Graphics graphics, int w = 800, int h = 480);

// A fixture that takes its Graphics as its constructor's argument, drawing on real GL: the
// same fixture for the tests that read back drawn pixels
// (using TzEditPixelTest = testing_support::OnGL<TzEditTest>).
template <class Fixture>
class OnGL : public Fixture {
protected:
    OnGL() : Fixture(Graphics::GL) {}
};

// Whether a headless GL context can be made here, for tests of code that makes its own
// (tried once per process; the trial context is not kept).
bool headlessGLAvailable();

// The process's GLES2 renderer and its context; null before ensureHeadlessGL succeeded.
engine::Renderer* headlessRenderer();
engine::GLContext* headlessContext();

// Destroys the GL context and makes a new one of the same size, as a device does when the
// app comes back after losing its context. The renderer and every texture keep their now
// stale GL names until restoreDefaultState() and Texture2D::reloadAll() are called.
bool simulateContextLoss();

}  // namespace testing_support
