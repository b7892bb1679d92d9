// Comparison of a drawn image with a reference PNG below tests/golden/.
#pragma once

#include <string>

#include "engine/render/Image.h"

namespace testing_support {

// True when `actual` matches the PNG at goldenPath: a pixel is bad when any channel differs
// by more than tolerancePerChannel (0..255), and at most maxBadPixelFraction (0..1) of the
// pixels may be bad. Sizes must match. On a mismatch `report` (when given) says why and the
// actual image is written to <build>/test-scratch/golden/<name>.actual.png.
// With TZ_UPDATE_GOLDEN=1 in the environment the golden is (re)written instead and the
// result is true.
bool compareImages(const engine::Image& actual, const std::string& goldenPath,
                   int tolerancePerChannel, double maxBadPixelFraction, std::string* report);

}  // namespace testing_support
