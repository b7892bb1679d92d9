// Fixture of the renderer tests: the shared drawing fixture and a test pattern.
#pragma once

#include <string>

#include "tests/support/DrawingFixture.h"

namespace render_test {

using RenderFixture = testing_support::DrawingFixture;
using testing_support::rgba;

// "r g b a" of the pixel at (x, y), y from the top.
inline std::string pixel(const engine::Image& image, int x, int y) {
    return rgba(testing_support::pixelDown(image, x, y));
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
