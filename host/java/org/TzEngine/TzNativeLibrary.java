package org.TzEngine;

/**
 * Loads the native library once, for every class with native methods.
 *
 * The library is loaded from the path in the system property "org.TzEngine.library" when
 * set, otherwise by name ("tzgame_jni") from java.library.path (on a phone: the app's
 * native library folder).
 */
final class TzNativeLibrary {
    private static boolean loaded = false;

    private TzNativeLibrary() {}

    static synchronized void load() {
        if (loaded) return;
        String path = System.getProperty("org.TzEngine.library");
        if (path != null && !path.isEmpty()) {
            System.load(path);
        } else {
            System.loadLibrary("tzgame_jni");
        }
        loaded = true;
    }
}
