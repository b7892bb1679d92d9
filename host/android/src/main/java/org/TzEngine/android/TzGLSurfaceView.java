package org.TzEngine.android;

import android.app.Activity;
import android.content.Context;
import android.opengl.GLSurfaceView;
import android.os.Build;
import android.text.InputType;
import android.view.Choreographer;
import android.view.DisplayCutout;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.SurfaceHolder;
import android.view.WindowInsets;
import android.view.inputmethod.BaseInputConnection;
import android.view.inputmethod.EditorInfo;
import android.view.inputmethod.InputConnection;
import android.view.inputmethod.InputMethodManager;
import java.util.concurrent.atomic.AtomicBoolean;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;
import org.TzEngine.TzInput;
import org.TzEngine.TzRenderer;
import org.TzEngine.TzTextInput;

/**
 * The game's GL surface view: a GLES2 surface whose GL thread runs the shell's renderer,
 * its touches, keys and input-method text for TzInput, and the soft keyboard the game asks
 * for (TzTextInput).
 *
 * It draws on demand (RENDERMODE_WHEN_DIRTY): while resumed, each display frame
 * (Choreographer) queues one engine tick on the GL thread, and the view asks for a render
 * only when the tick says the frame wants drawing, so a still screen is not redrawn while
 * the game's timers and scripts keep the display's pace. The view also renders by itself
 * after a new surface or size, and every render draws the whole scene. Ticks wait for the
 * GL thread's surface: none runs in the background or before a new surface is current.
 *
 * The Back and menu keys go to the game, which answers them (a script's hook, closing its
 * top window); when Back reaches it with no window open it asks the shell to finish, and
 * onFinishRequested runs on the UI thread.
 */
public class TzGLSurfaceView extends GLSurfaceView
    implements GLSurfaceView.Renderer, TzTextInput, Choreographer.FrameCallback {
    private final TzRenderer renderer = new TzRenderer() {
        @Override
        public void onFinishRequested() {
            post(TzGLSurfaceView.this::onFinishRequested);
        }
    };
    // UI thread: whether display frames queue ticks (between onResume and onPause).
    private boolean ticking = false;
    // A tick waits on the GL thread: a slow frame does not pile more up.
    private final AtomicBoolean tickQueued = new AtomicBoolean(false);
    // The GL thread has a surface current (from onSurfaceChanged, which follows every new
    // one, to the pause or the surface's end): the game's ticks may upload pictures.
    private volatile boolean surfaceReady = false;
    private final Runnable tick = this::tickOnGLThread;
    private int keyboardType = 0, returnKeyType = 0;

    public TzGLSurfaceView(Context context) {
        super(context);
        setEGLContextClientVersion(2);
        setPreserveEGLContextOnPause(true);
        setRenderer(this);
        setRenderMode(RENDERMODE_WHEN_DIRTY);
        setFocusableInTouchMode(true);
        TzInput.setTextInput(this);
    }

    // --- GL thread ---

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        renderer.onSurfaceCreated(
            getWidth(), getHeight(), getResources().getDisplayMetrics().density);
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        renderer.onSurfaceChanged(width, height);
        surfaceReady = true;
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        renderer.onDrawFrame();
    }

    /**
     * One engine frame; a render is asked for when it wants drawing. Queued events also run
     * while the GL thread has no surface (back from the background, before the new one):
     * those ticks are skipped.
     */
    void tickOnGLThread() {
        tickQueued.set(false);
        if (surfaceReady && renderer.tick()) requestRender();
    }

    // --- UI thread ---

    /** The game asks to finish (Back at its root): finishes the activity. Apps may override. */
    protected void onFinishRequested() {
        if (getContext() instanceof Activity) ((Activity) getContext()).finish();
    }

    /** The display cut-out's safe insets reach the game's scripts (gSafeRect). */
    @Override
    public WindowInsets onApplyWindowInsets(WindowInsets insets) {
        if (Build.VERSION.SDK_INT >= 28) {
            DisplayCutout cutout = insets.getDisplayCutout();
            if (cutout != null) {
                TzRenderer.setSafeAreaInsets(cutout.getSafeInsetLeft(), cutout.getSafeInsetTop(),
                    cutout.getSafeInsetRight(), cutout.getSafeInsetBottom());
            } else {
                TzRenderer.setSafeAreaInsets(0, 0, 0, 0);
            }
        }
        return super.onApplyWindowInsets(insets);
    }

    /** A display frame: one tick for the GL thread, and the next frame's callback. */
    @Override
    public void doFrame(long frameTimeNanos) {
        if (!ticking) return;
        if (tickQueued.compareAndSet(false, true)) queueEvent(tick);
        Choreographer.getInstance().postFrameCallback(this);
    }

    /**
     * Display frames stop ticking, the pause is queued, and one tick on the GL thread applies
     * it before the surface goes.
     */
    @Override
    public void onPause() {
        ticking = false;
        surfaceReady = false;
        Choreographer.getInstance().removeFrameCallback(this);
        TzRenderer.onPause();
        queueEvent(renderer::tick);
        super.onPause();
    }

    @Override
    public void onResume() {
        super.onResume();
        TzRenderer.onResume();
        if (!ticking) {
            ticking = true;
            // A tick queued before the GL thread last stopped may never have run.
            tickQueued.set(false);
            Choreographer.getInstance().postFrameCallback(this);
        }
    }

    @Override
    public void surfaceDestroyed(SurfaceHolder holder) {
        surfaceReady = false;
        super.surfaceDestroyed(holder);
    }

    /** The activity finishes: the game ends on the GL thread before drawing stops. */
    public void onFinishing() { queueEvent(renderer::onDestroy); }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        int index = event.getActionIndex();
        switch (event.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                TzInput.touchBegan(event.getPointerId(index), event.getX(index), event.getY(index));
                return true;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                TzInput.touchEnded(event.getPointerId(index), event.getX(index), event.getY(index));
                return true;
            case MotionEvent.ACTION_MOVE:
            case MotionEvent.ACTION_CANCEL: {
                int count = event.getPointerCount();
                int[] ids = new int[count];
                float[] xs = new float[count], ys = new float[count];
                for (int i = 0; i < count; ++i) {
                    ids[i] = event.getPointerId(i);
                    xs[i] = event.getX(i);
                    ys[i] = event.getY(i);
                }
                if (event.getActionMasked() == MotionEvent.ACTION_MOVE) {
                    TzInput.touchesMoved(ids, xs, ys);
                } else {
                    TzInput.touchesCancelled(ids, xs, ys);
                }
                return true;
            }
            default:
                return super.onTouchEvent(event);
        }
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        switch (keyCode) {
            case KeyEvent.KEYCODE_BACK: TzInput.backKey(); return true;
            case KeyEvent.KEYCODE_MENU: TzInput.menuKey(); return true;
            case KeyEvent.KEYCODE_DEL: TzInput.deleteBackward(); return true;
            case KeyEvent.KEYCODE_ENTER: TzInput.insertText("\n"); return true;
            default: return super.onKeyDown(keyCode, event);
        }
    }

    // --- the soft keyboard ---

    @Override
    public boolean onCheckIsTextEditor() {
        return true;
    }

    /**
     * What the keyboard composes and commits goes to the game (TzInput): composing text is
     * shown marked in the field until committed; so do its delete and Return presses. The
     * field itself lives in the game, so this connection keeps no text of its own.
     */
    @Override
    public InputConnection onCreateInputConnection(EditorInfo info) {
        info.inputType = inputTypeOf(keyboardType);
        info.imeOptions = imeActionOf(returnKeyType) | EditorInfo.IME_FLAG_NO_EXTRACT_UI;
        return new GameInputConnection(this);
    }

    /** The input connection of the game's fields. */
    static class GameInputConnection extends BaseInputConnection {
        GameInputConnection(TzGLSurfaceView view) { super(view, false); }

        @Override
        public boolean setComposingText(CharSequence text, int newCursorPosition) {
            TzInput.setComposingText(text.toString());
            return true;
        }

        @Override
        public boolean commitText(CharSequence text, int newCursorPosition) {
            TzInput.insertText(text.toString());
            return true;
        }

        @Override
        public boolean finishComposingText() {
            TzInput.finishComposingText();
            return true;
        }

        @Override
        public boolean deleteSurroundingText(int before, int after) {
            TzInput.deleteSurroundingText(before, after);
            return true;
        }

        @Override
        public boolean performEditorAction(int action) {
            TzInput.insertText("\n");
            return true;
        }
    }

    /** Called on the GL thread; the keyboard is shown from the UI thread. */
    @Override
    public void showKeyboard(final int keyboardType, final int returnKeyType) {
        post(() -> {
            this.keyboardType = keyboardType;
            this.returnKeyType = returnKeyType;
            requestFocus();
            InputMethodManager keyboard = getContext().getSystemService(InputMethodManager.class);
            keyboard.restartInput(this);
            keyboard.showSoftInput(this, InputMethodManager.SHOW_IMPLICIT);
        });
    }

    @Override
    public void hideKeyboard() {
        post(() -> getContext().getSystemService(InputMethodManager.class)
                .hideSoftInputFromWindow(getWindowToken(), 0));
    }

    /** VNKeyboardType values. */
    static int inputTypeOf(int keyboardType) {
        switch (keyboardType) {
            case 2: return InputType.TYPE_CLASS_TEXT | InputType.TYPE_TEXT_VARIATION_VISIBLE_PASSWORD;
            case 3: return InputType.TYPE_CLASS_TEXT | InputType.TYPE_TEXT_VARIATION_URI;
            case 4: return InputType.TYPE_CLASS_NUMBER;
            case 5: case 6: return InputType.TYPE_CLASS_PHONE;
            case 7: return InputType.TYPE_CLASS_TEXT | InputType.TYPE_TEXT_VARIATION_EMAIL_ADDRESS;
            default: return InputType.TYPE_CLASS_TEXT;
        }
    }

    /** VNReturnKeyType values. */
    static int imeActionOf(int returnKeyType) {
        switch (returnKeyType) {
            case 1: case 5: return EditorInfo.IME_ACTION_GO;
            case 2: case 6: case 8: return EditorInfo.IME_ACTION_SEARCH;
            case 4: return EditorInfo.IME_ACTION_NEXT;
            case 7: return EditorInfo.IME_ACTION_SEND;
            case 3: case 9: return EditorInfo.IME_ACTION_DONE;
            default: return EditorInfo.IME_ACTION_UNSPECIFIED;
        }
    }
}
