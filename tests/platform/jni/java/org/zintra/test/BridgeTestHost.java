// The Java side of the bridge tests: loads the library, installs recording hosts, answers from
// many threads at once.
package org.zintra.test;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import org.zintra.game.ZintraActivity;

public final class BridgeTestHost {
    private BridgeTestHost() {}

    /** Loads the native library (its load hook connects the game) and installs a first host. */
    public static void install(String libraryPath) {
        ZintraActivity.loadLibrary(libraryPath);
        recreate("first");
    }

    /** A new activity object replaces the old one, as when the host activity is recreated. */
    public static void recreate(String name) {
        ZintraActivity.setInstance(new RecordingActivity(name));
    }

    /** Requests every installed activity has recorded, one per line. */
    public static String takeCalls() {
        return ((RecordingActivity) ZintraActivity.getInstance()).takeCalls();
    }

    /**
     * Each of `threads` threads gives all four answers, all threads released together, and
     * returns when every thread has finished.
     */
    public static void answerFromThreads(int threads, String exchangeList)
            throws InterruptedException {
        ZintraActivity host = (ZintraActivity) ZintraActivity.getInstance();
        CountDownLatch start = new CountDownLatch(1);
        List<Thread> started = new ArrayList<>();
        for (int i = 0; i < threads; i++) {
            Thread t = new Thread(() -> {
                try {
                    start.await();
                } catch (InterruptedException e) {
                    return;
                }
                host.moxuSdkInitCall(true);
                host.showVideoCall(1, 302);
                host.exchangePPCall(true);
                host.exchangeListAllCall(exchangeList);
            });
            t.start();
            started.add(t);
        }
        start.countDown();
        for (Thread t : started) t.join();
    }
}
