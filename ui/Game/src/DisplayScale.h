// Device classes, UI scale and font sizes: how the 800 x 480 point design adapts to the
// real screen.
//
// The device class and the UI scale are computed from the view's frame size in pixels and
// the director's content scale factor on first use, then cached for the life of the
// process, so nothing may ask for them before the view has its size.
//
// IsMatchDisplay and ViewAutoScale are exported with C linkage for the platform shell;
// nothing in the library calls them.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class View;
}

// Device class of the screen, first matching row wins (W, H: the frame's long and short
// side in pixels, so a phone held upright is the class it is turned):
//   W >= 1280 && H >= 800 -> 4      W >= 1280 && H >= 720 -> 3
//   W >= 960  && H >= 640 -> 0      W >= 960  && H >= 540 -> 2
//   W >= 800  && H >= 480 -> 1      otherwise             -> 6
// Class 5 is never produced (uiScale still knows it).
int currentDeviceType();

// Scale of toolkit art on this device class:
//   0 -> (1, 1) when the content scale factor is exactly 2, else (2, 2)
//   1, 2 -> (1.5, 1.5)    3, 4, 5 -> (2, 2)    6 -> (1, 1)
engine::Point uiScale();

// A design font size made for this screen: `size` unchanged on class 6, otherwise
// content scale factor * size * uiScale().x truncated toward zero (the float form returns
// the truncated value). Pass a float or an int; a double argument is ambiguous.
float gFontSizeMake(float size);
int gFontSizeMake(int size);

// The float form of gFontSizeMake (script-visible).
float getFontSize(float size);

// The default font name: the GBK bytes CB CE CC E5 (SimSun), NUL-terminated, static.
const char* getDefaultFontName();

// Test hook: forgets the cached device class and UI scale so the next call measures the
// screen again. Tests only; the library never calls it.
void resetDisplayCacheForTesting();

// A display size record of the shell's tables: width then height, in pixels.
struct TzDisplaySize {
    float width;
    float height;
};

extern "C" {

// True when (width, height) is `size` in either orientation (integers compared as floats).
bool IsMatchDisplay(int width, int height, TzDisplaySize size);

// -1 when `view` is null; otherwise the 1-based index of the first of the `count` records
// of `table` that IsMatchDisplay accepts, leaving the view untouched; when none matches,
// sets the view's design size to designWidth x designHeight (points) and returns 0.
// `second` is ignored.
int ViewAutoScale(engine::View* view, void* second, int width, int height,
                  const TzDisplaySize* table, int count, float designWidth, float designHeight);

}  // extern "C"
