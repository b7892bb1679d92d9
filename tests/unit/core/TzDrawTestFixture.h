// Fixture of the core drawing tests: the process's headless renderer, a fresh director
// (content scale 1 unless a test sets it), frames of a chosen size and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "tests/support/HeadlessGL.h"

namespace tz_draw_test {

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::shared().reset();
        renderer = testing_support::ensureHeadlessGL();
        if (!renderer) GTEST_SKIP() << "no headless GL on this machine";
    }
    void TearDown() override {
        engine::Director::shared().reset();
        engine::AutoreleasePool::shared().drain();
    }

    // A frame of w x h pixels showing w / scale x h / scale points; the director's content
    // scale factor is set to match, as a device with that scale would have it.
    void begin(int w, int h, float scale = 1, engine::Color4B clear = {0, 0, 0, 255}) {
        engine::Director::shared().setContentScaleFactor(scale);
        renderer->beginFrame(w, h, engine::Size(w / scale, h / scale), clear);
    }
    engine::Image endAndRead() {
        renderer->endFrame();
        engine::Image image;
        EXPECT_TRUE(renderer->readPixels(image));
        return image;
    }

    engine::Renderer* renderer = nullptr;
};

// The pixel at (x, y) in pixels, y up from the bottom row as the drawing code counts it.
inline engine::Color4B pixelUp(const engine::Image& image, int x, int y) {
    const uint8_t* p = image.pixelAt(x, image.height() - 1 - y);
    return {p[0], p[1], p[2], p[3]};
}

inline std::string rgba(const engine::Color4B& c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " +
           std::to_string(c.a);
}

inline void setPixel(engine::Image& image, int x, int yDown, const engine::Color4B& c) {
    uint8_t* p = image.pixelAt(x, yDown);
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

}  // namespace tz_draw_test
