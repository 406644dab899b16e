// The game's picture in the window, and the mouse and keys turned into touches and the back key.
package org.zintra.javahost;

import java.awt.Color;
import java.awt.Dimension;
import java.awt.Graphics;
import java.awt.Point;
import java.awt.Toolkit;
import java.awt.Transparency;
import java.awt.color.ColorSpace;
import java.awt.datatransfer.DataFlavor;
import java.awt.datatransfer.UnsupportedFlavorException;
import java.awt.event.ActionEvent;
import java.awt.event.ComponentAdapter;
import java.awt.event.ComponentEvent;
import java.awt.event.KeyAdapter;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.image.BufferedImage;
import java.awt.image.ComponentColorModel;
import java.awt.image.DataBuffer;
import java.awt.image.DataBufferByte;
import java.awt.image.Raster;
import java.awt.image.WritableRaster;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.util.function.Consumer;
import javax.swing.AbstractAction;
import javax.swing.JComponent;
import javax.swing.JPanel;
import javax.swing.KeyStroke;
import javax.swing.SwingUtilities;

/**
 * The left mouse button is finger 0; Escape is the back key. While the game wants the keyboard
 * (an edit box has the focus), typed characters, Backspace, Enter and a paste (Ctrl+V) go to it,
 * as a phone's on-screen keyboard would send them.
 */
final class GamePanel extends JPanel implements RenderLoop.FrameSink {
    private static final long serialVersionUID = 1L;
    private static final int MOUSE_POINTER = 0;

    private transient RenderLoop loop;
    private transient Consumer<Boolean> onEnded;
    // The frame on show; the render thread fills a spare and swaps it in.
    private final transient Object frameLock = new Object();
    private transient BufferedImage front;
    private transient BufferedImage spare;
    private boolean pressed;
    // Set from the render thread (the game's request), read on Swing's.
    private volatile boolean keyboardWanted;

    GamePanel(int width, int height) {
        setPreferredSize(new Dimension(width, height));
        setBackground(Color.BLACK);
        setFocusable(true);
        MouseAdapter mouse = new MouseAdapter() {
            @Override
            public void mousePressed(MouseEvent e) {
                if (!SwingUtilities.isLeftMouseButton(e) || pressed) return;
                pressed = true;
                requestFocusInWindow();
                touch(e.getPoint(), Phase.BEGAN);
            }

            @Override
            public void mouseDragged(MouseEvent e) {
                if (pressed) touch(e.getPoint(), Phase.MOVED);
            }

            @Override
            public void mouseReleased(MouseEvent e) {
                if (!SwingUtilities.isLeftMouseButton(e) || !pressed) return;
                pressed = false;
                touch(e.getPoint(), Phase.ENDED);
            }
        };
        addMouseListener(mouse);
        addMouseMotionListener(mouse);
        // A held Escape repeats its press; the back key is one press and release.
        getInputMap(JComponent.WHEN_IN_FOCUSED_WINDOW)
                .put(KeyStroke.getKeyStroke(KeyEvent.VK_ESCAPE, 0, true), "back");
        getActionMap().put("back", new AbstractAction() {
            private static final long serialVersionUID = 1L;

            @Override
            public void actionPerformed(ActionEvent e) {
                if (loop != null) loop.post(game -> game.gameBackKey());
            }
        });
        addKeyListener(new KeyAdapter() {
            @Override
            public void keyTyped(KeyEvent e) {
                char c = e.getKeyChar();
                // Control characters (Backspace, Enter, Escape, Ctrl+letters) are keys, not text.
                if (!keyboardWanted || c < 0x20 || c == 0x7f || c == KeyEvent.CHAR_UNDEFINED
                        || e.isControlDown() || e.isAltDown()) {
                    return;
                }
                text(String.valueOf(c));
            }

            @Override
            public void keyPressed(KeyEvent e) {
                if (!keyboardWanted || loop == null) return;
                switch (e.getKeyCode()) {
                    case KeyEvent.VK_BACK_SPACE: loop.post(game -> game.gameTextDelete()); break;
                    case KeyEvent.VK_ENTER: loop.post(game -> game.gameTextDone()); break;
                    case KeyEvent.VK_V:
                        if (e.isControlDown()) paste();
                        break;
                    default: break;
                }
            }
        });
        addComponentListener(new ComponentAdapter() {
            @Override
            public void componentResized(ComponentEvent e) {
                if (loop != null) loop.resize(getWidth(), getHeight());
            }
        });
    }

    private enum Phase { BEGAN, MOVED, ENDED, CANCELLED }

    /** `onEnded` hears, on Swing's thread, whether the game had started. */
    void attach(RenderLoop loop, Consumer<Boolean> onEnded) {
        this.loop = loop;
        this.onEnded = onEnded;
    }

    /** From any thread: whether the game wants typed text now. */
    void setKeyboardWanted(boolean wanted) {
        keyboardWanted = wanted;
    }

    private void text(String typed) {
        if (loop != null && !typed.isEmpty()) loop.post(game -> game.gameTextInput(typed));
    }

    private void paste() {
        try {
            Object data = Toolkit.getDefaultToolkit().getSystemClipboard()
                    .getData(DataFlavor.stringFlavor);
            if (data instanceof String) text((String) data);
        } catch (UnsupportedFlavorException | IOException | IllegalStateException nothing) {
            // Nothing to paste, or the clipboard is busy: as if the keys had not been pressed.
        }
    }

    /** The finger cannot be lifted while the game is away (an ad over it, the window gone). */
    void cancelTouch() {
        if (!pressed) return;
        pressed = false;
        touch(Float.NaN, Float.NaN, Phase.CANCELLED);  // no place: where it was last stands
    }

    private void touch(Point p, Phase phase) {
        touch(p.x, p.y, phase);
    }

    private void touch(float x, float y, Phase phase) {
        if (loop == null) return;
        loop.post(game -> {
            switch (phase) {
                case BEGAN: game.gameTouchBegan(MOUSE_POINTER, x, y); break;
                case MOVED: game.gameTouchMoved(MOUSE_POINTER, x, y); break;
                case ENDED: game.gameTouchEnded(MOUSE_POINTER, x, y); break;
                case CANCELLED: game.gameTouchCancelled(MOUSE_POINTER, x, y); break;
            }
        });
    }

    // ---- on the render thread ----

    @Override
    public void show(ByteBuffer rgba, int width, int height) {
        BufferedImage image = spare;
        if (image == null || image.getWidth() != width || image.getHeight() != height) {
            image = newImage(width, height);
        }
        byte[] bytes = ((DataBufferByte) image.getRaster().getDataBuffer()).getData();
        rgba.get(0, bytes, 0, Math.min(bytes.length, rgba.capacity()));
        synchronized (frameLock) {
            spare = front;
            front = image;
        }
        repaint();
    }

    @Override
    public void ended(boolean started) {
        SwingUtilities.invokeLater(() -> onEnded.accept(started));
    }

    // The library's bytes as they are: red, green, blue and a fourth byte left unread (the game
    // draws opaque frames).
    private static BufferedImage newImage(int width, int height) {
        ComponentColorModel model = new ComponentColorModel(
                ColorSpace.getInstance(ColorSpace.CS_sRGB), new int[] {8, 8, 8}, false, false,
                Transparency.OPAQUE, DataBuffer.TYPE_BYTE);
        WritableRaster raster = Raster.createInterleavedRaster(DataBuffer.TYPE_BYTE, width, height,
                width * 4, 4, new int[] {0, 1, 2}, null);
        return new BufferedImage(model, raster, false, null);
    }

    // ---- on Swing's thread ----

    @Override
    protected void paintComponent(Graphics g) {
        super.paintComponent(g);
        synchronized (frameLock) {
            if (front != null) g.drawImage(front, 0, 0, null);
        }
    }
}
