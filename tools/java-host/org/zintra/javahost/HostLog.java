// The host's own log: one line per thing it did, and the game's analytics events.
package org.zintra.javahost;

import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStreamWriter;
import java.io.PrintWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.time.LocalTime;
import java.time.format.DateTimeFormatter;

/** Lines go to standard output, or appended to a file; safe from any thread. */
final class HostLog implements AutoCloseable {
    private static final DateTimeFormatter TIME = DateTimeFormatter.ofPattern("HH:mm:ss.SSS");
    private final PrintWriter out;
    private final boolean ownsOut;

    HostLog(Path file) throws IOException {
        if (file == null) {
            out = new PrintWriter(new OutputStreamWriter(System.out, StandardCharsets.UTF_8), true);
            ownsOut = false;
        } else {
            out = new PrintWriter(new OutputStreamWriter(
                    new FileOutputStream(file.toFile(), true), StandardCharsets.UTF_8), true);
            ownsOut = true;
        }
    }

    synchronized void line(String tag, String text) {
        out.println(LocalTime.now().format(TIME) + " [host] " + tag + ": " + text);
    }

    @Override
    public synchronized void close() {
        if (ownsOut) out.close(); else out.flush();
    }
}
