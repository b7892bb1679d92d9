package org.TzEngine;

/**
 * Loads the JNI library into this JVM, creates the surface twice through the shell's
 * renderer and checks through the probe natives that the first call started the game and
 * the second only reloaded textures, and that frames draw on demand: ticks of a still
 * scene ask for no drawing, input and a new surface do. Exit code 0 on success.
 *
 * With "--shell-only" it loads the shipped library (no probe natives) and only makes the
 * two surface calls: the library loads, resolves and survives them.
 */
public class TzRendererTest {
    static native boolean nativeJavaVMStored();
    static native int nativeLaunches();
    static native int nativeTextureReloads();
    static native long nativeDrawnFrames();
    static native int nativeRunningSceneTag();
    static native String nativeLayerTags();
    static native int nativeMapRefreshFlag();
    static native int nativeTextureCount();
    static native boolean nativeLoadTexture(String path);

    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    public static void main(String[] args) {
        if (args.length > 0 && args[0].equals("--shell-only")) {
            TzRenderer renderer = new TzRenderer();
            renderer.onSurfaceCreated(800, 480);
            renderer.onSurfaceCreated(800, 480);
            System.out.println("TzRendererTest shell-only passed");
            return;
        }
        String texturePath = args.length > 0 ? args[0] : "";
        TzRenderer renderer = new TzRenderer();
        check(nativeJavaVMStored(), "JNI_OnLoad stored this JVM");

        renderer.onSurfaceCreated(800, 480);
        check(nativeLaunches() == 1, "first surface call launches the game");
        check(nativeTextureReloads() == 0, "first surface call reloads nothing");
        check(nativeRunningSceneTag() == 8888888, "root scene runs, tag 8888888");
        check("1,2,3".equals(nativeLayerTags()), "UI node layers 1,2,3: " + nativeLayerTags());
        check(nativeMapRefreshFlag() == 0, "map refresh flag still down");
        check(nativeLoadTexture(texturePath), "texture loads: " + texturePath);
        int textures = nativeTextureCount();

        renderer.onSurfaceCreated(800, 480);
        check(nativeLaunches() == 1, "second surface call launches nothing");
        check(nativeTextureReloads() == 1, "second surface call reloads textures");
        check(nativeTextureCount() == textures, "texture count unchanged");
        check(nativeRunningSceneTag() == 8888888, "same root scene runs");
        check(nativeMapRefreshFlag() == 1, "map refresh flag raised");

        // Drawn on demand: a tick says whether the frame wants drawing; a frame drawn when
        // asked draws whatever the ticks said.
        for (int i = 0; i < 3; ++i) renderer.stepFrame();
        long drawn = nativeDrawnFrames();
        boolean asked = false;
        for (int i = 0; i < 30; ++i) asked |= renderer.tick();
        check(!asked && nativeDrawnFrames() == drawn, "a still scene's ticks ask for no drawing");
        renderer.onDrawFrame();
        check(nativeDrawnFrames() == drawn + 1, "a frame asked for draws anyway");
        check(!renderer.stepFrame() && nativeDrawnFrames() == drawn + 1, "and still nothing");
        TzInput.touchBegan(1, 10, 10);
        TzInput.touchEnded(1, 10, 10);
        check(renderer.tick(), "a touch asks for a frame");
        renderer.onDrawFrame();
        check(!renderer.tick(), "drawn, the scene is still again");
        renderer.onSurfaceCreated(800, 480);
        check(renderer.tick(), "a new surface asks for a frame");
        renderer.onDrawFrame();
        renderer.onSurfaceChanged(640, 480);
        check(renderer.stepFrame(), "a new size draws");
        check(!renderer.stepFrame(), "once");

        System.out.println(failures == 0 ? "TzRendererTest passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
