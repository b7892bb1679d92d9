// Whether the next frame must be drawn. Whatever changes what the screen shows asks for a
// redraw: the setters of drawn state (nodes, sprites, tiles, widgets), children added or
// removed, running actions, texture uploads, input and posted tasks. The director draws and
// presents a frame only when one was asked for since the last drawn frame, so a screen
// where nothing changes costs no drawing, whatever timers and scripts run meanwhile. Code
// that changes drawn state another way (a member a draw() reads) asks itself. Main thread
// only.
#pragma once

namespace engine {

namespace detail {
inline bool g_redrawRequested = true;
}

inline void requestRedraw() {
    detail::g_redrawRequested = true;
}

inline bool isRedrawRequested() {
    return detail::g_redrawRequested;
}

// Stores a value that changes what is drawn and, when it differs from the one held, asks for
// a redraw. Returns whether it changed. Setters of drawn state use it (nodes, tiles, widgets).
template <class T>
bool setDrawn(T& member, const T& value) {
    if (member == value) return false;
    member = value;
    requestRedraw();
    return true;
}

// True when a redraw was asked for; the request is cleared, so what asks during the drawing
// itself is drawn in the next frame.
inline bool takeRedrawRequest() {
    const bool requested = detail::g_redrawRequested;
    detail::g_redrawRequested = false;
    return requested;
}

}  // namespace engine
