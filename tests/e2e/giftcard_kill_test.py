#!/usr/bin/python3
"""Kills zintra at random moments of gift-card requests and checks that every request is paid once.

    tests/e2e/giftcard_kill_test.py --zintra build/src/app/zintra [--rounds N] [--seed N] [--keep DIR]

Each round starts the real program headless on one data folder, with the simulated exchange
service failing every request at the next start (so the home screen refunds it and the same card
can be asked for again), drives it through a script on its standard input to the shop, the first
card, its conditions and the e-mail popup, submits an address, and sends SIGKILL at a moment drawn
for that round: while the service has not yet recorded the request, just after it recorded it
(before or after the game took the price), with the script left idle so no frame runs after the
submit, or during the next start's own settling and refunding. After every kill the exchange file
must still be valid JSON, keep every request seen before, and the settings store must pass
SQLite's integrity check. A last clean run settles everything; then every request must be marked
charged and failed, today's gems must hold one refund per request (a refund is paid only for a
request that was charged, so none went free), and the balance must be back where it started (none
charged or refunded twice). Exit code 0 when all of that holds, 1 otherwise, 2 for a bad command
line.
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

EXCHANGE_FILE = "exchange-service.json"
STORE_FILE = "UserDefault.sqlite"
CARD = "lumo-zintra-newUser-1"
CARD_PRICE = 20000  # the shop table is fixed
CHANGE_NOTE_KEY = "economyChangeInFlight"
START_GEMS = 20000000
FAILED = 3
# Store value types, as the settings store writes them.
BOOL, INT, TEXT = 1, 2, 5

# The cash features switch on within a second; the home screen then settles and refunds what the
# last start left (the list answer takes 0.3 s), before the shop's first card is tapped.
TO_SHOP = 1.3
POP_IN = 0.4
# Design points (720 wide, y up) of the e-mail popup's box and its send button in a 450 x 863
# window: 450 x 800 of game above the host's banner strip.
EMAIL_BOX = (360, 611)
SUBMIT = (360, 483)
ADDRESS = "ana.tester@example.org"
# How long a round may take to reach its moment before it counts as having made no request.
ROUND_TIMEOUT = 8.0
ANSWER_TIMEOUT = 60.0

REQUESTED = "exchange requested for " + CARD
RECORDED = "request for " + CARD + " recorded"
STARTED = "random seed"  # the first line of every run


class Run:
    """One zintra process reading its script from our pipe, its output lines timed as they come."""

    def __init__(self, zintra, data, log_path):
        self.lines = []
        self.cond = threading.Condition()
        self.log = open(log_path, "a")
        cmd = [zintra, "--headless", "--data-dir", data, "--window", "450x863",
               "--exchange", "fail", "--script", "-"]
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            self.log.write(line)
            with self.cond:
                self.lines.append((time.monotonic(), line))
                self.cond.notify_all()
        with self.cond:
            self.cond.notify_all()

    def send(self, *lines):
        try:
            self.proc.stdin.write("".join(line + "\n" for line in lines))
            self.proc.stdin.flush()
        except BrokenPipeError:
            pass

    def wait_for(self, text, timeout):
        """The moment the first output line holding `text` came, or None after `timeout`."""
        deadline = time.monotonic() + timeout
        with self.cond:
            while True:
                for at, line in self.lines:
                    if text in line:
                        return at
                if self.proc.poll() is not None and not self.reader.is_alive():
                    return None
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.cond.wait(left)

    def kill(self):
        if self.proc.poll() is None:
            os.kill(self.proc.pid, signal.SIGKILL)
        self.proc.wait(timeout=ANSWER_TIMEOUT)
        self.reader.join(timeout=ANSWER_TIMEOUT)
        self.log.close()

    def finish(self):
        self.send("quit")
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        code = self.proc.wait(timeout=ANSWER_TIMEOUT)
        self.reader.join(timeout=ANSWER_TIMEOUT)
        self.log.close()
        return code


def request_script():
    """The shop's first card up to the send button, as the player taps it."""
    return ["wait %g" % TO_SHOP, "tapnode Button_shop", "wait %g" % POP_IN, "tapnode Button_buy",
            "wait %g" % POP_IN, "tapnode Button_accept", "wait %g" % POP_IN,
            "tap %d %d" % EMAIL_BOX, "type " + ADDRESS, "tap %d %d" % SUBMIT]


def store_values(data, keys):
    db = sqlite3.connect(os.path.join(data, STORE_FILE))
    try:
        marks = ",".join("?" * len(keys))
        return dict(db.execute("select key, value from settings where key in (%s)" % marks, keys))
    finally:
        db.close()


def store_is_sound(data):
    db = sqlite3.connect(os.path.join(data, STORE_FILE))
    try:
        return db.execute("pragma integrity_check").fetchone()[0] == "ok"
    finally:
        db.close()


def prepare(zintra, data, log_path):
    """A first start writes the profile; then the player is rich enough and past today's bonus."""
    run = Run(zintra, data, log_path)
    if run.wait_for(STARTED, ANSWER_TIMEOUT) is None or run.finish() != 0:
        raise RuntimeError("the first start failed; see " + log_path)
    db = sqlite3.connect(os.path.join(data, STORE_FILE))
    db.executemany("insert or replace into settings(key, type, value) values(?, ?, ?)",
                   [("numGems", INT, START_GEMS), ("todayGems", INT, 0), ("gameChestNum", INT, 5000),
                    ("loginDay", INT, 500), ("lastSignTime", TEXT, "%.3f" % time.time()),
                    ("todayShowSign", BOOL, 1)])
    db.commit()
    db.close()


def read_requests(data):
    """The requests of the exchange file (none before the first), or an error text."""
    path = os.path.join(data, EXCHANGE_FILE)
    if not os.path.exists(path):
        return [], None
    try:
        with open(path) as f:
            doc = json.load(f)
    except ValueError as e:
        return None, "%s is not valid JSON: %s" % (EXCHANGE_FILE, e)
    if not isinstance(doc, dict) or not isinstance(doc.get("requests"), list):
        return None, "%s holds no request list" % EXCHANGE_FILE
    return doc["requests"], None


def key(request):
    return (request.get("taskId"), request.get("exchangeTime"))


def kill_round(zintra, data, log_path, way, rng):
    """One run killed the way drawn; returns whether it got as far as a recorded request."""
    run = Run(zintra, data, log_path)
    if way == "during the next start's settling":
        run.send(*request_script())
        time.sleep(rng.uniform(0.0, TO_SHOP + 0.5))
        run.kill()
        return False
    idle = way == "with no frame after the submit"
    run.send(*request_script())
    if not idle:
        run.send("wait 2", "quit")
    if way == "before the service recorded it":
        at = run.wait_for(REQUESTED, ROUND_TIMEOUT)
        delay = rng.uniform(0.0, 0.35)
    else:
        at = run.wait_for(RECORDED, ROUND_TIMEOUT)
        delay = rng.uniform(0.0, 0.03 if way == "just after it was recorded" else 0.3)
    if at is not None:
        time.sleep(max(0.0, at + delay - time.monotonic()))
    run.kill()
    return at is not None and run.wait_for(RECORDED, 0) is not None


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--zintra", required=True)
    p.add_argument("--rounds", type=int, default=8)
    p.add_argument("--seed", type=int)
    p.add_argument("--keep", help="keep the data folder and zintra's output in this folder")
    args = p.parse_args()
    if not os.access(args.zintra, os.X_OK) or args.rounds < 1:
        print("need an executable --zintra and at least one round", file=sys.stderr)
        return 2
    seed = args.seed if args.seed is not None else random.randrange(1 << 32)
    print("giftcard_kill_test: seed %d (--seed %d repeats the moments)" % (seed, seed))
    rng = random.Random(seed)
    work = os.path.abspath(args.keep) if args.keep else tempfile.mkdtemp(prefix="zintra-kill-")
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")
    log_path = os.path.join(work, "zintra.log")
    ways = ["before the service recorded it", "just after it was recorded",
            "after it was recorded", "with no frame after the submit",
            "during the next start's settling"]
    failures = []
    try:
        prepare(os.path.abspath(args.zintra), data, log_path)
        seen = set()
        recorded_rounds = 0
        for n in range(args.rounds):
            way = ways[n % len(ways)]
            recorded_rounds += kill_round(args.zintra, data, log_path, way, rng)
            requests, error = read_requests(data)
            if error:
                failures.append("round %d (%s): %s" % (n, way, error))
                break
            lost = seen - {key(r) for r in requests}
            if lost:
                failures.append("round %d (%s): requests lost: %s" % (n, way, sorted(lost)))
            seen |= {key(r) for r in requests}
            if not store_is_sound(data):
                failures.append("round %d (%s): the settings store fails its integrity check" % (n, way))
            print("round %d: killed %s; %d requests in the file" % (n, way, len(requests)))

        final = Run(args.zintra, data, log_path)
        final.send("wait 2.5")
        if final.finish() != 0:
            failures.append("the last, clean run failed")
        requests, error = read_requests(data)
        if error:
            failures.append("after the last run: " + error)
            requests = []
        if seen - {key(r) for r in requests}:
            failures.append("the last run lost requests")
        for r in requests:
            if r.get("charged") is not True or r.get("exchangeStatus") != FAILED:
                failures.append("a request is not charged and settled: %s" %
                                {k: v for k, v in r.items() if k != "email"})
        values = store_values(data, ["numGems", "todayGems", CARD, CHANGE_NOTE_KEY])
        # A refund is paid only for a request that was charged, and counts in today's gems: one
        # refund per request means none went free; the balance back at the start means none was
        # charged (or refunded) twice.
        if values.get("todayGems") != CARD_PRICE * len(requests):
            failures.append("%d requests but %s gems refunded: some were never charged" %
                            (len(requests), values.get("todayGems")))
        if values.get("numGems") != START_GEMS:
            failures.append("%d requests charged and refunded left %s gems, not %d" %
                            (len(requests), values.get("numGems"), START_GEMS))
        if values.get(CARD) not in (0, None):
            failures.append("the card's record is %s after every request was refunded" % values.get(CARD))
        if values.get(CHANGE_NOTE_KEY):
            failures.append("a change is still noted as under way")
        if recorded_rounds < max(1, args.rounds // 3):
            failures.append("only %d of %d rounds got a request recorded before the kill; the "
                            "script no longer reaches the send button" % (recorded_rounds, args.rounds))
        print("%d requests, each charged and refunded once; balance %s" %
              (len(requests), values.get("numGems")))
    except (RuntimeError, OSError, sqlite3.Error, subprocess.TimeoutExpired) as e:
        failures.append(str(e))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("giftcard_kill_test: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
