// The host activity's side of the native library: the methods the game calls and its answers.
package org.zintra.game;

/**
 * The game calls these methods on the instance {@link #getInstance} returns, always from its
 * own thread; the host answers through the native methods, from whichever thread it likes. This
 * class holds the contract only: an embedding host (the Android activity with its advertising
 * and cash-out SDK) overrides the requests and installs itself with {@link #setInstance}.
 */
public class ZintraActivity {
    private static volatile ZintraActivity instance;

    public static Object getInstance() {
        return instance;
    }

    public static void setInstance(ZintraActivity activity) {
        instance = activity;
    }

    /** Loads the native library from a file; its load hook connects the game to this class. */
    public static void loadLibrary(String path) {
        System.load(path);
    }

    // ---- requests from the game; until a host overrides them they answer nothing ----

    /** Later answered once through {@link #moxuSdkInitCall}. */
    public void moxuInit() {}

    public void showBanner() {}

    public void hideBanner() {}

    /** adType 0 interstitial, 1 rewarded video; later answered through {@link #showVideoCall}. */
    public void showAd(int adType, String placement) {}

    /** Later answered through {@link #exchangePPCall}. */
    public void exchangePP(String email, String productId) {}

    /** Later answered through {@link #exchangeListAllCall} with the list as JSON text. */
    public void exchangeListAll() {}

    public void eventLog(String eventName, String firstKey, String firstValue, String secondKey,
            String secondValue) {}

    public void showComment() {}

    public void openApp(String packageName) {}

    public boolean isExistApp(String packageName) {
        return false;
    }

    // ---- answers to the game ----

    public native void moxuSdkInitCall(boolean success);

    /** code 0 shown (watched to the end), 302 rewarded video not ready, anything else failed. */
    public native void showVideoCall(int adType, int code);

    public native void exchangePPCall(boolean success);

    /** {"code":0,"data":[{"taskId":..,"cashType":..,"exchangeAmount":..,"exchangeStatus":..,
     * "exchangeTime": milliseconds}, ...]} */
    public native void exchangeListAllCall(String json);
}
