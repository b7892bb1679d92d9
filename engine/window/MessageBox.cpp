/*
 * Logs each notice for the player and, while a shared atomic flag is set, hands it to the
 * platform's dialog, which ENGINE_ANDROID selects at build time.
 */
#include "engine/window/MessageBox.h"

#include <atomic>

#include "engine/base/Config.h"
#include "engine/base/Log.h"
#if ENGINE_ANDROID
#include "engine/window/android/AndroidWindow.h"
namespace dialogs = engine::android;
#else
#include "engine/window/sdl/MessageBoxSDL.h"
namespace dialogs = engine::sdl;
#endif

namespace engine {
namespace {

std::atomic<bool> g_useWindow{false};

}  // namespace

void showMessageBox(const std::string& title, const std::string& text) {
    log("MessageBox: %s: %s", title.c_str(), text.c_str());
    // The message is already in the log, so returning here skips only the dialog.
    if (!g_useWindow) return;
    if (!dialogs::showSimpleMessageBox(title, text)) {
        logWarning("MessageBox: no dialog shown; the message is only logged");
    }
}

void setMessageBoxUsesWindow(bool useWindow) {
    g_useWindow = useWindow;
}

bool messageBoxUsesWindow() {
    return g_useWindow;
}

}  // namespace engine
