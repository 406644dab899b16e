// The host's window: the game's surface, the banner strip below it, and ads over both.
package org.zintra.javahost;

import java.awt.BorderLayout;
import java.awt.Color;
import java.awt.Dimension;
import java.awt.Font;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.util.function.Consumer;
import java.util.function.IntConsumer;
import javax.swing.JFrame;
import javax.swing.JLabel;
import javax.swing.SwingConstants;
import javax.swing.SwingUtilities;
import javax.swing.WindowConstants;

/**
 * Built and used on Swing's thread; the game's requests reach it from the render thread and are
 * handed over. The game is paused while the window is minimised or an ad covers it, as a phone
 * activity is while another covers it.
 */
final class HostWindow extends JFrame implements DesktopActivity.Screen {
    private static final long serialVersionUID = 1L;
    static final int WIDTH = 450;
    static final int HEIGHT = 800;
    static final int BANNER_HEIGHT = 64;

    private final GamePanel game = new GamePanel(WIDTH, HEIGHT);
    private final JLabel banner = new JLabel("Banner ad", SwingConstants.CENTER);
    private final AdOverlay ad = new AdOverlay();
    private transient RenderLoop loop;
    private int pauses;  // reasons the game is away: minimised, an ad

    HostWindow() {
        super("Zintra (Java host)");
        setDefaultCloseOperation(WindowConstants.DO_NOTHING_ON_CLOSE);
        banner.setOpaque(true);
        banner.setBackground(new Color(34, 28, 90));
        banner.setForeground(new Color(255, 214, 80));
        banner.setFont(banner.getFont().deriveFont(Font.BOLD, 20f));
        banner.setPreferredSize(new Dimension(WIDTH, BANNER_HEIGHT));
        banner.setVisible(false);
        getContentPane().add(game, BorderLayout.CENTER);
        getContentPane().add(banner, BorderLayout.SOUTH);
        setGlassPane(ad);
        pack();
        setResizable(false);
        addWindowListener(new WindowAdapter() {
            @Override
            public void windowIconified(WindowEvent e) {
                away();
            }

            @Override
            public void windowDeiconified(WindowEvent e) {
                back();
            }

            @Override
            public void windowClosing(WindowEvent e) {
                game.cancelTouch();
                if (loop != null) loop.stop();
            }
        });
    }

    GamePanel gamePanel() {
        return game;
    }

    void attach(RenderLoop loop, Consumer<Boolean> onEnded) {
        this.loop = loop;
        game.attach(loop, onEnded);
    }

    private void away() {
        if (pauses++ > 0) return;
        game.cancelTouch();
        loop.post(g -> g.gamePause());
    }

    private void back() {
        if (pauses == 0 || --pauses > 0) return;
        loop.post(g -> g.gameResume());
    }

    // ---- DesktopActivity.Screen, from the render thread ----

    @Override
    public void showAd(int adType, String placement, IntConsumer done) {
        SwingUtilities.invokeLater(() -> {
            if (ad.isBusy()) {
                loop.post(g -> done.accept(DesktopActivity.FAILED));  // one ad at a time
                return;
            }
            away();
            ad.start(adType, placement, code -> {
                back();
                // After the resume, so the answer finds the game running again.
                loop.post(g -> done.accept(code));
            });
        });
    }

    @Override
    public void setKeyboardVisible(boolean visible) {
        game.setKeyboardWanted(visible);
    }

    @Override
    public void setBannerVisible(boolean visible) {
        SwingUtilities.invokeLater(() -> {
            if (banner.isVisible() == visible) return;
            banner.setVisible(visible);
            getContentPane().revalidate();
        });
    }
}
