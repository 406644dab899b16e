// The desktop Java host's exchange file: requests kept, charged, settled and never half-written,
// in the format the desktop program reads. Works in a temporary folder of its own.
package org.zintra.javahost;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.List;
import java.util.Map;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.zintra.game.ZintraActivity;

public final class ExchangeFileCheck {
    private static int failures;

    private ExchangeFileCheck() {}

    private static void check(boolean ok, String what) {
        if (ok) return;
        failures++;
        System.err.println("FAILED: " + what);
    }

    private static List<?> requests(Path folder) throws Exception {
        Object doc = Json.parse(Files.readString(folder.resolve(ExchangeFile.FILE_NAME)));
        return (List<?>) ((Map<?, ?>) doc).get("requests");
    }

    private static Map<?, ?> request(Path folder, int i) throws Exception {
        return (Map<?, ?>) requests(folder).get(i);
    }

    private static List<String> names(Path folder) throws IOException {
        try (Stream<Path> files = Files.list(folder)) {
            return files.map(p -> p.getFileName().toString()).sorted().collect(Collectors.toList());
        }
    }

    public static void main(String[] args) throws Exception {
        Path root = Files.createTempDirectory("zintra-exchange-check");
        HostLog log = new HostLog(null);
        try {
            run(root, log);
        } finally {
            log.close();
            try (Stream<Path> all = Files.walk(root)) {
                for (Path p : all.sorted(Comparator.reverseOrder()).collect(Collectors.toList())) {
                    Files.delete(p);
                }
            }
        }
        if (failures > 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
    }

    private static void run(Path root, HostLog log) throws Exception {
        // Kept, listed without the address, charged or withdrawn on the game's word.
        Path a = Files.createDirectories(root.resolve("kept"));
        ExchangeFile service = new ExchangeFile(a, log);
        service.start(ExchangeFile.Settlement.SUCCESS, null);
        check(service.request("me@mail.test", "lumo-zintra-googleShop-4", 1_600_000_000_123L),
                "a known option is accepted");
        check(service.request("me@mail.test", "lumo-zintra-steamShop-5", 1_600_000_001_000L),
                "a second option is accepted");
        check(!service.request("me@mail.test", "no-such-card", 1L), "an unknown option is refused");
        check(!service.request("", "lumo-zintra-steamShop-5", 1L), "no address is refused");
        check(requests(a).size() == 2, "only accepted requests are kept");
        Map<?, ?> first = request(a, 0);
        check(first.get("email").equals("me@mail.test") && first.get("cashType").equals("Google")
                && first.get("exchangeAmount").equals(10L)
                && first.get("exchangeStatus").equals(1L)
                && first.get("exchangeTime").equals(1_600_000_000_123L)
                && first.get("charged").equals(Boolean.FALSE), "a new request: " + first);
        String list = service.listJson();
        check(!list.contains("me@mail.test"), "the list answer carries no address: " + list);
        check(list.startsWith("{\"code\":0,\"data\":[{\"taskId\":\"lumo-zintra-googleShop-4\""),
                "the list answer: " + list);
        service.confirmCharge("lumo-zintra-googleShop-4", true);
        service.confirmCharge("lumo-zintra-steamShop-5", false);
        check(requests(a).size() == 1 && request(a, 0).get("charged").equals(Boolean.TRUE),
                "charged kept, withdrawn removed");
        check(names(a).equals(List.of(ExchangeFile.FILE_NAME)), "no temporary file is left");

        // The next start settles what was charged; what was not waits for the game's word.
        service.request("me@mail.test", "lumo-zintra-paypalShop-4", 2L);
        new ExchangeFile(a, log).start(ExchangeFile.Settlement.FAIL, null);
        check(request(a, 0).get("exchangeStatus").equals(3L), "a charged request settles");
        check(request(a, 1).get("exchangeStatus").equals(1L), "an uncharged one waits");

        // As the desktop's service: the game's word on each uncharged request, then settling.
        Path e = Files.createDirectories(root.resolve("charges"));
        ExchangeFile before = new ExchangeFile(e, log);
        String[] ids = {"lumo-zintra-newUser-1", "lumo-zintra-newUser-2", "lumo-zintra-newUser-3",
            "lumo-zintra-steamShop-4"};
        for (String id : ids) before.request("me@mail.test", id, 3L);
        Map<String, Integer> words = Map.of(ids[0], ZintraActivity.CHARGE_TAKEN,
                ids[1], ZintraActivity.CHARGE_TAKEN_BEFORE, ids[2], ZintraActivity.CHARGE_REFUSED,
                ids[3], ZintraActivity.CHARGE_UNKNOWN);
        new ExchangeFile(e, log).start(ExchangeFile.Settlement.SUCCESS, words::get);
        List<String> states = new java.util.ArrayList<>();
        for (Object o : requests(e)) {
            Map<?, ?> r = (Map<?, ?>) o;
            states.add(r.get("taskId") + " " + r.get("exchangeStatus") + " " + r.get("charged"));
        }
        check(states.equals(List.of(ids[0] + " 2 true", ids[1] + " 2 true", ids[3] + " 1 false")),
                "taken and taken before settle, refused goes, unknown waits: " + states);

        // The desktop program's own file: pretty-printed, from before the charge mark.
        Path b = Files.createDirectories(root.resolve("desktop"));
        Files.writeString(b.resolve(ExchangeFile.FILE_NAME), "{\n  \"requests\": [\n    {\n"
                + "      \"cashType\": \"Amazon\",\n      \"email\": \"x@y.z\",\n"
                + "      \"exchangeAmount\": 1,\n      \"exchangeStatus\": 1,\n"
                + "      \"exchangeTime\": 1600000000000,\n"
                + "      \"taskId\": \"lumo-zintra-newUser-1\"\n    }\n  ]\n}\n");
        new ExchangeFile(b, log).start(ExchangeFile.Settlement.SUCCESS, null);
        check(request(b, 0).get("exchangeStatus").equals(2L)
                && request(b, 0).get("charged").equals(Boolean.TRUE),
                "a request without the mark counts as charged and settles");

        // A damaged file goes aside whole, and the service starts empty.
        Path c = Files.createDirectories(root.resolve("damaged"));
        String cut = "{\"requests\":[{\"email\":\"x@y.z\",\"taskId\":";
        Files.writeString(c.resolve(ExchangeFile.FILE_NAME), cut);
        ExchangeFile fresh = new ExchangeFile(c, log);
        List<String> left = names(c);
        check(left.size() == 1 && left.get(0).startsWith(ExchangeFile.FILE_NAME + ".corrupt-"),
                "the damaged file is kept aside: " + left);
        check(Files.readString(c.resolve(left.get(0)), StandardCharsets.UTF_8).equals(cut),
                "its bytes are untouched");
        check(fresh.listJson().equals("{\"code\":0,\"data\":[]}"), "the service starts empty");
        for (String bad : new String[] {"[1,2]", "{\"requests\":[{\"email\":1}]}",
                "{\"requests\":[" + "[".repeat(5000) + "]}", "\u0000\u00ff"}) {
            Path d = Files.createTempDirectory(root, "bad");
            Files.writeString(d.resolve(ExchangeFile.FILE_NAME), bad);
            new ExchangeFile(d, log);
            check(!Files.exists(d.resolve(ExchangeFile.FILE_NAME)), "set aside: " + bad.length());
        }
    }
}
