// What the drawing benchmarks share: a headless GL context of a given size with the
// engine's renderer and director set up on it (manual clock).
#pragma once

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/window/GLContext.h"

namespace bench {

class Stage {
public:
    // False (logged on stderr) when there is no headless GL.
    bool open(int width, int height);
    engine::GLContext& context() { return *m_context; }
    engine::Renderer& renderer() { return *m_renderer; }

    // Waits until the GL has drawn everything asked of it, so that a frame's time includes
    // the rasterizer's work and not just the commands' submission.
    static void finish();
    // Hands what was asked of the GL over without waiting (a headless host's present).
    static void flush();

private:
    std::unique_ptr<engine::GLContext> m_context;
    std::unique_ptr<engine::Renderer> m_renderer;
};

}  // namespace bench
