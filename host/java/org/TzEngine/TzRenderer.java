package org.TzEngine;

/**
 * The shell's renderer: loads the native library and hands it the drawing surface.
 *
 * The library is loaded from the path in the system property "org.TzEngine.library" when
 * set, otherwise by name ("tzgame_jni") from java.library.path.
 */
public class TzRenderer {
    static {
        String path = System.getProperty("org.TzEngine.library");
        if (path != null && !path.isEmpty()) {
            System.load(path);
        } else {
            System.loadLibrary("tzgame_jni");
        }
    }

    /** The drawing surface exists (first start) or was recreated (back from the background). */
    public void onSurfaceCreated(int width, int height) {
        nativeInit(width, height);
    }

    /** Width and height in pixels. */
    native void nativeInit(int width, int height);
}
