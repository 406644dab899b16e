// The host activity's side of the native library: the game's life cycle, the methods the game
// calls and its answers.
package org.zintra.game;

import java.nio.ByteBuffer;

/**
 * The game calls the request methods on the instance {@link #getInstance} returns, always from
 * its own thread; the host answers through the answer methods, from whichever thread it likes.
 * This class holds the contract only: an embedding host (the Android activity with its
 * advertising and cash-out SDK) overrides the requests and installs itself with
 * {@link #setInstance}.
 *
 * <p>The life-cycle methods run the game. The thread that calls {@link #gameStart} becomes the
 * game's own thread (the host's render thread): every life-cycle call after it comes from that
 * same thread, and the game's requests are made on it, during those calls. Sizes and positions
 * are in pixels of the host's surface, origin at its top-left corner, y pointing down.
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

    /**
     * After {@code exchangePPCall(true)}: whether the game took the price of the newest accepted
     * request for {@code productId} (true), or withdraws it because the gems were gone (false).
     * A host that keeps its own record of requests marks or removes it.
     */
    public void exchangeCharged(String productId, boolean charged) {}

    public void eventLog(String eventName, String firstKey, String firstValue, String secondKey,
            String secondValue) {}

    public void showComment() {}

    public void openApp(String packageName) {}

    public boolean isExistApp(String packageName) {
        return false;
    }

    /**
     * An edit box of the game took the focus (true: show the keyboard and send what is typed
     * through {@link #gameTextInput}) or the last one let it go (false). Called on the game's
     * thread, during a life-cycle call.
     */
    public void setKeyboardVisible(boolean visible) {}

    // ---- answers to the game ----

    public native void moxuSdkInitCall(boolean success);

    /** code 0 shown (watched to the end), 302 rewarded video not ready, anything else failed. */
    public native void showVideoCall(int adType, int code);

    public native void exchangePPCall(boolean success);

    /** {"code":0,"data":[{"taskId":..,"cashType":..,"exchangeAmount":..,"exchangeStatus":..,
     * "exchangeTime": milliseconds}, ...]} */
    public native void exchangeListAllCall(String json);

    // ---- the game's life cycle, called on the host's render thread ----

    /**
     * Starts the game: its settings and saves go to {@code writableFolder}, its pictures, sounds,
     * layouts and texts are read from {@code assetFolder}, and it draws into a surface of
     * {@code widthPixels} by {@code heightPixels}. False when it cannot start (the reason is in
     * the log); then no other life-cycle call does anything.
     */
    public native boolean gameStart(String writableFolder, String assetFolder, int widthPixels,
            int heightPixels);

    /** The surface now has this size; the next frame's buffer has it too. */
    public native void gameSurfaceChanged(int widthPixels, int heightPixels);

    /**
     * One frame: the game's clock moves on by the real time since the last frame (a long gap
     * counts as a short one) and the frame is drawn into {@code rgba}, a direct buffer of
     * width × height × 4 bytes of the current surface size: rows from the top, four bytes per
     * pixel in the order red, green, blue, alpha. False, with the buffer untouched, while the
     * game is paused or when the buffer is not direct or too small.
     */
    public native boolean gameFrame(ByteBuffer rgba);

    /** A finger (pointer {@code pointerId}) went down at pixel ({@code x}, {@code y}). */
    public native void gameTouchBegan(int pointerId, float x, float y);

    /** That finger moved to pixel ({@code x}, {@code y}). */
    public native void gameTouchMoved(int pointerId, float x, float y);

    /** That finger was lifted at pixel ({@code x}, {@code y}). */
    public native void gameTouchEnded(int pointerId, float x, float y);

    /** The system took the touch away (a gesture of its own, a dialog over the game). */
    public native void gameTouchCancelled(int pointerId, float x, float y);

    /** The back key (or back gesture) was pressed and released. */
    public native void gameBackKey();

    /** Text typed for the edit box that has the focus; ignored while none has it. */
    public native void gameTextInput(String text);

    /** The keyboard's delete key: the character before the caret goes. */
    public native void gameTextDelete();

    /** The keyboard's done (enter) key: the entry ends, as the box's own button would end it. */
    public native void gameTextDone();

    /** {@link #gameChargeExchange}: the game has taken the request's price now. */
    public static final int CHARGE_TAKEN = 0;
    /** {@link #gameChargeExchange}: the game had taken it already. */
    public static final int CHARGE_TAKEN_BEFORE = 1;
    /** {@link #gameChargeExchange}: no such card, or the gems are gone; drop the request. */
    public static final int CHARGE_REFUSED = 2;
    /** {@link #gameChargeExchange}: the game cannot tell now; ask again at a later start. */
    public static final int CHARGE_UNKNOWN = -1;

    /**
     * For a host that keeps its own record of requests: the game's word on one it recorded as
     * accepted but never heard {@link #exchangeCharged} for (the host was ended between the
     * two). Called on the game's thread while it runs, before the host answers any exchange
     * list; one of the CHARGE_ values.
     */
    public native int gameChargeExchange(String productId);

    /** The activity goes to the background: the clock, the music and the effects stop. */
    public native void gamePause();

    /** The activity is back in front: the clock, the music and the effects go on. */
    public native void gameResume();

    /**
     * The activity ends: the game saves what it holds and lets go of its sound device and
     * pictures. No life-cycle call but {@link #gameStart} does anything afterwards.
     */
    public native void gameShutdown();
}
