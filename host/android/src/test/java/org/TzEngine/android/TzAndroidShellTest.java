package org.TzEngine.android;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import android.app.Activity;
import android.view.KeyEvent;
import android.view.inputmethod.EditorInfo;
import android.view.inputmethod.InputConnection;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import org.TzEngine.TzInput;
import org.TzEngine.TzRenderer;
import org.junit.Before;
import org.junit.Test;
import org.junit.runner.RunWith;
import org.robolectric.Robolectric;
import org.robolectric.RobolectricTestRunner;
import org.robolectric.annotation.Config;

/**
 * The Android view against the real framework (Robolectric), driving the real game: the
 * desktop-built JNI library plays the small test board (system properties
 * org.TzEngine.library and tz.data) headless, this thread being its GL thread. The board's
 * name field has the input method.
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
        renderer.onDrawFrame();
        TzInput.touchBegan(0, 540, 20);
        TzInput.touchEnded(0, 540, 20);
        renderer.onDrawFrame();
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
        renderer.onDrawFrame();
        assertTrue(connection.setComposingText("nih", 1));
        renderer.onDrawFrame();
        assertEquals(content + "\nnih", fieldText());
        assertTrue(connection.commitText("\u4F60\u597D", 1));
        renderer.onDrawFrame();
        assertEquals(content + "\u4F60\u597D\n", fieldText());

        assertTrue(connection.setComposingText("hao", 1));
        assertTrue(connection.finishComposingText());
        assertTrue(connection.deleteSurroundingText(2, 0));
        renderer.onDrawFrame();
        assertEquals(content + "\u4F60\u597Dh\n", fieldText());
        assertTrue(connection.deleteSurroundingText(3, 0));
        renderer.onDrawFrame();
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
        renderer.onDrawFrame();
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
        renderer.onDrawFrame();
        assertTrue(audioCalls().contains("stopBackgroundMusic"));
        view.onResume();
        renderer.onDrawFrame();
        assertTrue(audioCalls().contains("playBackgroundMusic"));
    }
}
