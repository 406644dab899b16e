// The Java side of the library's life-cycle tests: a host that loads the library, starts the
// game, hands it frames, touches, keys and text, and answers its requests.
package org.zintra.nativetest;

import java.nio.ByteBuffer;
import java.util.concurrent.atomic.AtomicInteger;
import org.zintra.game.ZintraActivity;

public final class LifecycleHost {
    private LifecycleHost() {}

    private static volatile Thread engineThread;
    private static final AtomicInteger callsOffEngineThread = new AtomicInteger();
    private static volatile String lastStrayThread = "";
    private static ByteBuffer pixels;

    /** Loads the native library (its load hook connects the game) and installs a first host. */
    public static void install(String libraryPath) {
        ZintraActivity.loadLibrary(libraryPath);
        recreate("first");
    }

    /** A new activity object replaces the old one, as when the host activity is recreated. */
    public static void recreate(String name) {
        ZintraActivity.setInstance(new RecordingGame(name));
    }

    private static ZintraActivity game() {
        return (ZintraActivity) ZintraActivity.getInstance();
    }

    /** Requests the installed activity has recorded, one per line. */
    public static String takeCalls() {
        return ((RecordingGame) game()).takeCalls();
    }

    /** Called by every recorded request: counts those made off the game's thread. */
    static void noteCaller() {
        Thread t = Thread.currentThread();
        if (t != engineThread) {
            callsOffEngineThread.incrementAndGet();
            lastStrayThread = t.getName();
        }
    }

    /** How many requests came on another thread than the one that started the game. */
    public static int callsOffEngineThread() {
        return callsOffEngineThread.getAndSet(0);
    }

    public static String lastStrayThread() {
        return lastStrayThread;
    }

    /** Starts the game on this thread, which becomes its thread, with a direct buffer to draw in. */
    public static boolean start(String writable, String assets, int width, int height) {
        engineThread = Thread.currentThread();
        pixels = ByteBuffer.allocateDirect(width * height * 4);
        return game().gameStart(writable, assets, width, height);
    }

    /** The surface changes size, and the buffer with it. */
    public static void resize(int width, int height) {
        pixels = ByteBuffer.allocateDirect(width * height * 4);
        game().gameSurfaceChanged(width, height);
    }

    public static boolean frame() {
        return game().gameFrame(pixels);
    }

    /** A frame into a buffer of the caller's choice. */
    public static boolean frameInto(ByteBuffer buffer) {
        return game().gameFrame(buffer);
    }

    public static ByteBuffer heapBuffer(int bytes) {
        return ByteBuffer.allocate(bytes);
    }

    public static ByteBuffer directBuffer(int bytes) {
        return ByteBuffer.allocateDirect(bytes);
    }

    /** The buffer the latest frames went to. */
    public static ByteBuffer pixels() {
        return pixels;
    }

    public static void touchBegan(int id, float x, float y) { game().gameTouchBegan(id, x, y); }
    public static void touchMoved(int id, float x, float y) { game().gameTouchMoved(id, x, y); }
    public static void touchEnded(int id, float x, float y) { game().gameTouchEnded(id, x, y); }
    public static void touchCancelled(int id, float x, float y) {
        game().gameTouchCancelled(id, x, y);
    }
    public static void backKey() { game().gameBackKey(); }
    public static void textInput(String text) { game().gameTextInput(text); }
    public static void textDelete() { game().gameTextDelete(); }
    public static void textDone() { game().gameTextDone(); }
    public static int chargeExchange(String productId) {
        return game().gameChargeExchange(productId);
    }

    public static void pause() { game().gamePause(); }
    public static void resume() { game().gameResume(); }
    public static void shutdown() { game().gameShutdown(); }

    /** The SDK's init answer from a thread of the host's SDK, as a phone's SDK gives it. */
    public static void answerInit(boolean success) throws InterruptedException {
        Thread sdk = new Thread(() -> game().moxuSdkInitCall(success), "host-sdk");
        sdk.start();
        sdk.join();
    }

    /** A frame from a thread that did not start the game. */
    public static boolean frameFromAnotherThread() throws InterruptedException {
        boolean[] drawn = new boolean[1];
        Thread other = new Thread(() -> drawn[0] = game().gameFrame(pixels), "stray");
        other.start();
        other.join();
        return drawn[0];
    }

    /**
     * A whole run on a render thread of its own: start, `frames` frames, shut-down. Whether it
     * started and every frame was drawn.
     */
    public static boolean runOnRenderThread(String writable, String assets, int width, int height,
            int frames) throws InterruptedException {
        boolean[] ok = new boolean[1];
        Thread render = new Thread(() -> {
            if (!start(writable, assets, width, height)) return;
            boolean all = true;
            for (int i = 0; i < frames; i++) all &= frame();
            shutdown();
            ok[0] = all;
        }, "render");
        render.start();
        render.join();
        return ok[0];
    }
}
