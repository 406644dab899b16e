// A desktop Java host for the native library, standing in for the phone's activity: loads
// libzintra.so, opens a 450 × 800 window and runs the game on a render thread of its own.
package org.zintra.javahost;

import java.io.IOException;
import java.nio.file.Files;
import java.util.concurrent.atomic.AtomicReference;
import javax.swing.SwingUtilities;
import org.zintra.game.ZintraActivity;

public final class JavaHost {
    private static final long SHUTDOWN_WAIT_MILLIS = 5000;

    private JavaHost() {}

    public static void main(String[] args) throws Exception {
        HostOptions options;
        try {
            options = HostOptions.parse(args);
        } catch (IllegalArgumentException bad) {
            if (!bad.getMessage().isEmpty()) System.err.println("java-host: " + bad.getMessage());
            System.err.println(HostOptions.USAGE);
            System.exit(bad.getMessage().isEmpty() ? 0 : 2);
            return;
        }
        try {
            Files.createDirectories(options.data);
        } catch (IOException failed) {
            System.err.println("java-host: cannot use the data folder " + options.data + ": "
                    + failed.getMessage());
            System.exit(2);
        }
        HostLog log = new HostLog(null);
        HostLog events = options.eventLog == null ? log : new HostLog(options.eventLog);
        ExchangeFile exchange = new ExchangeFile(options.data, log);

        AtomicReference<HostWindow> made = new AtomicReference<>();
        SwingUtilities.invokeAndWait(() -> made.set(new HostWindow()));
        HostWindow window = made.get();
        DesktopActivity activity = new DesktopActivity(options, log, events, exchange, window);
        ZintraActivity.setInstance(activity);
        try {
            ZintraActivity.loadLibrary(options.library.toString());
        } catch (UnsatisfiedLinkError | SecurityException failed) {
            System.err.println("java-host: cannot load " + options.library + ": "
                    + failed.getMessage());
            System.exit(1);
        }

        RenderLoop loop = new RenderLoop(activity, options, HostWindow.WIDTH, HostWindow.HEIGHT,
                window.gamePanel(), log, activity::gameStarted);
        Thread render = new Thread(loop, "render");
        SwingUtilities.invokeAndWait(() -> {
            window.attach(loop, started -> {
                window.dispose();
                activity.close();
                log.line("host", started ? "closed" : "closed: the game did not run");
                events.close();
                log.close();
                System.exit(started ? 0 : 1);
            });
            window.setLocationRelativeTo(null);
            window.setVisible(true);
        });
        // A polite kill (SIGTERM, the session ending) ends the game the way closing the window
        // does: the frame under way finishes, the game saves what it holds and shuts down.
        Runtime.getRuntime().addShutdownHook(new Thread(() -> {
            loop.stop();
            try {
                render.join(SHUTDOWN_WAIT_MILLIS);
            } catch (InterruptedException interrupted) {
                Thread.currentThread().interrupt();
            }
            activity.close();
        }, "host-shutdown"));
        render.start();
    }
}
