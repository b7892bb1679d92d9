// A modal notice for the player: a title and a line of text.
//
// Every message box is logged as "MessageBox: <title>: <text>". When a window host has
// asked for it, the box is also shown as a real dialog over the window, and the call
// returns once the player dismisses it. Headless runs (the default) only log.
#pragma once

#include <string>

namespace engine {

// Logs the message box and, when dialogs are on, shows it (blocking until dismissed). A
// dialog that cannot be shown is logged; the call still returns normally.
void showMessageBox(const std::string& title, const std::string& text);

// Switches real dialogs on or off (off at start). A window host turns them on after its
// window opens; automated runs leave them off so nothing waits for a click.
void setMessageBoxUsesWindow(bool useWindow);
bool messageBoxUsesWindow();

}  // namespace engine
