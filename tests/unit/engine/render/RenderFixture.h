// Fixture of the drawing tests: the process's headless renderer, a frame of a chosen size
// (points = pixels unless a test asks otherwise), and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "tests/support/HeadlessGL.h"

namespace render_test {

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = testing_support::ensureHeadlessGL();
        if (!renderer) GTEST_SKIP() << "no headless GL on this machine";
    }
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }

    void begin(int w, int h, engine::Color4B clear = {0, 0, 0, 255}) {
        begin(w, h, engine::Size(float(w), float(h)), clear);
    }
    void begin(int w, int h, engine::Size points, engine::Color4B clear = {0, 0, 0, 255}) {
        renderer->beginFrame(w, h, points, clear);
    }
    engine::Image endAndRead() {
        renderer->endFrame();
        engine::Image image;
        EXPECT_TRUE(renderer->readPixels(image));
        return image;
    }

    engine::Renderer* renderer = nullptr;
};

// "r g b a" of the pixel at (x, y), y from the top, for readable failure messages.
inline std::string pixel(const engine::Image& image, int x, int y) {
    const uint8_t* p = image.pixelAt(x, y);
    return std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + " " +
           std::to_string(p[3]);
}

inline std::string rgba(const engine::Color4B& c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " +
           std::to_string(c.a);
}

// An image of w x h whose every pixel has a distinct opaque colour.
inline engine::Image patternImage(int w, int h) {
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixelAt(x, y);
            p[0] = uint8_t(20 + x * 50), p[1] = uint8_t(20 + y * 50),
            p[2] = uint8_t(200 - x * 10 - y * 20);
            p[3] = 255;
        }
    return image;
}

}  // namespace render_test
