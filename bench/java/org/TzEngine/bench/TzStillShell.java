package org.TzEngine.bench;

import java.io.File;
import java.lang.management.ManagementFactory;
import java.nio.file.Files;
import org.TzEngine.TzRenderer;

/**
 * A game through the shell's classes in this JVM, as a phone's surface view runs it: one
 * frame every 1/30 s for a number of frames, headless. Prints "<frames> frames, <drawn>
 * drawn", then what the frames after the first `settle` cost (the game started and its
 * screen still): "still: <drawn> drawn, <cpu> ms CPU, <wall> s" (the process's CPU time,
 * every thread's).
 *
 *   TzStillShell <data folder> <frames> on-demand|every-frame <settle>
 *
 * on-demand ticks every frame and draws only the frames that want it (stepFrame);
 * every-frame ticks and draws every frame, as a surface that renders continuously does.
 */
public final class TzStillShell {
    public static void main(String[] args) throws Exception {
        final String data = args[0];
        final int frames = Integer.parseInt(args[1]);
        final boolean everyFrame = args[2].equals("every-frame");
        final int settle = Integer.parseInt(args[3]);
        File update = Files.createTempDirectory("tzgame-still-update").toFile();
        update.deleteOnExit();
        TzRenderer.setPaths(data, update.getPath());
        TzRenderer renderer = new TzRenderer();
        renderer.onSurfaceCreated(800, 480);
        renderer.onSurfaceChanged(800, 480);

        final long interval = 1_000_000_000L / 30;
        long next = System.nanoTime();
        int drawn = 0, drawnBefore = 0;
        long cpuBefore = 0, wallBefore = 0;
        for (int frame = 0; frame < frames; ++frame) {
            if (frame == settle) {
                drawnBefore = drawn;
                cpuBefore = cpuNanos();
                wallBefore = System.nanoTime();
            }
            if (everyFrame) {
                renderer.tick();
                renderer.onDrawFrame();
                drawn++;
            } else if (renderer.stepFrame()) {
                drawn++;
            }
            next += interval;
            long wait = next - System.nanoTime();
            if (wait > 0) Thread.sleep(wait / 1_000_000, (int) (wait % 1_000_000));
        }
        final long cpu = cpuNanos() - cpuBefore, wall = System.nanoTime() - wallBefore;
        renderer.onDestroy();
        System.out.println(frames + " frames, " + drawn + " drawn");
        System.out.printf("still: %d drawn, %.3f ms CPU, %.3f s%n", drawn - drawnBefore, cpu / 1e6,
            wall / 1e9);
    }

    private static long cpuNanos() {
        return ((com.sun.management.OperatingSystemMXBean)
                    ManagementFactory.getOperatingSystemMXBean())
            .getProcessCpuTime();
    }
}
