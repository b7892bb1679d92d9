// Fixture of the core drawing tests: the shared drawing fixture and a pixel writer.
#pragma once

#include "tests/support/DrawingFixture.h"

namespace tz_draw_test {

using DrawingTest = testing_support::DrawingFixture;
using testing_support::pixelUp;
using testing_support::rgba;

inline void setPixel(engine::Image& image, int x, int yDown, const engine::Color4B& c) {
    uint8_t* p = image.pixelAt(x, yDown);
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

}  // namespace tz_draw_test
