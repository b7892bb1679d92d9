package org.TzEngine;

import java.util.ArrayDeque;

/**
 * The shell's renderer: hands the library its drawing surface and runs the engine's frames.
 *
 * The surface callbacks belong on the GL thread with the surface's context current, as a
 * GL surface view calls its renderer: onSurfaceCreated starts the game (or, after the
 * context was lost, reloads its textures), onSurfaceChanged passes the new size on, tick
 * runs one engine frame without drawing it and says whether it wants drawing, and
 * onDrawFrame draws the scene. A shell draws on demand: it ticks once a display refresh and
 * has its surface draw (and present) only when tick returns true, so a still screen costs
 * no drawing while timers and scripts keep their pace; stepFrame does both for a shell that
 * can skip a present. The GL thread is the one that last called onSurfaceCreated;
 * onSurfaceChanged, tick, onDrawFrame and stepFrame called from another thread are queued
 * (queueEvent) and run on the GL thread before its next frame. The library refuses, with a
 * log line, every call but setPaths before the first onSurfaceCreated; tick then does
 * nothing and returns false, quietly.
 *
 * Before the first surface exists, setPaths names the game's folders. The lifecycle calls
 * may come from any thread (the UI thread on a phone).
 *
 * An app may subclass it to hear what the game asks of the shell: onFinishRequested.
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

    private Thread glThread = null;
    private final ArrayDeque<Runnable> queued = new ArrayDeque<>();

    /**
     * The drawing surface exists (first start) or was recreated (back from the background).
     * density: the screen's pixels per point (on Android the display metrics' density, 1 to
     * 3 on phones); the game's pictures and fonts are chosen for it. Only the first call's
     * density counts.
     */
    public void onSurfaceCreated(int width, int height, float density) {
        synchronized (queued) {
            glThread = Thread.currentThread();
        }
        nativeInit(width, height, density);
        runQueued();
    }

    /** A screen of one pixel a point, as a desktop JVM's. */
    public void onSurfaceCreated(int width, int height) { onSurfaceCreated(width, height, 1); }

    /** The surface is now width x height pixels. */
    public void onSurfaceChanged(final int width, final int height) {
        if (queuedElsewhere(() -> onSurfaceChanged(width, height))) return;
        runQueued();
        nativeResize(width, height);
    }

    /**
     * The surface's pixels kept clear of the screen's cut-outs and rounded corners, from
     * each edge (Android's safe-area insets). Any thread, before the first surface too;
     * scripts read the rest as gSafeRect() from the next frame.
     */
    public static void setSafeAreaInsets(int left, int top, int right, int bottom) {
        nativeSetSafeAreaInsets(left, top, right, bottom);
    }

    /**
     * One engine frame without drawing: the queued events, input, timers and actions, on the
     * director's clock. True when the frame wants drawing (something changed, or a new
     * surface or size): the shell then has its surface draw, onDrawFrame. Off the GL thread
     * it is queued and returns false.
     */
    public boolean tick() {
        if (queuedElsewhere(this::tick)) return false;
        synchronized (queued) {
            if (glThread == null) return false;
        }
        runQueued();
        return nativeTick();
    }

    /**
     * Draws the scene as the last tick left it, whether or not it asked: the surface presents
     * what was drawn (after a new surface its first frame draws whole).
     */
    public void onDrawFrame() {
        if (queuedElsewhere(this::onDrawFrame)) return;
        runQueued();
        nativeDraw();
    }

    /**
     * tick, then onDrawFrame when the frame wants drawing: one frame of a shell that presents
     * only what it drew. Returns whether it drew.
     */
    public boolean stepFrame() {
        if (queuedElsewhere(this::stepFrame)) return false;
        if (!tick()) return false;
        onDrawFrame();
        return true;
    }

    /**
     * Runs event on the GL thread before its next frame, as GLSurfaceView.queueEvent does;
     * on the GL thread itself it runs at once. Before the first surface there is no GL
     * thread: it waits for the first onSurfaceCreated.
     */
    public void queueEvent(Runnable event) {
        synchronized (queued) {
            if (glThread != Thread.currentThread()) {
                queued.add(event);
                return;
            }
        }
        event.run();
    }

    /**
     * The game asks the shell to finish: the Back key reached it with no window left to
     * close. Called on the GL thread during a frame. A desktop JVM has nothing to finish
     * and does nothing; an Android shell finishes its activity (or does what the app
     * prefers).
     */
    public void onFinishRequested() {}

    /** True when called off the GL thread once there is one: `call` then waits in the queue. */
    private boolean queuedElsewhere(Runnable call) {
        synchronized (queued) {
            if (glThread == null || glThread == Thread.currentThread()) return false;
            queued.add(call);
            return true;
        }
    }

    private void runQueued() {
        while (true) {
            Runnable next;
            synchronized (queued) {
                next = queued.poll();
            }
            if (next == null) return;
            next.run();
        }
    }

    /**
     * The application goes to the background: the music stops. A surface view that stops
     * drawing at once should run one more tick on its GL thread so the game sees the pause.
     */
    public static void onPause() {
        nativeOnPause();
    }

    /** The application comes back: the last music plays again. */
    public static void onResume() {
        nativeOnResume();
    }

    /**
     * The game ends (the activity finishes): the connection, download and unzip workers are
     * stopped and joined first, then the scene and the view go. Runs on the GL thread, at
     * once there or queued for it like queueEvent.
     */
    public void onDestroy() { queueEvent(TzRenderer::nativeShutdown); }

    /** Width and height in pixels; density in pixels per point. */
    native void nativeInit(int width, int height, float density);

    private static native void nativeSetPaths(String dataFolder, String updateFolder);
    private static native void nativeResize(int width, int height);
    private static native boolean nativeTick();
    private static native void nativeDraw();
    private static native void nativeSetSafeAreaInsets(int left, int top, int right, int bottom);
    private static native void nativeOnPause();
    private static native void nativeOnResume();
    private static native void nativeShutdown();
}
