package org.TzEngine;

/**
 * Web helpers of the shell, under the name the native library calls. openUrl hands the
 * address to the installed platform (TzPlatform); nativeTestr is answered by the library (it
 * shows a message box titled with the text).
 */
public class TzWebTools {
    /** Opens the web page at url. Called from native code, on the GL thread. */
    public static void openUrl(String url) { TzPlatform.current().openUrl(url); }

    /** Answered by the native library: a message box with text as its title. */
    public static native void nativeTestr(String text);
}
