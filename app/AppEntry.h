// Start-up entry points shared by every host: the Java shell's JNI glue and the desktop
// simulator call these, so both run the same path.
//
// All on the main (GL) thread, with a current GL context and renderer.
#pragma once

#include <functional>

// The drawing surface exists, `width` x `height` pixels.
// First call: sets the shared view's frame size, logs "wwwwwwwwwwwwwwwwww %d  %d", sets the
// 800 x 480 design size and the letterbox policy (a script may choose another), attaches the view
// to the director, creates the application delegate and launches it (the host then steps frames).
// Later calls (the surface was recreated after the application came back): reload every
// texture, restore the director's default drawing state and raise
// s_need_to_reflash_map_texture; nothing else changes.
void tzAppSurfaceCreated(int width, int height);

// The application went to the background / came back (forwarded to the delegate; no-ops
// before the first surface-created call). After the first surface-created call the
// director's pause and resume events (InputQueue::pause / resume) arrive here too.
void tzAppDidEnterBackground();
void tzAppWillEnterForeground();

// What the shell does when the game asks it to finish (the Back key at the root,
// app/AppKeys.h): the Java shell hands it to TzRenderer.onFinishRequested, the simulator
// ends its run. The shell decides; an empty function asks nothing.
void tzAppSetFinishHandler(std::function<void()> handler);
// Logs "app: asking the shell to finish" and calls the handler (or logs that none is set).
void tzAppRequestFinish();

// The Java VM handed over by JNI_OnLoad, kept for the Java bridge (a JavaVM*; stored
// untyped so the library builds without the JDK). Null until set.
void tzAppSetJavaVM(void* vm);
void* tzAppJavaVM();

// What the surface-created calls did so far in this process.
struct TzAppSurfaceStats {
    int launches = 0;        // first-start paths run
    int textureReloads = 0;  // later calls that reloaded textures
};
TzAppSurfaceStats tzAppSurfaceStats();

// Ends the game, the one terminate step of every host (the simulator on quit and on hot
// reload, the Java shell's TzRenderer.onDestroy): first stops and joins the connection, the
// download and the unzip workers, then drops the delegate, the director's scenes (their
// script handlers are released into the current script engine, which must still be alive)
// and view, and the display caches, so the next tzAppSurfaceCreated runs the first-start
// path again.
void tzAppShutdown();

// Test hook: tzAppShutdown(), and the surface statistics start again from zero.
void tzAppResetForTesting();
