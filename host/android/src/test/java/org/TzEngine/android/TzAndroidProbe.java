package org.TzEngine.android;

/**
 * What the tests read of the running game, from the test copy of the JNI library
 * (tests/java/TzAndroidProbe.cpp).
 */
final class TzAndroidProbe {
    private TzAndroidProbe() {}

    /** Captures the engine's log; true when the null audio backend is in use. */
    static native boolean prepare();
    static native byte[] takeLog();
    /** The null audio backend's calls since the last call, one a line. */
    static native byte[] audioCalls();
    /** The field that has the input method: its content, a line feed, its composing text. */
    static native byte[] fieldText();
    static native void watchKeys();
    /** "back=<n> menu=<n>" since watchKeys. */
    static native String keyCounts();
    /** Frames stepped (ticks) and frames drawn since the game started. */
    static native long totalFrames();
    static native long drawnFrames();
    /** The running scene moved by dx points at once (seconds 0), or by an action. */
    static native void moveScene(float dx, float seconds);
}
