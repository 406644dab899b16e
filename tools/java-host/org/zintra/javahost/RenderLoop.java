// The host's render thread: starts the game on itself, runs its frames at 60 a second, hands
// each drawn frame to the window, and passes on the player's input and the window's life cycle.
package org.zintra.javahost;

import java.nio.ByteBuffer;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.function.Consumer;
import org.zintra.game.ZintraActivity;

/**
 * Every life-cycle call of the game is made on this one thread: the window's threads only queue
 * what happened, and the loop delivers it before the next frame.
 */
final class RenderLoop implements Runnable {
    /** Where a drawn frame goes: width × height RGBA bytes, rows from the top. */
    interface FrameSink {
        void show(ByteBuffer rgba, int width, int height);

        /** The loop has ended (the game shut down, or could not start). */
        void ended(boolean started);
    }

    private static final long FRAME_NANOS = 1_000_000_000L / 60;

    private final ZintraActivity game;
    private final HostOptions options;
    private final FrameSink sink;
    private final HostLog log;
    private final Runnable started;
    private final ConcurrentLinkedQueue<Consumer<ZintraActivity>> input =
            new ConcurrentLinkedQueue<>();
    private volatile boolean running = true;
    private volatile int wantedWidth;
    private volatile int wantedHeight;
    private int width;
    private int height;
    private ByteBuffer pixels;

    /** `started` runs on this thread once the game has started, before its first frame. */
    RenderLoop(ZintraActivity game, HostOptions options, int width, int height, FrameSink sink,
            HostLog log, Runnable started) {
        this.game = game;
        this.started = started;
        this.options = options;
        this.sink = sink;
        this.log = log;
        this.wantedWidth = width;
        this.wantedHeight = height;
    }

    /** From any thread: run on the render thread before the next frame. */
    void post(Consumer<ZintraActivity> call) {
        input.add(call);
    }

    /** From any thread: the surface now has this size (ignored when empty). */
    void resize(int width, int height) {
        if (width < 1 || height < 1) return;
        wantedWidth = width;
        wantedHeight = height;
    }

    /** From any thread: shut the game down after the frame under way. */
    void stop() {
        running = false;
    }

    @Override
    public void run() {
        try {
            play();
        } catch (UnsatisfiedLinkError notInLibrary) {
            log.line("game", "the library lacks a life-cycle entry: " + notInLibrary.getMessage());
            sink.ended(false);
        }
    }

    private void play() {
        width = wantedWidth;
        height = wantedHeight;
        pixels = ByteBuffer.allocateDirect(width * height * 4);
        if (!game.gameStart(options.data.toString(), options.assets.toString(), width, height)) {
            log.line("game", "the game did not start (its log says why)");
            sink.ended(false);
            return;
        }
        started.run();
        long next = System.nanoTime();
        while (running) {
            followSize();
            for (Consumer<ZintraActivity> call; (call = input.poll()) != null;) call.accept(game);
            if (game.gameFrame(pixels)) sink.show(pixels, width, height);
            next += FRAME_NANOS;
            long wait = next - System.nanoTime();
            if (wait > 0) {
                try {
                    Thread.sleep(wait / 1_000_000, (int) (wait % 1_000_000));
                } catch (InterruptedException stopAsked) {
                    running = false;
                }
            } else {
                next = System.nanoTime();  // behind: no burst of frames to catch up
            }
        }
        game.gameShutdown();
        sink.ended(true);
    }

    private void followSize() {
        int w = wantedWidth;
        int h = wantedHeight;
        if (w == width && h == height) return;
        width = w;
        height = h;
        pixels = ByteBuffer.allocateDirect(w * h * 4);
        game.gameSurfaceChanged(w, h);
    }
}
