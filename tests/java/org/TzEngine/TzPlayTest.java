package org.TzEngine;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import javax.imageio.ImageIO;

/**
 * Plays the sample game through the shell's classes in this JVM, as a phone would: the GL
 * thread (this one) creates the surface and draws every frame, a second thread (the UI
 * thread) delivers the touches, typed text and pause and resume of a replay file. The
 * simulator plays the same replay; the two last frames must be the same pixels.
 *
 *   TzPlayTest <tzgame> <data folder> <replay> <work folder> <frames> <width> <height>
 *
 * Replay touches are design points (800 x 480); the surface is width x height pixels, so
 * the shell hands the library scaled pixel positions, as a phone does. Exit code 0 on
 * success.
 */
public class TzPlayTest {
    static {
        TzNativeLibrary.load();
    }

    static native void nativeCaptureLog();
    static native byte[] nativeTakeLog();
    static native boolean nativeUseNullAudio();
    static native byte[] nativeTakeAudioCalls();
    static native boolean nativeScreenshot(String path);
    static native byte[] nativeFieldText();
    static native void nativeWatchKeys();
    static native String nativeKeyCounts();

    private static final float DESIGN_WIDTH = 800, DESIGN_HEIGHT = 480;

    private static int failures = 0;
    private static final StringBuilder log = new StringBuilder();

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    /** Everything logged so far in this run. */
    private static String log() {
        log.append(new String(nativeTakeLog(), StandardCharsets.UTF_8));
        return log.toString();
    }

    private static String fieldText() {
        return new String(nativeFieldText(), StandardCharsets.UTF_8);
    }

    private static String audioCalls() {
        return new String(nativeTakeAudioCalls(), StandardCharsets.UTF_8);
    }

    /** One replay line: what happens before frame `frame` runs. */
    static final class Event {
        long frame;
        String kind;
        float x, y;
        String text;
    }

    static List<Event> readReplay(File file) throws IOException {
        List<Event> events = new ArrayList<>();
        int number = 0;
        for (String line : Files.readAllLines(file.toPath(), StandardCharsets.UTF_8)) {
            ++number;
            String trimmed = line.trim();
            if (trimmed.isEmpty() || trimmed.startsWith("#")) continue;
            String[] parts = trimmed.split(" ", 3);
            Event e = new Event();
            e.frame = Long.parseLong(parts[0]);
            e.kind = parts[1];
            switch (e.kind) {
                case "began": case "moved": case "ended": {
                    String[] xy = parts[2].split(" ");
                    e.x = Float.parseFloat(xy[0]);
                    e.y = Float.parseFloat(xy[1]);
                    break;
                }
                case "text": e.text = parts.length > 2 ? parts[2] : ""; break;
                case "delete": case "pause": case "resume": break;
                default: throw new IOException(file + " line " + number + ": " + line);
            }
            events.add(e);
        }
        return events;
    }

    /** What the shell's input method and lifecycle would call for one replay line. */
    static void deliver(Event e, float sx, float sy) {
        switch (e.kind) {
            case "began": TzInput.touchBegan(0, e.x * sx, e.y * sy); break;
            case "moved":
                TzInput.touchesMoved(new int[] {0}, new float[] {e.x * sx}, new float[] {e.y * sy});
                break;
            case "ended": TzInput.touchEnded(0, e.x * sx, e.y * sy); break;
            case "text": TzInput.insertText(e.text); break;
            case "delete": TzInput.deleteBackward(); break;
            case "pause": TzRenderer.onPause(); break;
            case "resume": TzRenderer.onResume(); break;
        }
    }

    static final class KeyboardRecorder implements TzTextInput {
        final List<String> requests = new ArrayList<>();
        public synchronized void showKeyboard(int keyboardType, int returnKeyType) {
            requests.add("show " + keyboardType + " " + returnKeyType);
        }
        public synchronized void hideKeyboard() {
            requests.add("hide");
        }
        synchronized List<String> taken() {
            List<String> copy = new ArrayList<>(requests);
            requests.clear();
            return copy;
        }
    }

    /** Pixels that differ between two images of one size; -1 when the sizes differ. */
    static long differingPixels(BufferedImage a, BufferedImage b) {
        if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return -1;
        long n = 0;
        for (int y = 0; y < a.getHeight(); ++y) {
            for (int x = 0; x < a.getWidth(); ++x) {
                if (a.getRGB(x, y) != b.getRGB(x, y)) ++n;
            }
        }
        return n;
    }

    static void runSimulator(String tzgame, String data, File replay, File work, int frames,
                             int width, int height, File screenshot) throws Exception {
        ProcessBuilder builder = new ProcessBuilder(tzgame, "--data", data, "--headless",
                "--audio", "null", "--size", width + "x" + height, "--frames", "" + frames,
                "--replay", replay.getPath(), "--screenshot", screenshot.getPath());
        // The default update folder lives under XDG_DATA_HOME: an empty one, as the shell's.
        builder.environment().put("XDG_DATA_HOME", new File(work, "xdg").getPath());
        builder.redirectErrorStream(true);
        builder.redirectOutput(new File(work, "simulator.log"));
        int code = builder.start().waitFor();
        check(code == 0, "simulator ran the replay (exit " + code + ", see simulator.log)");
    }

    /** Runs `action` on another thread and waits for it. */
    static void elsewhere(Runnable action) throws InterruptedException {
        Thread thread = new Thread(action);
        thread.start();
        thread.join();
    }

    public static void main(String[] args) throws Exception {
        String tzgame = args[0], data = args[1];
        File replayFile = new File(args[2]), work = new File(args[3]);
        int frames = Integer.parseInt(args[4]);
        int width = Integer.parseInt(args[5]), height = Integer.parseInt(args[6]);
        work.mkdirs();
        File update = new File(work, "update");
        update.mkdirs();
        File simulatorShot = new File(work, "simulator.png"), shellShot = new File(work, "shell.png");
        simulatorShot.delete();
        shellShot.delete();
        List<Event> replay = readReplay(replayFile);
        nativeCaptureLog();

        // Nothing runs before the surface exists.
        TzRenderer renderer = new TzRenderer();
        renderer.onDrawFrame();
        TzInput.touchBegan(0, 1, 1);
        TzRenderer.onPause();
        check(log().contains("jni: nativeRender before nativeInit, ignored")
                && log().contains("jni: nativeTouchBegan before nativeInit, ignored")
                && log().contains("jni: nativeOnPause before nativeInit, ignored"),
                "calls before nativeInit are refused with a log line");

        runSimulator(tzgame, data, replayFile, work, frames, width, height, simulatorShot);

        check(nativeUseNullAudio(), "null audio backend");
        KeyboardRecorder keyboard = new KeyboardRecorder();
        TzInput.setTextInput(keyboard);
        TzRenderer.setPaths(data, update.getPath());
        renderer.onSurfaceCreated(width, height);
        renderer.onSurfaceChanged(width, height);
        check(log().contains("board ready: 40 pieces face down"), "the sample's scripts ran from " + data);
        check(log().contains("update folder \"" + update.getPath() + "/\""), "update folder set");

        elsewhere(renderer::onDrawFrame);
        check(log().contains("jni: nativeRender off the GL thread, ignored"),
                "a frame from another thread is refused");
        TzRenderer.setPaths("/elsewhere", null);
        check(log().contains("jni: nativeSetPaths after nativeInit, ignored"),
                "the folders cannot change once the game runs");

        ExecutorService uiThread = Executors.newSingleThreadExecutor();
        final float sx = width / DESIGN_WIDTH, sy = height / DESIGN_HEIGHT;
        int next = 0;
        for (long frame = 0; frame < frames; ++frame) {
            final List<Event> now = new ArrayList<>();
            while (next < replay.size() && replay.get(next).frame <= frame) now.add(replay.get(next++));
            uiThread.submit(() -> { for (Event e : now) deliver(e, sx, sy); }).get();
            String audioBefore = audioCalls();
            renderer.onDrawFrame();
            String audio = audioCalls();
            if (frame == 0) {
                check((audioBefore + audio).contains("playBackgroundMusic " + data + "/data/audio/bgm.wav loop=1"),
                        "the music plays: " + (audioBefore + audio).trim());
            }
            for (Event e : now) {
                if (e.kind.equals("pause")) {
                    check(audio.equals("stopBackgroundMusic release=1\n"), "pause stops the music: " + audio.trim());
                }
                if (e.kind.equals("resume")) {
                    check(audio.contains("playBackgroundMusic " + data + "/data/audio/bgm.wav loop=1"),
                            "resume replays it: " + audio.trim());
                }
            }
        }
        uiThread.shutdown();
        check(log().contains("demo: piece 2 moves"), "the tap on Move reached the button");
        check(log().contains("demo: typed Ann") && log().contains("demo: typed na"),
                "typed text reached the name field");
        check(keyboard.taken().equals(List.of("show 0 0")), "the name field asked the shell for the keyboard");

        check(nativeScreenshot(shellShot.getPath()), "screenshot through the test entry");
        BufferedImage shell = ImageIO.read(shellShot), simulator = ImageIO.read(simulatorShot);
        long differing = shell != null && simulator != null ? differingPixels(shell, simulator) : -1;
        check(differing == 0, "the shell's last frame equals the simulator's: "
                + (differing < 0 ? "missing or of another size" : differing + " pixels differ"));
        // The second piece of the red front now stands in the middle column.
        if (shell != null) {
            int red = shell.getRGB(Math.round(371 * sx), Math.round(318 * sy)) & 0xffffff;
            check(red == 0xc43028, String.format("the moved piece is drawn: #%06x", red));
        }

        // Two pointers at once: the one on Move clicks it while the other is down elsewhere
        // (buttons follow one touch: the first to end ends the press); a cancelled one does
        // not click.
        TzInput.touchBegan(7, 724 * sx, 20 * sy);
        TzInput.touchBegan(8, 100 * sx, 300 * sy);
        TzInput.touchesMoved(new int[] {8, 7}, new float[] {110 * sx, 725 * sx},
                new float[] {310 * sy, 21 * sy});
        TzInput.touchEnded(7, 725 * sx, 21 * sy);
        TzInput.touchEnded(8, 110 * sx, 310 * sy);
        renderer.onDrawFrame();
        check(log().contains("demo: piece 3 moves"), "pointer 7 clicked Move while pointer 8 was down");
        TzInput.touchBegan(9, 724 * sx, 20 * sy);
        TzInput.touchesCancelled(new int[] {9}, new float[] {724 * sx}, new float[] {20 * sy});
        renderer.onDrawFrame();
        check(!log().contains("demo: piece 4 moves"), "a cancelled touch does not click");
        TzInput.touchesMoved(new int[] {1, 2}, new float[] {1}, new float[] {1, 2});
        check(log().contains("nativeTouchesMoved needs three arrays of one length"),
                "arrays of different lengths are refused");

        // A composing keyboard: "ni", "nih" shown marked, then "你好" committed in their place;
        // then an emoji, a 4-byte CJK character and an unpaired surrogate, typed.
        TzInput.setComposingText("ni");
        renderer.onDrawFrame();
        TzInput.setComposingText("nih");
        renderer.onDrawFrame();
        check(fieldText().equals("Anna\nnih"), "the composing text is marked: " + fieldText());
        TzInput.insertText("\u4F60\u597D");
        renderer.onDrawFrame();
        check(fieldText().equals("Anna\u4F60\u597D\n"),
            "the commit replaces the marks: " + fieldText());
        TzInput.deleteSurroundingText(2, 0); // the field holds 16 bytes at most
        TzInput.insertText("\uD83D\uDE00\uD840\uDC00\uD800");
        renderer.onDrawFrame();
        byte[] typed = nativeFieldText();
        byte[] expected = "Anna\uD83D\uDE00\uD840\uDC00\uFFFD\n".getBytes(StandardCharsets.UTF_8);
        check(java.util.Arrays.equals(typed, expected),
            "typed text arrives as UTF-8, the lone surrogate replaced: " + fieldText());
        TzInput.setComposingText("x");
        TzInput.deleteSurroundingText(3, 0); // the replacement character and the CJK one
        renderer.onDrawFrame();
        check(fieldText().equals("Anna\uD83D\uDE00\nx"), "delete surrounding text: " + fieldText());
        TzInput.finishComposingText();
        renderer.onDrawFrame();
        check(fieldText().equals("Anna\uD83D\uDE00x\n"),
            "finishing commits the marks: " + fieldText());

        nativeWatchKeys();
        TzInput.backKey();
        TzInput.menuKey();
        TzInput.backKey();
        renderer.onDrawFrame();
        check(nativeKeyCounts().equals("back=2 menu=1"), "back and menu keys: " + nativeKeyCounts());

        System.out.println(failures == 0 ? "TzPlayTest passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
