// Message box dialogs through SDL2.
//
// Implements: an information dialog with one OK button (SDL_ShowSimpleMessageBox), over the
// window whose GL context is current when there is one, blocking until dismissed.
// Does not: other buttons or icons, non-blocking dialogs.
#pragma once

#include <string>

namespace engine::sdl {

// Shows the dialog and returns once it is dismissed; false (SDL's reason logged) when SDL
// cannot show one, e.g. without a display. Text is UTF-8.
bool showSimpleMessageBox(const std::string& title, const std::string& text);

}  // namespace engine::sdl
