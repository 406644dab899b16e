#!/usr/bin/python3
"""Two real games on one data folder: the second one says so and touches nothing, and a kill of
the first leaves the folder free for the next.

    tests/e2e/profile_lock_test.py --zintra build/src/app/zintra

Exit code 0 when all of it holds, 1 otherwise (each failure on its own line).
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import store_helpers as store  # noqa: E402

ALREADY_RUNNING = 3
ANSWER_TIMEOUT = 60.0


def wait_until_stopped(pid):
    """kill() returns before the signal has reached every thread, and a thread busy in the
    kernel stops only when its call ends: the folder is compared only once all of them are
    stopped."""
    deadline = time.monotonic() + ANSWER_TIMEOUT
    tasks = "/proc/%d/task" % pid
    while time.monotonic() < deadline:
        states = []
        for task in os.listdir(tasks):
            try:
                with open(os.path.join(tasks, task, "stat")) as f:
                    # The state follows the command's closing parenthesis.
                    states.append(f.read().rsplit(")", 1)[1].split()[0])
            except FileNotFoundError:
                continue  # a thread that ended meanwhile
        if states and all(state in ("T", "t") for state in states):
            return
        time.sleep(0.005)
    raise RuntimeError("the first game did not stop within %.0f s" % ANSWER_TIMEOUT)


def changed(before, data):
    """The names of the files that differ from the snapshot, and how."""
    after = store.snapshot(data)
    out = []
    for name in sorted(set(before) | set(after)):
        if name not in after:
            out.append(name + " removed")
        elif name not in before:
            out.append(name + " added")
        elif before[name] != after[name]:
            fields = ("size", "mtime", "ctime", "content")
            out.append("%s (%s)" % (name, ", ".join(
                f for f, a, b in zip(fields, before[name], after[name]) if a != b)))
    return "; ".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--zintra", required=True)
    args = parser.parse_args()
    zintra = os.path.abspath(args.zintra)
    work = tempfile.mkdtemp(prefix="zintra-lock-%d-" % os.getpid())
    data = os.path.join(work, "data")
    failures = []
    first = None

    def start(*extra, script=None, stdin=None, env=None):
        cmd = [zintra, "--fixed-step", "--data-dir", data] + list(extra)
        if script is not None:
            path = os.path.join(work, "script-%d.txt" % len(os.listdir(work)))
            with open(path, "w") as f:
                f.write(script)
            cmd += ["--script", path]
        return subprocess.Popen(cmd, stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True, cwd=work, env=env)

    try:
        # A profile with a store, a log and a saved run, as play leaves it.
        prime = start("--headless", script="wait 1.5\nkey back\nwait 0.3\ntapnode Continue\nwait 6\n"
                      + "tapcell 0 0\nwait 0.5\ntapcell 1 1\nwait 0.5\nquit\n")
        prime.communicate(timeout=ANSWER_TIMEOUT)
        # The first game, held open by a script it reads from our pipe; it shows a view that
        # writes nothing, so the folder stays as it is while it runs.
        first = start("--headless", "--open", "HelpView", "--script", "-", stdin=subprocess.PIPE)
        deadline = time.monotonic() + ANSWER_TIMEOUT
        lock = os.path.join(data, store.LOCK)
        while True:
            holder = open(lock).read().strip() if os.path.exists(lock) else ""
            if holder == str(first.pid):
                break
            if first.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the first game never took the folder: %s" % first.communicate())
            time.sleep(0.01)
        # Frames go on while the first game waits for its script, so it is stopped meanwhile:
        # whatever changes in the folder now is the second game's doing. A stopped process keeps
        # its lock.
        first.send_signal(signal.SIGSTOP)
        wait_until_stopped(first.pid)
        before = store.snapshot(data)

        second = start("--headless", script="wait 1\nquit\n")
        out, err = second.communicate(timeout=ANSWER_TIMEOUT)
        if second.returncode != ALREADY_RUNNING:
            failures.append("the second game exited with %d, not %d" % (second.returncode, ALREADY_RUNNING))
        if "already running" not in err or str(first.pid) not in err:
            failures.append("the second game did not say who holds the folder: %r" % err)
        if store.snapshot(data) != before:
            failures.append("the second game touched the data folder: %s" % changed(before, data))

        if os.environ.get("DISPLAY"):
            shot = os.path.join(work, "second.png")
            # What a program with a window needs beside the test's own settings (the sanitizer
            # tree's GL driver preload).
            window_env = dict(os.environ, SDL_AUDIODRIVER="dummy")
            for setting in filter(None, os.environ.get("ZINTRA_E2E_WINDOW_ENV", "").split(";")):
                name, _, value = setting.partition("=")
                window_env[name] = value
            windowed = start("--screenshot", shot, "--after", "0.2", env=window_env)
            out, err = windowed.communicate(timeout=ANSWER_TIMEOUT)
            if windowed.returncode != ALREADY_RUNNING:
                failures.append("the second game's window exited with %d:\n%s" % (windowed.returncode, err))
            if not os.path.exists(shot):
                failures.append("the second game's window showed nothing")
            if store.snapshot(data) != before:
                failures.append("the second game's window touched the data folder: %s"
                                % changed(before, data))

        first.send_signal(signal.SIGKILL)
        first.wait()
        third = start("--headless", script="wait 0.5\nquit\n")
        out, err = third.communicate(timeout=ANSWER_TIMEOUT)
        if third.returncode != 0:
            failures.append("after a kill of the first game the next one exited with %d:\n%s"
                            % (third.returncode, err))
    finally:
        if first and first.poll() is None:
            first.kill()
            first.wait()
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    print("two games on one folder: %s" % ("ok" if not failures else "%d failures" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
