package org.TzEngine.android;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.robolectric.Shadows.shadowOf;

import android.app.Activity;
import android.opengl.GLSurfaceView;
import android.os.Looper;
import android.os.SystemClock;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.inputmethod.EditorInfo;
import android.view.inputmethod.InputConnection;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.time.Duration;
import java.util.ArrayDeque;
import org.TzEngine.TzInput;
import org.TzEngine.TzRenderer;
import org.junit.Before;
import org.junit.Test;
import org.junit.runner.RunWith;
import org.robolectric.Robolectric;
import org.robolectric.RobolectricTestRunner;
import org.robolectric.shadows.ShadowChoreographer;
import org.robolectric.annotation.Config;

/**
 * The Android view against the real framework (Robolectric), driving the real game: the
 * desktop-built JNI library plays the small test board (system properties
 * org.TzEngine.library and tz.data) headless, this thread being its GL thread. The board's
 * name field has the input method. The view's own GL thread cannot run without a display:
 * where its frames are tested, this thread does its work (GLThread below).
 */
@RunWith(RobolectricTestRunner.class)
@Config(sdk = 34)
public class TzAndroidShellTest {
    /** Counts what the game asks of the shell. */
    static final class Renderer extends TzRenderer {
        int finishRequests = 0;

        @Override
        public void onFinishRequested() {
            finishRequests++;
        }
    }

    /**
     * The view with this thread doing its GL thread's work: the queued events, then a render
     * when one was asked for (as GLSurfaceView's thread does in RENDERMODE_WHEN_DIRTY).
     */
    static final class GLThread extends TzGLSurfaceView {
        private final ArrayDeque<Runnable> events = new ArrayDeque<>();
        private boolean renderRequested = false;

        GLThread(Activity activity) { super(activity); }

        @Override
        public void queueEvent(Runnable event) {
            events.add(event);
        }

        @Override
        public void requestRender() {
            renderRequested = true;
        }

        /** A new surface, as the view's thread reports one; it then renders once itself. */
        void newSurface() {
            onSurfaceCreated(null, null);
            onSurfaceChanged(null, 800, 480);
            renderRequested = true;
        }

        /** `count` display frames, each with the GL thread's turn; the frames rendered. */
        int displayFrames(int count) {
            int rendered = 0;
            for (int i = 0; i < count; ++i) {
                shadowOf(Looper.getMainLooper()).idleFor(FRAME);
                while (!events.isEmpty()) events.poll().run();
                if (renderRequested) {
                    renderRequested = false;
                    onDrawFrame(null);
                    rendered++;
                }
            }
            return rendered;
        }
    }

    // The display's frames come as this test advances the clock, one a frame's time.
    private static final Duration FRAME = Duration.ofMillis(16);

    // One game for the whole JVM: the library starts once.
    private static Renderer renderer = null;
    private TzGLSurfaceView view;

    @Before
    public void startGame() throws Exception {
        view = new TzGLSurfaceView(Robolectric.buildActivity(Activity.class).setup().get());
        if (renderer != null) return;
        String data = System.getProperty("tz.data", "");
        assertFalse("run with -Dtz.data=<the test board's data folder>", data.isEmpty());
        assertTrue("the null audio backend", TzAndroidProbe.prepare());
        File update = Files.createTempDirectory("tzgame-update").toFile();
        renderer = new Renderer();
        TzRenderer.setPaths(data, update.getPath());
        renderer.onSurfaceCreated(800, 480, 1);
        renderer.stepFrame();
        tap(540, 20);
        TzAndroidProbe.watchKeys();
        String log = log();
        assertTrue("the board is up: " + log, log.contains("board ready"));
    }

    private static String fieldText() {
        return new String(TzAndroidProbe.fieldText(), StandardCharsets.UTF_8);
    }

    private static String log() {
        return new String(TzAndroidProbe.takeLog(), StandardCharsets.UTF_8);
    }

    private static String audioCalls() {
        return new String(TzAndroidProbe.audioCalls(), StandardCharsets.UTF_8);
    }

    // A pinyin keyboard through the view's input connection: "ni", "nih" shown marked, then
    // the chosen characters committed in their place; finishing, and deleting as Android
    // counts it (UTF-16 units).
    @Test
    public void inputConnectionComposesAndCommits() {
        InputConnection connection = view.onCreateInputConnection(new EditorInfo());
        String before = fieldText();
        String content = before.substring(0, before.indexOf('\n'));

        assertTrue(connection.setComposingText("ni", 1));
        renderer.stepFrame();
        assertTrue(connection.setComposingText("nih", 1));
        renderer.stepFrame();
        assertEquals(content + "\nnih", fieldText());
        assertTrue(connection.commitText("\u4F60\u597D", 1));
        renderer.stepFrame();
        assertEquals(content + "\u4F60\u597D\n", fieldText());

        assertTrue(connection.setComposingText("hao", 1));
        assertTrue(connection.finishComposingText());
        assertTrue(connection.deleteSurroundingText(2, 0));
        renderer.stepFrame();
        assertEquals(content + "\u4F60\u597Dh\n", fieldText());
        assertTrue(connection.deleteSurroundingText(3, 0));
        renderer.stepFrame();
        assertEquals(content + "\n", fieldText());
    }

    // Back and menu go to the game, which answers them: with no window open Back reaches
    // the renderer's finish request. The view does not keep them for itself.
    @Test
    public void backAndMenuKeysReachTheGame() {
        String before = TzAndroidProbe.keyCounts();
        int finishes = renderer.finishRequests;
        assertTrue(view.onKeyDown(
            KeyEvent.KEYCODE_MENU, new KeyEvent(KeyEvent.ACTION_DOWN, KeyEvent.KEYCODE_MENU)));
        assertTrue(view.onKeyDown(
            KeyEvent.KEYCODE_BACK, new KeyEvent(KeyEvent.ACTION_DOWN, KeyEvent.KEYCODE_BACK)));
        renderer.stepFrame();
        int back = Integer.parseInt(before.replaceAll("back=(\\d+) .*", "$1"));
        int menu = Integer.parseInt(before.replaceAll(".*menu=(\\d+)", "$1"));
        assertEquals("back=" + (back + 1) + " menu=" + (menu + 1), TzAndroidProbe.keyCounts());
        assertEquals(finishes + 1, renderer.finishRequests);
    }

    // The view's pause reaches the game before drawing stops (music stopped at the next
    // frame), and its resume after (the music again).
    @Test
    public void surfacePauseAndResumeReachTheGameInOrder() {
        audioCalls();
        view.onPause();
        renderer.stepFrame();
        assertTrue(audioCalls().contains("stopBackgroundMusic"));
        view.onResume();
        renderer.stepFrame();
        assertTrue(audioCalls().contains("playBackgroundMusic"));
    }

    // Drawn on demand: each display frame ticks the game, and the view asks for a render
    // only when the frame wants drawing (a new surface, a change, an action, a touch).
    @Test
    public void rendersOnlyWhenTheGameWantsAFrame() {
        ShadowChoreographer.setPaused(true);
        ShadowChoreographer.setFrameDelay(FRAME);
        GLThread view = new GLThread(Robolectric.buildActivity(Activity.class).setup().get());
        assertEquals(GLSurfaceView.RENDERMODE_WHEN_DIRTY, view.getRenderMode());
        view.newSurface();
        view.onResume();
        assertTrue("a new surface draws", view.displayFrames(3) >= 1);
        // Return ends the name field's input: its caret no longer blinks.
        assertTrue(view.onKeyDown(
            KeyEvent.KEYCODE_ENTER, new KeyEvent(KeyEvent.ACTION_DOWN, KeyEvent.KEYCODE_ENTER)));
        view.displayFrames(3);
        long ticks = TzAndroidProbe.totalFrames(), drawn = TzAndroidProbe.drawnFrames();
        assertEquals("a still board renders nothing", 0, view.displayFrames(30));
        assertEquals(
            "yet its timers keep the display's pace", ticks + 30, TzAndroidProbe.totalFrames());
        assertEquals(drawn, TzAndroidProbe.drawnFrames());

        TzAndroidProbe.moveScene(1, 0);
        assertEquals("a change", 1, view.displayFrames(5));
        TzAndroidProbe.moveScene(-1, 0.2f);
        int rendered = view.displayFrames(10);
        assertTrue(
            "an action renders each of its frames: " + rendered, rendered >= 6 && rendered <= 8);
        assertEquals("and then stops", 0, view.displayFrames(10));

        long now = SystemClock.uptimeMillis();
        MotionEvent down = MotionEvent.obtain(now, now, MotionEvent.ACTION_DOWN, 5, 470, 0);
        assertTrue(view.onTouchEvent(down));
        down.recycle();
        assertTrue("a touch", view.displayFrames(1) == 1);
        MotionEvent up = MotionEvent.obtain(now, now + 50, MotionEvent.ACTION_UP, 5, 470, 0);
        assertTrue(view.onTouchEvent(up));
        up.recycle();
        view.displayFrames(5);
        assertEquals(0, view.displayFrames(10));

        // In the background no display frame ticks; back, the new surface draws.
        view.onPause();
        ticks = TzAndroidProbe.totalFrames();
        assertEquals(0, view.displayFrames(10));
        assertEquals(
            "only the tick that applied the pause", ticks + 1, TzAndroidProbe.totalFrames());
        view.onResume();
        assertEquals(0, view.displayFrames(3));
        assertEquals("no tick before the new surface", ticks + 1, TzAndroidProbe.totalFrames());
        view.newSurface();
        assertEquals("the first frame on a new surface draws", 1, view.displayFrames(1));
        assertEquals(0, view.displayFrames(10));
        view.onPause();
        view.displayFrames(1);
        tap(540, 20); // the name field has the input method again, as startGame left it
    }

    private static void tap(float x, float y) {
        TzInput.touchBegan(0, x, y);
        TzInput.touchEnded(0, x, y);
        renderer.stepFrame();
    }
}
