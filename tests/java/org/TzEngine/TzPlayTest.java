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
 * simulator plays the same replay; the two last frames must be the same pixels. Then the
 * phone turns (the surface becomes height x width): the shell's next frame must equal the
 * simulator's run of the replay on a surface of that shape, and taps on the black bars
 * beside the picture must reach nothing.
 *
 *   TzPlayTest <tzgame> <data folder> <replay> <work folder> <frames> <width> <height>
 *
 * Replay touches are design points (800 x 480); the surface is width x height pixels and
 * shows the design whole and centred, so the shell hands the library the pixels a finger
 * on that point would touch, as a phone does. Exit code 0 on success.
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
    static native void nativeOpenWindow();
    static native boolean nativeWindowShown();
    static native String nativeFrameSize();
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

    /**
     * Where a design point lies on a surface of width x height pixels: the design scaled
     * evenly to fit, centred, in whole pixels (the letterbox the library draws).
     */
    static final class Fit {
        final float left, top, scaleX, scaleY;
        Fit(int width, int height) {
            float scale = Math.min(width / DESIGN_WIDTH, height / DESIGN_HEIGHT);
            float w = Math.round(DESIGN_WIDTH * scale), h = Math.round(DESIGN_HEIGHT * scale);
            left = (float) Math.floor((width - w) / 2);
            float bottom = (float) Math.floor((height - h) / 2);
            top = height - bottom - h;
            scaleX = w / DESIGN_WIDTH;
            scaleY = h / DESIGN_HEIGHT;
        }
        float x(float designX) { return left + designX * scaleX; }
        float y(float designY) { return top + designY * scaleY; }
    }

    /** What the shell's input method and lifecycle would call for one replay line. */
    static void deliver(Event e, Fit fit) {
        switch (e.kind) {
            case "began":
                TzInput.touchBegan(0, fit.x(e.x), fit.y(e.y));
                break;
            case "moved":
                TzInput.touchesMoved(
                    new int[] {0}, new float[] {fit.x(e.x)}, new float[] {fit.y(e.y)});
                break;
            case "ended":
                TzInput.touchEnded(0, fit.x(e.x), fit.y(e.y));
                break;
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

    /** The number of times `text` occurs in the log so far. */
    static int logCount(String text) {
        String all = log();
        int n = 0;
        for (int at = all.indexOf(text); at >= 0; at = all.indexOf(text, at + 1)) ++n;
        return n;
    }

    static void expectSameFrame(File shellShot, File simulatorShot, String what)
        throws IOException {
        check(nativeScreenshot(shellShot.getPath()), "screenshot through the test entry");
        BufferedImage shell = ImageIO.read(shellShot), simulator = ImageIO.read(simulatorShot);
        long differing =
            shell != null && simulator != null ? differingPixels(shell, simulator) : -1;
        check(differing == 0,
            what + ": "
                + (differing < 0 ? "missing or of another size" : differing + " pixels differ"));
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
        File simulatorTurned = new File(work, "simulator-turned.png");
        File shellTurned = new File(work, "shell-turned.png");
        for (File f : new File[] {simulatorShot, shellShot, simulatorTurned, shellTurned})
            f.delete();
        List<Event> replay = readReplay(replayFile);
        nativeCaptureLog();

        // Nothing runs before the surface exists.
        final int[] finishRequests = {0};
        TzRenderer renderer = new TzRenderer() {
            @Override
            public void onFinishRequested() {
                finishRequests[0]++;
            }
        };
        renderer.onDrawFrame();
        check(!renderer.tick(), "no tick before the surface");
        TzInput.touchBegan(0, 1, 1);
        TzRenderer.onPause();
        check(log().contains("jni: nativeDraw before nativeInit, ignored")
                && log().contains("jni: nativeTouchBegan before nativeInit, ignored")
                && log().contains("jni: nativeOnPause before nativeInit, ignored"),
            "calls before nativeInit are refused with a log line");

        runSimulator(tzgame, data, replayFile, work, frames, width, height, simulatorShot);
        // The turned phone has drawn two frames more (the taps on the bars, the turn).
        runSimulator(tzgame, data, replayFile, work, frames + 2, height, width, simulatorTurned);

        check(nativeUseNullAudio(), "null audio backend");
        KeyboardRecorder keyboard = new KeyboardRecorder();
        TzInput.setTextInput(keyboard);
        TzRenderer.setPaths(data, update.getPath());
        renderer.onSurfaceCreated(width, height);
        renderer.onSurfaceChanged(width, height);
        check(log().contains("board ready: 40 pieces face down"), "the sample's scripts ran from " + data);
        check(log().contains("update folder \"" + update.getPath() + "/\""), "update folder set");

        TzRenderer.setPaths("/elsewhere", null);
        check(log().contains("jni: nativeSetPaths after nativeInit, ignored"),
                "the folders cannot change once the game runs");

        ExecutorService uiThread = Executors.newSingleThreadExecutor();
        final Fit fit = new Fit(width, height);
        int next = 0;
        for (long frame = 0; frame < frames; ++frame) {
            final List<Event> now = new ArrayList<>();
            while (next < replay.size() && replay.get(next).frame <= frame) now.add(replay.get(next++));
            uiThread
                .submit(() -> {
                    for (Event e : now) deliver(e, fit);
                })
                .get();
            String audioBefore = audioCalls();
            renderer.stepFrame();
            String audio = audioCalls();
            if (frame == 0) {
                check((audioBefore + audio).contains("playBackgroundMusic " + data + "/data/audio/bgm.wav loop=1"),
                        "the music plays: " + (audioBefore + audio).trim());
            }
            for (Event e : now) {
                if (e.kind.equals("pause")) {
                    check(audio.equals("stopBackgroundMusic release=1\npauseAll\n"),
                            "pause stops the music and pauses the effects: " + audio.trim());
                }
                if (e.kind.equals("resume")) {
                    check(audio.startsWith("resumeAll\n")
                                    && audio.contains("playBackgroundMusic " + data + "/data/audio/bgm.wav loop=1"),
                            "resume resumes the effects and replays the music: " + audio.trim());
                }
            }
        }
        uiThread.shutdown();
        check(log().contains("demo: piece 2 moves"), "the tap on Move reached the button");
        check(log().contains("demo: typed Ann") && log().contains("demo: typed na"),
                "typed text reached the name field");
        check(keyboard.taken().equals(List.of("show 0 0")), "the name field asked the shell for the keyboard");

        expectSameFrame(shellShot, simulatorShot, "the shell's last frame equals the simulator's");
        // The second piece of the red front now stands in the middle column.
        BufferedImage shell = ImageIO.read(shellShot);
        if (shell != null) {
            int red = shell.getRGB(Math.round(fit.x(371)), Math.round(fit.y(318))) & 0xffffff;
            check(red == 0xc43028, String.format("the moved piece is drawn: #%06x", red));
        }

        // Taps on the bars beside the picture reach nothing, not even the Move button level
        // with them.
        int moves = logCount("moves");
        for (float[] tap :
            new float[][] {{fit.left / 2, fit.y(20)}, {width - fit.left / 2, fit.y(20)}}) {
            TzInput.touchBegan(5, tap[0], tap[1]);
            TzInput.touchEnded(5, tap[0], tap[1]);
        }
        renderer.stepFrame();
        check(fit.left > 0 && logCount("moves") == moves, "taps on the side bars reach nothing");

        // The phone turns: the surface is now height x width, the picture re-fitted.
        renderer.onSurfaceChanged(height, width);
        renderer.stepFrame();
        expectSameFrame(
            shellTurned, simulatorTurned, "turned, the shell's frame equals the simulator's");
        final Fit turned = new Fit(height, width);
        TzInput.touchBegan(6, turned.x(724), turned.top / 2);
        TzInput.touchEnded(6, turned.x(724), turned.top / 2);
        renderer.stepFrame();
        check(turned.top > 0 && logCount("moves") == moves, "a tap on the top bar reaches nothing");

        // Two pointers at once: the one on Move clicks it while the other is down elsewhere
        // (buttons follow one touch: the first to end ends the press); a cancelled one does
        // not click.
        TzInput.touchBegan(7, turned.x(724), turned.y(20));
        TzInput.touchBegan(8, turned.x(100), turned.y(300));
        TzInput.touchesMoved(new int[] {8, 7}, new float[] {turned.x(110), turned.x(725)},
            new float[] {turned.y(310), turned.y(21)});
        TzInput.touchEnded(7, turned.x(725), turned.y(21));
        TzInput.touchEnded(8, turned.x(110), turned.y(310));
        renderer.stepFrame();
        check(log().contains("demo: piece 3 moves"), "pointer 7 clicked Move while pointer 8 was down");
        TzInput.touchBegan(9, turned.x(724), turned.y(20));
        TzInput.touchesCancelled(
            new int[] {9}, new float[] {turned.x(724)}, new float[] {turned.y(20)});
        renderer.stepFrame();
        check(!log().contains("demo: piece 4 moves"), "a cancelled touch does not click");
        TzInput.touchesMoved(new int[] {1, 2}, new float[] {1}, new float[] {1, 2});
        check(log().contains("nativeTouchesMoved needs three arrays of one length"),
                "arrays of different lengths are refused");

        // A composing keyboard: "ni", "nih" shown marked, then "你好" committed in their place;
        // then an emoji, a 4-byte CJK character and an unpaired surrogate, typed.
        TzInput.setComposingText("ni");
        renderer.stepFrame();
        TzInput.setComposingText("nih");
        renderer.stepFrame();
        check(fieldText().equals("Anna\nnih"), "the composing text is marked: " + fieldText());
        TzInput.insertText("\u4F60\u597D");
        renderer.stepFrame();
        check(fieldText().equals("Anna\u4F60\u597D\n"),
            "the commit replaces the marks: " + fieldText());
        TzInput.deleteSurroundingText(2, 0); // the field holds 16 bytes at most
        TzInput.insertText("\uD83D\uDE00\uD840\uDC00\uD800");
        renderer.stepFrame();
        byte[] typed = nativeFieldText();
        byte[] expected = "Anna\uD83D\uDE00\uD840\uDC00\uFFFD\n".getBytes(StandardCharsets.UTF_8);
        check(java.util.Arrays.equals(typed, expected),
            "typed text arrives as UTF-8, the lone surrogate replaced: " + fieldText());
        TzInput.setComposingText("x");
        TzInput.deleteSurroundingText(3, 0); // the replacement character and the CJK one
        renderer.stepFrame();
        check(fieldText().equals("Anna\uD83D\uDE00\nx"), "delete surrounding text: " + fieldText());
        TzInput.finishComposingText();
        renderer.stepFrame();
        check(fieldText().equals("Anna\uD83D\uDE00x\n"),
            "finishing commits the marks: " + fieldText());

        // Calls from another thread wait for the GL thread's next frame.
        elsewhere(() -> renderer.onSurfaceChanged(width / 2, height / 2));
        check(nativeFrameSize().equals(height + "x" + width),
            "a size change from elsewhere waits: " + nativeFrameSize());
        renderer.stepFrame();
        check(nativeFrameSize().equals(width / 2 + "x" + height / 2),
            "a size change from another thread takes effect at the next frame: "
                + nativeFrameSize());
        elsewhere(() -> renderer.onSurfaceChanged(height, width));
        elsewhere(renderer::stepFrame);
        check(!log().contains("off the GL thread"), "nothing from another thread is refused");
        renderer.stepFrame();
        check(nativeFrameSize().equals(height + "x" + width), "and back: " + nativeFrameSize());

        // Back closes the window on top; at the root it reaches the renderer's callback. The
        // window's close button comes from the sample's skins, through the update folder.
        File skins = new File(
            new File(data).getAbsoluteFile().getParentFile().getParentFile().getParentFile(),
            "examples/demo/kernal");
        new File(update, "kernal").mkdirs();
        for (String name : new String[] {"close-normal.png", "close-selected.png"}) {
            Files.copy(new File(skins, name).toPath(), new File(update, "kernal/" + name).toPath(),
                java.nio.file.StandardCopyOption.REPLACE_EXISTING);
        }
        nativeWatchKeys();
        nativeOpenWindow();
        renderer.stepFrame();
        check(nativeWindowShown(), "a window is open");
        TzInput.backKey();
        renderer.stepFrame();
        check(!nativeWindowShown() && finishRequests[0] == 0, "Back closed it");
        TzInput.menuKey();
        TzInput.backKey();
        renderer.stepFrame();
        check(finishRequests[0] == 1,
            "Back at the root asks the renderer to finish: " + finishRequests[0]);
        check(nativeKeyCounts().equals("back=2 menu=1"), "back and menu keys: " + nativeKeyCounts());

        System.out.println(failures == 0 ? "TzPlayTest passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
