/*
 * Builds the drawing state a benchmark needs in order, GL context first, then the renderer, then
 * the shared view and director, and gives up at the first step that fails.
 */
#include "bench/support/Stage.h"

#include <GLES2/gl2.h>

#include <cstdio>

#include "engine/scene/Director.h"
#include "engine/scene/View.h"

namespace bench {

bool Stage::open(int width, int height) {
    std::string error;
    m_context = engine::GLContext::createHeadless(width, height, &error);
    if (!m_context || !m_context->makeCurrent()) {
        std::fprintf(stderr, "no headless GL: %s\n", error.c_str());
        return false;
    }
    m_renderer = engine::Renderer::createGLES2();
    if (!m_renderer) {
        std::fprintf(stderr, "no GLES2 renderer\n");
        return false;
    }
    // The current renderer is a raw pointer to what m_renderer owns, so the stage has to outlive
    // the drawing.
    engine::Renderer::setCurrent(m_renderer.get());
    engine::View::shared().setFrameSize(float(width), float(height));
    engine::View::shared().setDesignResolutionSize(float(width), float(height));
    engine::Director::shared().setOpenGLView(&engine::View::shared());
    engine::Director::shared().useManualClock(true);
    return true;
}

void Stage::finish() {
    glFinish();
}

void Stage::flush() {
    glFlush();
}

}  // namespace bench
