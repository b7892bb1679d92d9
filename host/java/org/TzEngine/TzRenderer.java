package org.TzEngine;

/**
 * The shell's renderer: hands the library its drawing surface and runs the engine's frames.
 *
 * The three surface callbacks run on the GL thread with the surface's context current, as
 * a GL surface view calls its renderer: onSurfaceCreated starts the game (or, after the
 * context was lost, reloads its textures), onSurfaceChanged passes the new size on and
 * onDrawFrame runs one engine frame and draws it. The library refuses, with a log line,
 * frame and size calls from any other thread, and every call but setPaths before the first
 * onSurfaceCreated.
 *
 * Before the first surface exists, setPaths names the game's folders. The lifecycle calls
 * may come from any thread (the UI thread on a phone).
 */
public class TzRenderer {
    static {
        TzNativeLibrary.load();
    }

    /**
     * The game's data folder (an app's unpacked assets) and the writable folder where
     * downloaded updates are unpacked, searched first. A null update folder keeps the
     * library's default; an empty one means none. Call before the first onSurfaceCreated.
     */
    public static void setPaths(String dataFolder, String updateFolder) {
        nativeSetPaths(dataFolder, updateFolder);
    }

    /**
     * The drawing surface exists (first start) or was recreated (back from the background).
     * density: the screen's pixels per point (on Android the display metrics' density, 1 to
     * 3 on phones); the game's pictures and fonts are chosen for it. Only the first call's
     * density counts.
     */
    public void onSurfaceCreated(int width, int height, float density) {
        nativeInit(width, height, density);
    }

    /** A screen of one pixel a point, as a desktop JVM's. */
    public void onSurfaceCreated(int width, int height) { onSurfaceCreated(width, height, 1); }

    /** The surface is now width x height pixels. */
    public void onSurfaceChanged(int width, int height) {
        nativeResize(width, height);
    }

    /** One engine frame: input, timers and actions, then the scene is drawn. */
    public void onDrawFrame() {
        nativeRender();
    }

    /**
     * The application goes to the background: the music stops. A surface view that stops
     * drawing at once should run one more frame on its GL thread so the game sees the pause.
     */
    public static void onPause() {
        nativeOnPause();
    }

    /** The application comes back: the last music plays again. */
    public static void onResume() {
        nativeOnResume();
    }

    /** Width and height in pixels; density in pixels per point. */
    native void nativeInit(int width, int height, float density);

    private static native void nativeSetPaths(String dataFolder, String updateFolder);
    private static native void nativeResize(int width, int height);
    private static native void nativeRender();
    private static native void nativeOnPause();
    private static native void nativeOnResume();
}
