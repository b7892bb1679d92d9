package org.TzEngine;

/**
 * Input for the game, from any thread: touches, typed text and the device's keys. Each call
 * is queued and reaches the game in the next frame; calls before the first surface exists
 * are refused by the library with a log line.
 *
 * Touches are in surface pixels, origin at the top-left; each pointer keeps its id from
 * its began to its ended or cancelled call, and several pointers may be down at once.
 * Moves and cancellations carry every pointer they concern, as a platform reports them.
 *
 * The other way, the library tells the registered TzTextInput when the game wants the
 * soft keyboard shown or hidden.
 */
public final class TzInput {
    static {
        TzNativeLibrary.load();
    }

    private static TzTextInput textInput = null;

    private TzInput() {}

    public static void touchBegan(int id, float x, float y) {
        nativeTouchBegan(id, x, y);
    }

    /** ids, xs and ys are parallel arrays, one entry per moving pointer. */
    public static void touchesMoved(int[] ids, float[] xs, float[] ys) {
        nativeTouchesMoved(ids, xs, ys);
    }

    public static void touchEnded(int id, float x, float y) {
        nativeTouchEnded(id, x, y);
    }

    /** The platform took the pointers away (a system gesture, a dialog). */
    public static void touchesCancelled(int[] ids, float[] xs, float[] ys) {
        nativeTouchesCancelled(ids, xs, ys);
    }

    /** Text the input method typed, for the edit field that has it. */
    public static void insertText(String text) {
        nativeInsertText(text);
    }

    public static void deleteBackward() {
        nativeDeleteBackward();
    }

    /**
     * The text the input method is composing (pinyin before its characters are chosen): the
     * field shows it marked after its content until committed (insertText) or replaced; ""
     * ends composing without committing it.
     */
    public static void setComposingText(String text) { nativeSetComposingText(text); }

    /** The composing text is committed as it stands. */
    public static void finishComposingText() { nativeFinishComposingText(); }

    /**
     * Deletes `before` UTF-16 code units before the caret, as an input connection counts
     * them. The caret is always at the end of the field, so `after` deletes nothing.
     */
    public static void deleteSurroundingText(int before, int after) {
        nativeDeleteSurroundingText(before, after);
    }

    public static void backKey() {
        nativeKeyBack();
    }

    public static void menuKey() {
        nativeKeyMenu();
    }

    /** The shell's keyboard; null stops the requests. */
    public static synchronized void setTextInput(TzTextInput input) {
        textInput = input;
    }

    /** Called by the library on the GL thread. */
    static void keyboardRequested(boolean visible, int keyboardType, int returnKeyType) {
        TzTextInput input;
        synchronized (TzInput.class) {
            input = textInput;
        }
        if (input == null) return;
        if (visible) {
            input.showKeyboard(keyboardType, returnKeyType);
        } else {
            input.hideKeyboard();
        }
    }

    private static native void nativeTouchBegan(int id, float x, float y);
    private static native void nativeTouchesMoved(int[] ids, float[] xs, float[] ys);
    private static native void nativeTouchEnded(int id, float x, float y);
    private static native void nativeTouchesCancelled(int[] ids, float[] xs, float[] ys);
    private static native void nativeInsertText(String text);
    private static native void nativeDeleteBackward();
    private static native void nativeSetComposingText(String text);
    private static native void nativeFinishComposingText();
    private static native void nativeDeleteSurroundingText(int before, int after);
    private static native void nativeKeyBack();
    private static native void nativeKeyMenu();
}
