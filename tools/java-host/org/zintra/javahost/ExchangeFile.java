// The host's gift-card exchange service: the same request file the desktop program keeps.
package org.zintra.javahost;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.time.LocalDateTime;
import java.time.format.DateTimeFormatter;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import org.zintra.game.ZintraActivity;

/**
 * {"requests":[{"email","taskId","cashType","exchangeAmount","exchangeStatus","exchangeTime"
 * (milliseconds),"charged"}]} in the game's writable folder. A new request is Redeeming and not
 * yet charged; the game's word (exchangeCharged) marks it charged or removes it. When the service
 * starts again, as the desktop program's does, each request still uncharged (the host was ended
 * between the request and the game's word) is decided by the game's charge rule: charged, or
 * refused and removed, or left for a later start when the game cannot tell; then the charged
 * requests still Redeeming settle, as a real service would have decided them meanwhile. The
 * e-mail address is kept in this file only, never logged or listed. Every write goes to a
 * temporary file first and replaces the old one in one rename, so a kill leaves the old file or
 * the new one, never half of one. One thread at a time uses an instance.
 */
final class ExchangeFile {
    static final String FILE_NAME = "exchange-service.json";
    static final int REDEEMING = 1;
    static final int SUCCEEDED = 2;
    static final int FAILED = 3;
    // Far above what a player's history reaches; a bigger file is not ours.
    private static final long MAX_FILE_BYTES = 4L * 1024 * 1024;

    enum Settlement { SUCCESS, FAIL, PENDING }

    private static final class Request {
        String email;
        String taskId;
        String cashType;
        long exchangeAmount;
        long exchangeStatus = REDEEMING;
        long exchangeTime;
        boolean charged;
    }

    private final Path path;
    private final HostLog log;
    private final List<Request> requests = new ArrayList<>();
    private boolean writable = true;

    /** The game's word on an uncharged request: one of ZintraActivity's CHARGE_ values. */
    interface ChargeRule {
        int charge(String productId);
    }

    /** Reads the file; a damaged one is kept aside and the service starts empty. */
    ExchangeFile(Path folder, HostLog log) {
        this.path = folder.resolve(FILE_NAME);
        this.log = log;
        load();
    }

    /**
     * The service's start, once the game can answer `charge` and before any request or list:
     * every uncharged request decided by it, in order, then the charged ones still Redeeming
     * settled. Without a rule the uncharged requests wait.
     */
    void start(Settlement settlement, ChargeRule charge) {
        if (charge != null) chargeUncharged(charge);
        settle(settlement);
    }

    private void chargeUncharged(ChargeRule charge) {
        boolean changed = false;
        for (int i = 0; i < requests.size();) {
            Request r = requests.get(i);
            if (r.charged) {
                i++;
                continue;
            }
            int word = charge.charge(r.taskId);
            String what = "recorded request for " + r.taskId + " was never charged; ";
            if (word == ZintraActivity.CHARGE_TAKEN || word == ZintraActivity.CHARGE_TAKEN_BEFORE) {
                log.line("exchange", what + (word == ZintraActivity.CHARGE_TAKEN
                        ? "its price is taken now" : "the game had taken its price; marked charged"));
                r.charged = true;
                changed = true;
                i++;
            } else if (word == ZintraActivity.CHARGE_REFUSED) {
                log.line("exchange", what + "the game refuses it; removed");
                requests.remove(i);
                changed = true;
            } else {
                log.line("exchange", what + "the game cannot tell yet; it waits for a later start");
                i++;
            }
        }
        if (changed && !save()) log.line("exchange", "the charges could not be stored");
    }

    /** Records a request; false (nothing kept) for an option the service does not sell. */
    boolean request(String email, String productId, long nowMillis) {
        ExchangeCatalogue.Card card = ExchangeCatalogue.find(productId);
        if (card == null || email == null || email.isEmpty()) {
            log.line("exchange", "request for \"" + productId + "\" refused: "
                    + (card == null ? "no such option" : "no address"));
            return false;
        }
        Request r = new Request();
        r.email = email;
        r.taskId = productId;
        r.cashType = card.name;
        r.exchangeAmount = card.dollars;
        r.exchangeTime = nowMillis;
        requests.add(r);
        if (!save()) {
            requests.remove(requests.size() - 1);  // the player hears it failed: nothing stays
            log.line("exchange", "request for " + productId + " refused: it could not be stored");
            return false;
        }
        log.line("exchange", "request for " + productId + " recorded as Redeeming");
        return true;
    }

    /** The game's word on the newest uncharged request for productId. */
    void confirmCharge(String productId, boolean charged) {
        for (int i = requests.size() - 1; i >= 0; i--) {
            Request r = requests.get(i);
            if (r.charged || !r.taskId.equals(productId)) continue;
            if (charged) {
                r.charged = true;
            } else {
                requests.remove(i);
            }
            if (!save()) log.line("exchange", "charge of " + productId + " could not be stored");
            return;
        }
        log.line("exchange", "charge of " + productId + " confirmed, but no request waits");
    }

    /** The list answer, {"code":0,"data":[...]}, oldest request first. */
    String listJson() {
        StringBuilder out = new StringBuilder("{\"code\":0,\"data\":[");
        for (int i = 0; i < requests.size(); i++) {
            Request r = requests.get(i);
            if (i > 0) out.append(',');
            out.append("{\"taskId\":").append(Json.quote(r.taskId))
                    .append(",\"cashType\":").append(Json.quote(r.cashType))
                    .append(",\"exchangeAmount\":").append(r.exchangeAmount)
                    .append(",\"exchangeStatus\":").append(r.exchangeStatus)
                    .append(",\"exchangeTime\":").append(r.exchangeTime).append('}');
        }
        return out.append("]}").toString();
    }

    private void load() {
        String text;
        try {
            if (Files.size(path) > MAX_FILE_BYTES) {
                setAside("it is too big");
                return;
            }
            text = Files.readString(path, StandardCharsets.UTF_8);
        } catch (NoSuchFileException none) {
            return;
        } catch (IOException | RuntimeException unreadable) {
            setAside("it cannot be read");
            return;
        }
        List<Request> read = new ArrayList<>();
        try {
            Object doc = Json.parse(text);
            Object list = doc instanceof Map ? ((Map<?, ?>) doc).get("requests") : null;
            if (!(list instanceof List)) throw new IllegalArgumentException("no request list");
            for (Object element : (List<?>) list) read.add(requestFrom(element));
        } catch (Json.ParseException | IllegalArgumentException bad) {
            setAside(bad.getMessage());
            return;
        }
        requests.addAll(read);
    }

    private static Request requestFrom(Object element) {
        if (!(element instanceof Map)) throw new IllegalArgumentException("a request is no object");
        Map<?, ?> o = (Map<?, ?>) element;
        Request r = new Request();
        r.email = text(o, "email");
        r.taskId = text(o, "taskId");
        r.cashType = text(o, "cashType");
        r.exchangeAmount = integer(o, "exchangeAmount");
        r.exchangeStatus = integer(o, "exchangeStatus");
        r.exchangeTime = integer(o, "exchangeTime");
        // Files from before the mark count as charged, as the desktop program reads them.
        Object charged = o.containsKey("charged") ? o.get("charged") : Boolean.TRUE;
        if (!(charged instanceof Boolean)) throw new IllegalArgumentException("bad \"charged\"");
        r.charged = (Boolean) charged;
        return r;
    }

    private static String text(Map<?, ?> o, String key) {
        Object v = o.get(key);
        if (!(v instanceof String)) throw new IllegalArgumentException("bad \"" + key + "\"");
        return (String) v;
    }

    private static long integer(Map<?, ?> o, String key) {
        Object v = o.get(key);
        if (!(v instanceof Long)) throw new IllegalArgumentException("bad \"" + key + "\"");
        return (Long) v;
    }

    // All or nothing: the damaged file is kept aside untouched, to be looked at.
    private void setAside(String why) {
        String stamp = LocalDateTime.now().format(DateTimeFormatter.ofPattern("yyyyMMdd'T'HHmmss"));
        Path aside = path.resolveSibling(FILE_NAME + ".corrupt-" + stamp);
        for (int n = 2; Files.exists(aside); n++) {
            aside = path.resolveSibling(FILE_NAME + ".corrupt-" + stamp + "-" + n);
        }
        try {
            Files.move(path, aside);
            log.line("exchange", FILE_NAME + " is damaged (" + why + "); kept aside as "
                    + aside.getFileName() + ", starting with no requests");
        } catch (IOException failed) {
            writable = false;
            log.line("exchange", FILE_NAME + " is damaged (" + why + ") and could not be kept"
                    + " aside; requests of this run are not stored");
        }
    }

    private void settle(Settlement settlement) {
        if (settlement == Settlement.PENDING) return;
        long outcome = settlement == Settlement.SUCCESS ? SUCCEEDED : FAILED;
        int settled = 0;
        for (Request r : requests) {
            if (r.exchangeStatus != REDEEMING || !r.charged) continue;
            r.exchangeStatus = outcome;
            settled++;
        }
        if (settled == 0) return;
        log.line("exchange", "settled " + settled + " redeeming request(s) as "
                + settlement.name().toLowerCase(java.util.Locale.ROOT));
        save();
    }

    private boolean save() {
        if (!writable) return false;
        StringBuilder out = new StringBuilder("{\n  \"requests\": [");
        for (int i = 0; i < requests.size(); i++) {
            Request r = requests.get(i);
            out.append(i > 0 ? ",\n    {" : "\n    {")
                    .append("\"email\": ").append(Json.quote(r.email))
                    .append(", \"taskId\": ").append(Json.quote(r.taskId))
                    .append(", \"cashType\": ").append(Json.quote(r.cashType))
                    .append(", \"exchangeAmount\": ").append(r.exchangeAmount)
                    .append(", \"exchangeStatus\": ").append(r.exchangeStatus)
                    .append(", \"exchangeTime\": ").append(r.exchangeTime)
                    .append(", \"charged\": ").append(r.charged).append('}');
        }
        out.append(requests.isEmpty() ? "]\n}\n" : "\n  ]\n}\n");
        Path temp = null;
        try {
            temp = Files.createTempFile(path.getParent(), "." + FILE_NAME + ".", ".tmp");
            try (FileChannel channel = FileChannel.open(temp, StandardOpenOption.WRITE)) {
                ByteBuffer bytes = ByteBuffer.wrap(out.toString().getBytes(StandardCharsets.UTF_8));
                while (bytes.hasRemaining()) channel.write(bytes);
                channel.force(true);  // on the disk before it takes the old file's name
            }
            try {
                Files.move(temp, path, StandardCopyOption.ATOMIC_MOVE,
                        StandardCopyOption.REPLACE_EXISTING);
            } catch (AtomicMoveNotSupportedException notHere) {
                Files.move(temp, path, StandardCopyOption.REPLACE_EXISTING);
            }
            return true;
        } catch (IOException | RuntimeException failed) {
            log.line("exchange", "cannot write " + FILE_NAME + ": " + failed.getMessage());
            if (temp != null) {
                try {
                    Files.deleteIfExists(temp);
                } catch (IOException ignored) {
                    // Only a stray temporary file is left; the old file stands.
                }
            }
            return false;
        }
    }
}
