// The device's Back and menu keys, as the application answers them: a keypad delegate the
// application delegate installs at launch (and removes when it goes).
//
// Back: the script's key hook first (engine.onKey, script/AppHooks.h); when it is not set
// or does not return true, the window on top of the running scene is closed as its close
// button would close it (a window without one keeps the key: it waits for its answer), and
// with no window open the shell is asked to finish (tzAppRequestFinish). Menu: only the
// script's key hook. Main thread only.
#pragma once

#include "engine/input/KeypadDispatcher.h"

class AppKeys : public engine::KeypadDelegate {
public:
    void keyBackClicked() override;
    void keyMenuClicked() override;
};
