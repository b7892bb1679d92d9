// The application delegate: configures the director at launch and runs the root scene,
// and reacts to the application leaving and regaining the foreground.
//
// The engine has no application object of its own: the host (the Java shell's renderer,
// the simulator) owns the frame loop and calls these in place of the platform's
// application callbacks. One delegate per process, made by the first surface-created
// call (AppEntry.h).
#pragma once

#include "app/AppKeys.h"

class AppDelegate {
public:
    AppDelegate() = default;
    // Stops listening to the keys.
    virtual ~AppDelegate();

    // Always succeeds.
    virtual bool initInstance();
    // Attaches the shared view to the director, selects the 2D projection, sets the frame
    // interval to 1/30 s, makes resource paths come back joined to the roots as they were
    // set (TzPath::setFullName(false)), has openUrl open urls through the Java shell
    // (AndroidOpenUrl), answers the Back and menu keys (AppKeys) and runs GameScene::node()
    // as the first scene.
    // True; false only when the root scene cannot be built (logged).
    virtual bool applicationDidFinishLaunching();
    // Drops the cached animation frames no animation uses, stops the background music and
    // pauses every effect (the audio output then stops), then calls the script's
    // background hook (script/AppHooks.h).
    virtual void applicationDidEnterBackground();
    // Resumes the effects, replays the last background music when it was playing on going
    // to the background, then calls the script's foreground hook.
    virtual void applicationWillEnterForeground();

private:
    AppKeys m_keys;
    bool m_musicWasPlaying = false;
};
