// A host activity that writes down every request the game makes, and on which thread it came.
package org.zintra.nativetest;

import java.util.ArrayList;
import java.util.List;
import org.zintra.game.ZintraActivity;

public class RecordingGame extends ZintraActivity {
    private final String name;
    private final List<String> calls = new ArrayList<>();

    public RecordingGame(String name) {
        this.name = name;
    }

    /** Every request so far as "instance method arg|arg", then forgets them. */
    public synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    private synchronized void note(String method, Object... args) {
        LifecycleHost.noteCaller();
        List<String> texts = new ArrayList<>();
        for (Object arg : args) texts.add(String.valueOf(arg));
        calls.add(name + " " + method + " " + String.join("|", texts));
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
        return false;
    }
    @Override public void setKeyboardVisible(boolean visible) { note("setKeyboardVisible", visible); }
}
