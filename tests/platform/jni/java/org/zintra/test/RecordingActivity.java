// A host activity that writes down every request the game makes, for the bridge tests.
package org.zintra.test;

import java.util.ArrayList;
import java.util.List;
import org.zintra.game.ZintraActivity;

public class RecordingActivity extends ZintraActivity {
    private final String name;
    private final List<String> calls = new ArrayList<>();
    /** Whether the thread of the latest request was a daemon (one the library attached). */
    static volatile boolean lastCallerWasDaemon;

    public RecordingActivity(String name) {
        this.name = name;
    }

    /** Every request so far as "instance method arg|arg", then forgets them. */
    public synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    private synchronized void note(String method, Object... args) {
        lastCallerWasDaemon = Thread.currentThread().isDaemon();
        List<String> texts = new ArrayList<>();
        for (Object arg : args) texts.add(String.valueOf(arg));
        calls.add(name + " " + method + " " + String.join("|", texts));
        if (texts.contains("throws")) throw new IllegalStateException("host failed on purpose");
    }

    @Override public void moxuInit() { note("moxuInit"); }
    @Override public void showBanner() { note("showBanner"); }
    @Override public void hideBanner() { note("hideBanner"); }
    @Override public void showAd(int adType, String placement) { note("showAd", adType, placement); }
    @Override public void exchangePP(String email, String productId) {
        note("exchangePP", email, productId);
    }
    @Override public void exchangeListAll() { note("exchangeListAll"); }
    @Override public void exchangeCharged(String productId, boolean charged) {
        note("exchangeCharged", productId, charged);
    }
    @Override public void eventLog(String eventName, String firstKey, String firstValue,
            String secondKey, String secondValue) {
        note("eventLog", eventName, firstKey, firstValue, secondKey, secondValue);
    }
    @Override public void showComment() { note("showComment"); }
    @Override public void openApp(String packageName) { note("openApp", packageName); }
    @Override public boolean isExistApp(String packageName) {
        note("isExistApp", packageName);
        return packageName.equals("installed.app");
    }
}
