#include "engine/window/sdl/MessageBoxSDL.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine::sdl {

bool showSimpleMessageBox(const std::string& title, const std::string& text) {
    // The simulator's window owns the current GL context; parenting the dialog to it keeps
    // the dialog above the game.
    SDL_Window* parent = SDL_GL_GetCurrentWindow();
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), parent) !=
        0) {
        logWarning("MessageBox: SDL cannot show a dialog: %s", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine::sdl
