// The window backend on Android.
//
// Implements: nothing to open. The shell's GL surface view owns the surface and makes its
// context current on the GL thread, where GLContext::hasCurrentContext finds it through
// EGL; the shell also delivers the input. Message boxes are only logged (logcat).
// Does not: create windows, show dialogs.
#pragma once

#include <string>

namespace engine::android {

// False: there is no display to open a window on.
inline bool displayAvailable() {
    return false;
}
// False: no dialog is shown.
inline bool showSimpleMessageBox(const std::string&, const std::string&) {
    return false;
}

}  // namespace engine::android
