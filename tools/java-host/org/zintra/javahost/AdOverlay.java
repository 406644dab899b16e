// A full-window advertisement over the game: a countdown, then a close button; a skip button
// all along. Rewarded videos pay only when watched to the end.
package org.zintra.javahost;

import java.awt.Color;
import java.awt.Font;
import java.awt.GridBagConstraints;
import java.awt.GridBagLayout;
import java.awt.Insets;
import java.awt.event.MouseAdapter;
import javax.swing.JButton;
import javax.swing.JLabel;
import javax.swing.JPanel;
import javax.swing.SwingConstants;
import java.util.function.IntConsumer;
import javax.swing.Timer;

/** The window's glass pane while an ad shows; Swing's thread only. */
final class AdOverlay extends JPanel {
    private static final long serialVersionUID = 1L;
    static final int REWARDED_SECONDS = 5;
    static final int INTERSTITIAL_SECONDS = 3;
    private static final int SHOWN = 0;
    private static final int SKIPPED = 1;

    private final JLabel title = new JLabel("", SwingConstants.CENTER);
    private final JLabel countdown = new JLabel("", SwingConstants.CENTER);
    private final JButton skip = new JButton("Skip");
    private final JButton close = new JButton("Close");
    private transient Timer timer;
    private transient IntConsumer done;
    private int adType;
    private int secondsLeft;

    AdOverlay() {
        setOpaque(true);
        setBackground(new Color(12, 14, 40));
        setLayout(new GridBagLayout());
        // The game below must not get the clicks meant for the ad.
        addMouseListener(new MouseAdapter() {});
        title.setForeground(Color.WHITE);
        title.setFont(title.getFont().deriveFont(Font.BOLD, 22f));
        countdown.setForeground(new Color(255, 210, 90));
        countdown.setFont(countdown.getFont().deriveFont(18f));
        GridBagConstraints c = new GridBagConstraints();
        c.gridx = 0;
        c.insets = new Insets(12, 12, 12, 12);
        add(title, c);
        add(countdown, c);
        add(close, c);
        add(skip, c);
        skip.addActionListener(e -> finish(
                adType == DesktopActivity.REWARDED_VIDEO ? SKIPPED : SHOWN));
        close.addActionListener(e -> finish(SHOWN));
    }

    /** An ad is on show and has not been answered yet. */
    boolean isBusy() {
        return done != null;
    }

    /** Shows one ad; `done` gets 0 when it was shown (to the end, for a rewarded one), 1 not. */
    void start(int adType, String placement, IntConsumer done) {
        this.adType = adType;
        this.done = done;
        boolean rewarded = adType == DesktopActivity.REWARDED_VIDEO;
        title.setText((rewarded ? "Rewarded video" : "Advertisement") + " — " + placement);
        secondsLeft = rewarded ? REWARDED_SECONDS : INTERSTITIAL_SECONDS;
        close.setEnabled(false);
        skip.setVisible(true);
        tick();
        timer = new Timer(1000, e -> {
            secondsLeft--;
            tick();
        });
        timer.start();
        setVisible(true);
    }

    private void tick() {
        boolean rewarded = adType == DesktopActivity.REWARDED_VIDEO;
        if (secondsLeft > 0) {
            countdown.setText((rewarded ? "Reward in " : "Close in ") + secondsLeft + " s");
            return;
        }
        if (timer != null) timer.stop();
        countdown.setText(rewarded ? "Reward earned" : "");
        close.setEnabled(true);
        skip.setVisible(false);
    }

    private void finish(int code) {
        if (timer != null) timer.stop();
        timer = null;
        setVisible(false);
        IntConsumer answer = done;
        done = null;
        if (answer != null) answer.accept(code);
    }
}
