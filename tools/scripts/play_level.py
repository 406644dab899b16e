#!/usr/bin/python3
"""Plays one level of zintra through a scripted session, reading the board and tapping groups.

    tools/scripts/play_level.py [--zintra build/src/app/zintra] [--seed N] [--window 450x800]
                                [--policy largest|smallest] [--moves N] [--keep DIR]

It starts `zintra --headless --fixed-step --open FightLayer --script -` and writes the script to
its standard input a line at a time; zintra reads each line when the one before has been done. For
each move it asks for `dumpboard FILE` (ten lines of ten cell codes, top row first, then "level",
"score" and "target"), waits for the file to appear (zintra writes it whole, through a rename),
picks a group of two or more same-coloured stars (the largest by default), answers with
`tapcell ROW COL` (row 0 at the bottom) and lets the removal settle. It stops when no group is left
and prints the score against the level's target. Exit code 0 when the level was played through,
1 when zintra failed or stopped answering, 2 for a bad command line.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SIZE = 10
# The banner and the drop-in of the stars, before the board takes taps.
LEVEL_START_SECONDS = 5.0
# A removal pops its stars 0.05 s apart, then they fall and the columns close up.
POP_GAP_SECONDS = 0.05
SETTLE_SECONDS = 1.2
# Real seconds to wait for a board file before giving up on zintra.
ANSWER_TIMEOUT = 60.0


class Board:
    def __init__(self, text):
        lines = text.strip("\n").split("\n")
        if len(lines) != SIZE + 3:
            raise ValueError("a board has %d lines, not %d" % (SIZE + 3, len(lines)))
        # rows[0] is the bottom row, as tapcell counts them; the file lists the top row first.
        self.rows = [[int(v) for v in line.split()] for line in reversed(lines[:SIZE])]
        if any(len(r) != SIZE for r in self.rows):
            raise ValueError("a board row has %d cells" % SIZE)
        info = dict(line.split() for line in lines[SIZE:])
        self.level, self.score, self.target = int(info["level"]), int(info["score"]), int(info["target"])

    def colour(self, row, col):
        code = self.rows[row][col]
        return -1 if code < 0 else code % 10  # coin and chest stars keep their colour

    def groups(self):
        """Every orthogonally connected same-coloured group of two or more, as lists of cells."""
        seen, out = set(), []
        for row in range(SIZE):
            for col in range(SIZE):
                if (row, col) in seen or self.colour(row, col) < 0:
                    continue
                colour, group, todo = self.colour(row, col), [], [(row, col)]
                seen.add((row, col))
                while todo:
                    r, c = todo.pop()
                    group.append((r, c))
                    for nr, nc in ((r - 1, c), (r + 1, c), (r, c + 1), (r, c - 1)):
                        if 0 <= nr < SIZE and 0 <= nc < SIZE and (nr, nc) not in seen \
                                and self.colour(nr, nc) == colour:
                            seen.add((nr, nc))
                            todo.append((nr, nc))
                if len(group) > 1:
                    out.append(group)
        return out


class Session:
    """zintra reading its script from our pipe."""

    def __init__(self, zintra, work, seed, window):
        self.work = work
        self.count = 0
        self.log = open(os.path.join(work, "zintra.log"), "w")
        cmd = [zintra, "--data-dir", os.path.join(work, "data"), "--headless", "--fixed-step",
               "--window", window, "--open", "FightLayer", "--script", "-"]
        if seed is not None:
            cmd += ["--seed", str(seed)]
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=self.log, stderr=subprocess.STDOUT,
                                     text=True, cwd=work)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def board(self):
        self.count += 1
        name = "board-%03d.txt" % self.count
        self.send("dumpboard " + name)
        path = os.path.join(self.work, name)
        deadline = time.monotonic() + ANSWER_TIMEOUT
        while not os.path.exists(path):
            if self.proc.poll() is not None:
                raise RuntimeError("zintra ended (exit code %d) before writing %s" % (self.proc.returncode, name))
            if time.monotonic() > deadline:
                raise RuntimeError("no board from zintra in %.0f s" % ANSWER_TIMEOUT)
            time.sleep(0.01)
        with open(path) as f:
            return Board(f.read())

    def finish(self):
        try:
            self.send("quit")
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        code = self.proc.wait(timeout=ANSWER_TIMEOUT)
        self.log.close()
        return code


def play(args, work):
    session = Session(args.zintra, work, args.seed, args.window)
    try:
        session.send("wait %g" % LEVEL_START_SECONDS)
        board = session.board()
        start = board.score
        moves = 0
        while moves < args.moves:
            groups = board.groups()
            if not groups:
                break
            group = (max if args.policy == "largest" else min)(groups, key=len)
            row, col = group[0]
            session.send("tapcell %d %d" % (row, col))
            session.send("wait %g" % (len(group) * POP_GAP_SECONDS + SETTLE_SECONDS))
            after = session.board()
            if after.rows == board.rows:
                # The board was still busy and ignored the tap; look again a little later.
                session.send("wait %g" % SETTLE_SECONDS)
                after = session.board()
            moves += 1
            print("move %2d: %2d stars at row %d col %d, score %d" % (moves, len(group), row, col, after.score))
            board = after
    finally:
        code = session.finish()
    if code != 0:
        print("zintra exited with code %d; see %s" % (code, os.path.join(work, "zintra.log")), file=sys.stderr)
        return 1
    gained = board.score - start
    verdict = "reached" if board.score >= board.target else "below"
    print("level %d: %d moves, %d points, score %d %s the target %d"
          % (board.level, moves, gained, board.score, verdict, board.target))
    return 0 if moves > 0 and gained > 0 else 1


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--zintra", default=os.path.join(ROOT, "build", "src", "app", "zintra"))
    p.add_argument("--seed", type=int)
    p.add_argument("--window", default="450x800")
    p.add_argument("--policy", choices=("largest", "smallest"), default="largest")
    p.add_argument("--moves", type=int, default=200, help="stop after this many moves")
    p.add_argument("--keep", help="keep the boards and zintra's log in this folder")
    args = p.parse_args()
    if not os.access(args.zintra, os.X_OK):
        print("no zintra program at %s (build it first: ./test --fast)" % args.zintra, file=sys.stderr)
        return 2
    args.zintra = os.path.abspath(args.zintra)
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    work = os.path.abspath(args.keep) if args.keep else tempfile.mkdtemp(prefix="zintra-play-")
    try:
        return play(args, work)
    except (RuntimeError, ValueError, KeyError, subprocess.TimeoutExpired) as e:
        print("play_level: %s" % e, file=sys.stderr)
        return 1
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
