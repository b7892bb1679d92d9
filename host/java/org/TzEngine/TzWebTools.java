package org.TzEngine;

/**
 * Web helpers of the shell. The native library calls openUrl when a script asks for a web
 * page; nativeTestr is answered by the library (it shows a message box titled with the text).
 *
 * On a desktop JVM there is no browser to hand the page to: the address is printed and kept,
 * so the shell (and its tests) can see what was asked for.
 */
public class TzWebTools {
    private static String lastUrl = null;

    /** Opens the web page at url. Called from native code. */
    public static void openUrl(String url) {
        synchronized (TzWebTools.class) {
            lastUrl = url;
        }
        System.out.println("TzWebTools.openUrl: " + url);
    }

    /** The last address openUrl was given, or null. */
    public static String lastOpenedUrl() {
        synchronized (TzWebTools.class) {
            return lastUrl;
        }
    }

    /** Answered by the native library: a message box with text as its title. */
    public static native void nativeTestr(String text);
}
