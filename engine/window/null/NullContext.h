// The null window backend: a drawing target of a given size with no GL behind it, for runs
// that draw through the null renderer (render/null/).
//
// Implements: the pixel size it was made with; makeCurrent() succeeds (there is nothing
// to make current); swapBuffers() counts the frames shown.
// Does not: GL of any kind (a GLES2 renderer cannot run on it), pixels, input events, a
// title.
#pragma once

#include "engine/window/GLContext.h"

namespace engine {

class NullContext final : public GLContext {
public:
    NullContext(int pixelWidth, int pixelHeight) : m_width(pixelWidth), m_height(pixelHeight) {}

    bool makeCurrent() override { return true; }
    void swapBuffers() override { ++m_framesSwapped; }
    int pixelWidth() const override { return m_width; }
    int pixelHeight() const override { return m_height; }
    bool isHeadless() const override { return true; }
    bool resize(int width, int height) override {
        if (width <= 0 || height <= 0) return false;
        m_width = width, m_height = height;
        return true;
    }

    unsigned framesSwapped() const { return m_framesSwapped; }

private:
    int m_width, m_height;
    unsigned m_framesSwapped = 0;
};

}  // namespace engine
