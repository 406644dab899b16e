#!/usr/bin/python3
"""Kills the real program with SIGKILL at random moments of short scripted plays and starts it
again each time; after every kill the data folder must be one the next start can use as it is.

    tests/e2e/play_kill_test.py --zintra build/src/app/zintra [--kills 200] [--seed N]

Each lane has its own data folder and plays rounds one after another: zintra headless with a
script that closes the sign-in, starts play and taps cells at random (levels are passed and failed,
runs saved and removed), killed after a random delay within what a whole round takes. After each
round: the store passes integrity_check, nothing was set aside as damaged, the saved run decodes
(or there is none), every analytics line is whole, and the gems, the best score and the highest
level never go down. Exit code 0 when every kill left such a folder, 1 otherwise.
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import store_helpers as store  # noqa: E402

# Values that only ever grow in these plays (nothing is bought: only board cells are tapped).
RISING = ("numGems", "maxSocreModel4", "hightContinueLevel")
TAPS = 300
# A round that ends by itself does so at the end of its script, or when a tap finds no play
# screen (the run ended on a failed level); anything else is a fault.
SCRIPT_STOPPED = "script: line"


def play_script(rng):
    lines = ["wait 1.5", "key back", "wait 0.3", "tapnode Continue", "wait 5"]
    for _ in range(TAPS):
        lines += ["tapcell %d %d" % (rng.randrange(10), rng.randrange(10)), "wait 0.2"]
    return "\n".join(lines + ["quit"]) + "\n"


class Lane:
    def __init__(self, zintra, work, seed, kills):
        self.zintra, self.work, self.quota = zintra, work, kills
        self.rng = random.Random(seed)
        self.data = os.path.join(work, "data")
        self.highest = {key: 0 for key in RISING}
        self.kills = self.rounds = 0
        self.failures = []
        self.budget = None  # seconds a whole round takes, from the first one

    def round(self, kill_after):
        """Plays one round; kills it after kill_after seconds unless it ends first. True when it
        was killed."""
        self.rounds += 1
        script = os.path.join(self.work, "round.txt")
        with open(script, "w") as f:
            f.write(play_script(self.rng))
        log_path = os.path.join(self.work, "round.log")
        with open(log_path, "w") as log:
            proc = subprocess.Popen(
                [self.zintra, "--headless", "--fixed-step", "--window", "90x160", "--data-dir", self.data,
                 "--seed", str(self.rng.randrange(2 ** 32)), "--script", script],
                stdout=log, stderr=subprocess.STDOUT, cwd=self.work)
            try:
                code = proc.wait(timeout=kill_after)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
                return True
        with open(log_path, errors="replace") as f:
            text = f.read()
        if code != 0 and not (code == 1 and SCRIPT_STOPPED in text):
            self.failures.append("round %d ended with exit code %d:\n%s" % (self.rounds, code, text[-2000:]))
        return False

    def check(self, what):
        problems = []
        verdict, values = store.read_store(self.data)
        if verdict not in (None, "ok"):
            problems.append("the store fails integrity_check: %s" % verdict)
        for key in RISING:
            value = int(values.get(key, 0))
            if value < self.highest[key]:
                problems.append("%s went down from %d to %d" % (key, self.highest[key], value))
            self.highest[key] = max(self.highest[key], value)
        save = os.path.join(self.data, store.SAVE)
        if os.path.exists(save):
            try:
                store.decode_save(save)
            except ValueError as e:
                problems.append("the saved run does not decode: %s" % e)
        problems += ["set aside as damaged: %s" % name for name in store.set_aside(self.data)]
        problems += store.analytics_problems(self.data)
        for p in problems:
            self.failures.append("%s (round %d): %s" % (what, self.rounds, p))
        return not problems

    def run(self):
        started = time.monotonic()
        self.round(kill_after=120)
        self.budget = max(0.05, (time.monotonic() - started) * 1.2)
        self.check("after a whole round")
        while self.kills < self.quota and self.rounds < 10 * self.quota and len(self.failures) < 5:
            began = time.monotonic()
            if self.round(kill_after=self.rng.uniform(0.01, self.budget)):
                self.kills += 1
                self.check("after kill %d" % self.kills)
            else:
                # Rounds that end early (a failed level ends the run) or a loaded machine change
                # how long a round lasts: follow it, so the kills keep landing inside rounds.
                self.budget = max(0.05, 0.5 * self.budget + 0.5 * (time.monotonic() - began))
                self.check("after a round that ended by itself")
        # The start after the last kill reads what it left.
        self.round(kill_after=120)
        self.check("after the last start")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--zintra", required=True)
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--keep", help="keep the lanes' folders here")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(2 ** 32)
    lanes_count = max(2, min(8, (os.cpu_count() or 2) // 2))
    work = args.keep or tempfile.mkdtemp(prefix="zintra-play-kill-%d-" % os.getpid())
    lanes = []
    for i in range(lanes_count):
        folder = os.path.join(work, "lane-%d" % i)
        os.makedirs(folder, exist_ok=True)
        quota = args.kills // lanes_count + (1 if i < args.kills % lanes_count else 0)
        lanes.append(Lane(os.path.abspath(args.zintra), folder, seed + i, quota))
    started = time.monotonic()
    threads = [threading.Thread(target=lane.run) for lane in lanes]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    kills = sum(lane.kills for lane in lanes)
    failures = [f for lane in lanes for f in lane.failures]
    highest = {key: max(lane.highest[key] for lane in lanes) for key in RISING}
    print("seed %d: %d kills in %d rounds over %d lanes in %.1f s; highest %s"
          % (seed, kills, sum(lane.rounds for lane in lanes), len(lanes), time.monotonic() - started,
             ", ".join("%s %d" % kv for kv in highest.items())))
    if kills < args.kills:
        failures.append("only %d of %d kills landed before the rounds ended by themselves" % (kills, args.kills))
    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
