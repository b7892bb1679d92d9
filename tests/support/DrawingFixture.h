// Fixture of tests that draw: the process's headless renderer (or the null one), a fresh director,
// frames of a chosen size and pixel helpers. Skips the test when there is no headless GL.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "tests/support/HeadlessGL.h"

namespace testing_support {

class DrawingFixture : public ::testing::Test {
protected:
    // Real GL unless a fixture whose tests read no pixels asks for Graphics::Null.
    explicit DrawingFixture(Graphics graphics = Graphics::GL) : graphics(graphics) {}

    void SetUp() override {
        engine::Director::shared().reset();
        renderer = ensureGraphics(graphics);
        if (!renderer) GTEST_SKIP() << "no headless GL on this machine";
    }
    // Leaves no scene, no pending objects and no cached texture behind.
    void TearDown() override {
        engine::Director::shared().reset();
        engine::TextureCache::shared().removeAllTextures();
        engine::AutoreleasePool::shared().drain();
    }

    // A frame of w x h pixels showing w / scale x h / scale points; the director's content
    // scale factor is set to match, as a device with that scale would have it.
    void begin(int w, int h, float scale = 1, engine::Color4B clear = {0, 0, 0, 255}) {
        engine::Director::shared().setContentScaleFactor(scale);
        renderer->beginFrame(w, h, engine::Size(w / scale, h / scale), clear);
    }
    void begin(int w, int h, engine::Color4B clear) { begin(w, h, 1.0f, clear); }
    // A frame of w x h pixels showing any number of points.
    void begin(int w, int h, engine::Size points, engine::Color4B clear = {0, 0, 0, 255}) {
        renderer->beginFrame(w, h, points, clear);
    }
    engine::Image endAndRead() {
        renderer->endFrame();
        engine::Image image;
        EXPECT_TRUE(renderer->readPixels(image));
        return image;
    }

    const Graphics graphics;
    engine::Renderer* renderer = nullptr;
};

// "r g b a", for readable failure messages.
inline std::string rgba(const engine::Color4B& c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " +
           std::to_string(c.a);
}

// The pixel at (x, y), y from the top row.
inline engine::Color4B pixelDown(const engine::Image& image, int x, int y) {
    const uint8_t* p = image.pixelAt(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// The pixel at (x, y), y up from the bottom row as the drawing code counts it.
inline engine::Color4B pixelUp(const engine::Image& image, int x, int y) {
    return pixelDown(image, x, image.height() - 1 - y);
}

}  // namespace testing_support
