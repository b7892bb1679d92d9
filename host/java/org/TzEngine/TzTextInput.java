package org.TzEngine;

/**
 * What the shell does when the game asks for the soft keyboard. The shell registers one
 * with TzInput.setTextInput.
 *
 * Called on the GL thread, during a frame: an implementation that shows a keyboard posts
 * the work to the UI thread and returns. The kinds are the toolkit's VNKeyboardType and
 * VNReturnKeyType values (0 is the default keyboard and return key).
 */
public interface TzTextInput {
    /** An edit field took the input method: show the keyboard of this kind. */
    void showKeyboard(int keyboardType, int returnKeyType);

    /** No field takes typed text any more. */
    void hideKeyboard();
}
