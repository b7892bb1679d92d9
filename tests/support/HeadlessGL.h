// One headless GL context and GLES2 renderer per test process.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/window/GLContext.h"

namespace testing_support {

// Creates, on the first call, a headless context of w x h pixels and a GLES2 renderer;
// every call makes that context current again and sets it as Renderer::current(). The size
// of the first call stays for the whole process. Null (logged) when no headless GL exists.
engine::Renderer* ensureHeadlessGL(int w = 800, int h = 480);

// The process's renderer and context; null before ensureHeadlessGL succeeded.
engine::Renderer* headlessRenderer();
engine::GLContext* headlessContext();

// Destroys the GL context and makes a new one of the same size, as a device does when the
// app comes back after losing its context. The renderer and every texture keep their now
// stale GL names until restoreDefaultState() and Texture2D::reloadAll() are called.
bool simulateContextLoss();

}  // namespace testing_support
