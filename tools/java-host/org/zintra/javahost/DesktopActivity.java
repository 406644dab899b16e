// The host's side of the game's requests, as a phone host answers them: ads, a banner, the
// exchange service, installed apps and the analytics log.
package org.zintra.javahost;

import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;
import java.util.function.IntConsumer;
import org.zintra.game.ZintraActivity;

/**
 * The game calls these on its own thread (the render thread), in the middle of a frame, so none
 * of them waits: the screen's parts change on Swing's thread, the SDK and the exchange service
 * answer from a thread of their own, through the native answer methods, as a phone's SDK does.
 */
final class DesktopActivity extends ZintraActivity {
    /** What the requests need of the window. */
    interface Screen {
        /** Shows the ad; `done` gets the result code once it is closed (0 shown to the end). */
        void showAd(int adType, String placement, IntConsumer done);

        void setBannerVisible(boolean visible);

        /** An edit box of the game has the focus (true) or none has it any more. */
        void setKeyboardVisible(boolean visible);
    }

    static final int INTERSTITIAL = 0;
    static final int REWARDED_VIDEO = 1;
    static final int NOT_READY = 302;
    static final int FAILED = 1;
    private static final long CLOSE_WAIT_SECONDS = 3;

    private final HostOptions options;
    private final HostLog log;
    private final HostLog events;
    private final ExchangeFile exchange;
    private final Screen screen;
    // One thread, so the SDK's answers keep the order of the requests.
    private final ExecutorService service = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "host-sdk");
        t.setDaemon(true);
        return t;
    });

    DesktopActivity(HostOptions options, HostLog log, HostLog events, ExchangeFile exchange,
            Screen screen) {
        this.options = options;
        this.log = log;
        this.events = events;
        this.exchange = exchange;
        this.screen = screen;
    }

    /** Lets the SDK's thread finish what it was asked (the game's word on a charge among it). */
    void close() {
        service.shutdown();
        try {
            if (!service.awaitTermination(CLOSE_WAIT_SECONDS, TimeUnit.SECONDS)) {
                log.line("host", "the SDK's thread did not finish in time; its last work is lost");
            }
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        }
    }

    /**
     * On the render thread, once the game runs and before its first frame (so before any request
     * or list reaches the service): the exchange service starts as the desktop program's does,
     * with the game's word on every request it was never told was charged.
     */
    void gameStarted() {
        exchange.start(options.exchange, this::gameChargeExchange);
    }

    @Override
    public void moxuInit() {
        service.execute(() -> moxuSdkInitCall(options.ppEnabled));
    }

    @Override
    public void showBanner() {
        screen.setBannerVisible(true);
    }

    @Override
    public void hideBanner() {
        screen.setBannerVisible(false);
    }

    @Override
    public void showAd(int adType, String placement) {
        if (adType != INTERSTITIAL && adType != REWARDED_VIDEO) {
            log.line("ads", "ad type " + adType + " for " + placement + " is unknown; nothing shown");
            return;
        }
        log.line("ads", (adType == REWARDED_VIDEO ? "rewarded video" : "interstitial") + " for "
                + placement);
        switch (options.ads) {
            case NOT_READY:
                service.execute(() -> showVideoCall(adType, NOT_READY));
                break;
            case FAIL:
                service.execute(() -> showVideoCall(adType, FAILED));
                break;
            case OK:
                screen.showAd(adType, placement, code -> showVideoCall(adType, code));
                break;
        }
    }

    @Override
    public void exchangePP(String email, String productId) {
        long now = System.currentTimeMillis();
        service.execute(() -> exchangePPCall(exchange.request(email, productId, now)));
    }

    @Override
    public void exchangeListAll() {
        service.execute(() -> exchangeListAllCall(exchange.listJson()));
    }

    @Override
    public void exchangeCharged(String productId, boolean charged) {
        service.execute(() -> exchange.confirmCharge(productId, charged));
    }

    @Override
    public void eventLog(String eventName, String firstKey, String firstValue, String secondKey,
            String secondValue) {
        StringBuilder line = new StringBuilder(eventName);
        if (!firstKey.isEmpty()) line.append(' ').append(firstKey).append('=').append(firstValue);
        if (!secondKey.isEmpty()) line.append(' ').append(secondKey).append('=').append(secondValue);
        events.line("event", line.toString());
    }

    @Override
    public void setKeyboardVisible(boolean visible) {
        screen.setKeyboardVisible(visible);
    }

    @Override
    public void showComment() {
        log.line("store", "the store's rating page would open here");
    }

    @Override
    public void openApp(String packageName) {
        log.line("store", (isInstalled(packageName) ? "opening " : "the store page of ")
                + packageName + " would open here");
    }

    @Override
    public boolean isExistApp(String packageName) {
        return isInstalled(packageName);
    }

    private boolean isInstalled(String packageName) {
        return packageName != null && options.installed.contains(packageName);
    }
}
