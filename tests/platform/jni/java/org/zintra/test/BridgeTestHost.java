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

    /** Whether the latest request came on a daemon thread. */
    public static boolean lastCallerWasDaemon() {
        return RecordingActivity.lastCallerWasDaemon;
    }

    /** The SDK-initialised answer, `times` times over, as a host that repeats itself. */
    public static void answerInit(int times) {
        ZintraActivity host = (ZintraActivity) ZintraActivity.getInstance();
        for (int i = 0; i < times; i++) host.moxuSdkInitCall(true);
    }

    /** An exchange list answer `chars` characters long (a JSON text that never ends). */
    public static void answerHugeList(int chars) {
        ZintraActivity host = (ZintraActivity) ZintraActivity.getInstance();
        host.exchangeListAllCall("[" + "0,".repeat(chars / 2));
    }

    /** Each exchange list text as one answer, in order. */
    public static void answerLists(String[] lists) {
        ZintraActivity host = (ZintraActivity) ZintraActivity.getInstance();
        for (String list : lists) host.exchangeListAllCall(list);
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
