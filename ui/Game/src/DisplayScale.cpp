/*
 * Measures the screen once, sorts it into a device class and derives from that class the factor
 * that enlarges toolkit art and fonts. A font size goes through uiScale(), which asks
 * currentDeviceType(), which reads the frame size on first use; both results then stay in statics
 * here. The two C functions at the end use none of that cache and work from their arguments.
 */
#include "ui/Game/src/DisplayScale.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/View.h"

namespace {

constexpr int kUnknownDeviceType = -1;

int s_deviceType = kUnknownDeviceType;
bool s_uiScaleKnown = false;
engine::Point s_uiScale(1, 1);

engine::Size framePixels() {
    engine::View* view = engine::Director::shared().getOpenGLView();
    if (!view) view = &engine::View::shared();
    return view->getFrameSize();
}

// Both sides must reach a row's limits, so a wide but low screen falls through: 1280 x 600 fails
// the first three tests on height and lands in class 2. The larger rows must come first, because a
// 1280 x 800 frame would pass every test.
int classify(float w, float h) {
    if (w >= 1280 && h >= 800) return 4;
    if (w >= 1280 && h >= 720) return 3;
    if (w >= 960 && h >= 640) return 0;
    if (w >= 960 && h >= 540) return 2;
    if (w >= 800 && h >= 480) return 1;
    return 6;
}

}  // namespace

int currentDeviceType() {
    if (s_deviceType == kUnknownDeviceType) {
        // The design is landscape: a phone held upright is the same screen turned, so its
        // long side is the width (else every portrait phone would be the smallest class).
        const engine::Size size = framePixels();
        s_deviceType =
            classify(std::max(size.width, size.height), std::min(size.width, size.height));
    }
    return s_deviceType;
}

engine::Point uiScale() {
    if (s_uiScaleKnown) return s_uiScale;
    s_uiScaleKnown = true;
    switch (currentDeviceType()) {
        case 0:
            // A class-0 screen with content scale 2 already draws art at double size.
            s_uiScale = engine::Director::shared().getContentScaleFactor() == 2.0f
                            ? engine::Point(1, 1)
                            : engine::Point(2, 2);
            break;
        case 1:
        case 2:
            s_uiScale = engine::Point(1.5f, 1.5f);
            break;
        case 3:
        case 4:
        case 5:
            s_uiScale = engine::Point(2, 2);
            break;
        default:
            s_uiScale = engine::Point(1, 1);
            break;
    }
    return s_uiScale;
}

float gFontSizeMake(float size) {
    if (currentDeviceType() == 6) return size;
    // On class 1 with content scale 1, size 15 gives 1 * 15 * 1.5 = 22.5, returned as 22.
    const float scaled = engine::Director::shared().getContentScaleFactor() * size * uiScale().x;
    return static_cast<float>(static_cast<int>(scaled));
}

int gFontSizeMake(int size) {
    // The cast picks the float overload; without it this function would call itself forever.
    return static_cast<int>(gFontSizeMake(static_cast<float>(size)));
}

float getFontSize(float size) {
    return gFontSizeMake(size);
}

const char* getDefaultFontName() {
    static const char kSimSunGBK[] = "\xCB\xCE\xCC\xE5";
    return kSimSunGBK;
}

void resetDisplayCacheForTesting() {
    // uiScale() returns its cached value without asking for the class again, so both caches must
    // be cleared together.
    s_deviceType = kUnknownDeviceType;
    s_uiScaleKnown = false;
    s_uiScale = engine::Point(1, 1);
}

extern "C" {

bool IsMatchDisplay(int width, int height, TzDisplaySize size) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    return (w == size.width && h == size.height) || (w == size.height && h == size.width);
}

int ViewAutoScale(engine::View* view, void* second, int width, int height,
                  const TzDisplaySize* table, int count, float designWidth, float designHeight) {
    if (!view) return -1;
    // A null table counts as no match and still sets the design size.
    for (int i = 0; table && i < count; ++i) {
        if (IsMatchDisplay(width, height, table[i])) return i + 1;
    }
    view->setDesignResolutionSize(designWidth, designHeight);
    return 0;
}

}  // extern "C"
