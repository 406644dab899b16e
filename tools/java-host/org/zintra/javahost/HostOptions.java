// The Java host's command line.
package org.zintra.javahost;

import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.LinkedHashSet;
import java.util.Set;

/** What the host does, as the desktop program's simulated host offers it. */
final class HostOptions {
    enum Ads { OK, NOT_READY, FAIL }

    static final String USAGE = String.join("\n",
            "usage: java-host --library FILE --assets DIR [--data DIR] [--pp on|off]",
            "                 [--ads ok|not-ready|fail] [--exchange success|fail|pending]",
            "                 [--installed PACKAGE,...] [--event-log FILE]",
            "  --library    libzintra.so, loaded with System.load",
            "  --assets     the game's asset folder",
            "  --data       the writable folder: settings, saves, the exchange file",
            "               (default ~/.zintra-java)",
            "  --pp         the SDK's init answer: cash features on (default) or off",
            "  --ads        every ad shown (default), not ready (302) or failing",
            "  --exchange   how waiting gift-card requests settle at start (default success)",
            "  --installed  packages isExistApp answers yes for",
            "  --event-log  where the game's analytics events go (default standard output)");

    Path library;
    Path assets;
    Path data = Paths.get(System.getProperty("user.home"), ".zintra-java");
    boolean ppEnabled = true;
    Ads ads = Ads.OK;
    ExchangeFile.Settlement exchange = ExchangeFile.Settlement.SUCCESS;
    final Set<String> installed = new LinkedHashSet<>();
    Path eventLog;

    /** Throws IllegalArgumentException naming the argument that is wrong. */
    static HostOptions parse(String[] args) {
        HostOptions o = new HostOptions();
        for (int i = 0; i < args.length; i++) {
            String flag = args[i];
            if (flag.equals("--help") || flag.equals("-h")) throw new IllegalArgumentException("");
            if (i + 1 >= args.length) throw new IllegalArgumentException(flag + " needs a value");
            String value = args[++i];
            switch (flag) {
                case "--library": o.library = Paths.get(value).toAbsolutePath(); break;
                case "--assets": o.assets = Paths.get(value).toAbsolutePath(); break;
                case "--data": o.data = Paths.get(value).toAbsolutePath(); break;
                case "--pp": o.ppEnabled = choose(flag, value, "on", "off") == 0; break;
                case "--ads":
                    o.ads = Ads.values()[choose(flag, value, "ok", "not-ready", "fail")];
                    break;
                case "--exchange":
                    o.exchange = ExchangeFile.Settlement.values()[
                            choose(flag, value, "success", "fail", "pending")];
                    break;
                case "--installed":
                    for (String p : value.split(",")) if (!p.isBlank()) o.installed.add(p.trim());
                    break;
                case "--event-log": o.eventLog = Paths.get(value).toAbsolutePath(); break;
                default: throw new IllegalArgumentException("unknown option " + flag);
            }
        }
        if (o.library == null) throw new IllegalArgumentException("--library is needed");
        if (o.assets == null) throw new IllegalArgumentException("--assets is needed");
        return o;
    }

    private static int choose(String flag, String value, String... choices) {
        for (int i = 0; i < choices.length; i++) if (choices[i].equals(value)) return i;
        throw new IllegalArgumentException(flag + " takes " + String.join(", ", choices)
                + ", not " + value);
    }
}
