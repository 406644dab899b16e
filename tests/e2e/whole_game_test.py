#!/usr/bin/python3
"""A whole game as a new player plays it, in a real window, checked on the game's files at each stage.

    tests/e2e/whole_game_test.py --zintra build/src/app/zintra [--artifacts DIR] [--keep DIR]
                                 [--seed N]

zintra runs in a window (the test's DISPLAY) on the fixed clock with a fixed seed, reading its script
from our pipe; before every tap the test asks the program what is on the screen (`dumpview`) and
waits, a short game-clock step at a time, until the control it wants takes taps, so nothing hangs
on how fast the machine is. The stages: a fresh profile's sign-in claimed; the theme card turned;
Play and the guide's group; three levels played by reading the board (`dumpboard`) and tapping the
largest group (`tapcell`); a booster bought and used; a prepared failing run restored, failed and
continued; pause and home; the shop; a gift card requested with an e-mail address; a restart that
settles it, and the history. After each stage the settings store, the saved run, the analytics log
and the exchange service's file are checked, and a screenshot is kept in the artefacts folder.
Exit code 0 when every stage holds, 1 when one does not (its stage and what was seen), 2 for a bad
command line, 77 when there is no display to open a window on.
"""
import argparse
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "scripts"))
import store_helpers as store  # noqa: E402
from play_level import Board  # noqa: E402

SKIPPED = 77
# A seed whose deals the largest-group policy passes three levels with, after the guide's move.
SEED = 7
# Small enough for the software renderer under the sanitizers, the phone's shape: 480 points of
# game above the host's banner strip.
WINDOW = "270x518"
# Design point (720 wide, y up) of the e-mail popup's edit box, which has no name of its own.
EMAIL_BOX = (360, 611)
ADDRESS = "new.player@example.org"
CARD = "lumo-zintra-newUser-1"
# The first card's price, chests and login days, as the shop table has them.
CARD_PRICE, CARD_CHESTS, CARD_DAYS = 20000, 85, 7
SUCCESS = 2  # a settled request's exchangeStatus
BOOSTER_PRICE = 200
INT = 2  # the settings store's type of an int value
# Game-clock seconds between two looks at the screen while waiting for a state.
STEP = 0.1
# Real seconds any one state may take to come (a loaded machine, the sanitizers).
STATE_TIMEOUT = 120.0
MOVES_PER_LEVEL = 100
POPUP_LOOKS = 2000
# What a player taps on the popups of a passed level, the first the popup shows: the PP reward and
# the doubled gems by video, the gems, the close buttons of the PP reward and the rating question,
# and the chest's "no thanks" (its video would deal boosters the booster stage does not expect).
LEVEL_POPUP_ANSWERS = ("Button_pp", "Button_double", "Button_collect", "Button_Close", "Button_1",
                       "Text_giveup")


class StageFailed(Exception):
    pass


class Game:
    """One zintra process in a window, reading its script from our pipe."""

    def __init__(self, zintra, work, name, seed, extra=()):
        self.work = work
        self.name = name
        self.count = 0
        self.lines = []
        self.cond = threading.Condition()
        self.log_path = os.path.join(work, name + ".log")
        self.log = open(self.log_path, "w")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        # What a program with a window needs beside the test's own settings (the sanitizer tree's
        # GL driver preload).
        for setting in filter(None, os.environ.get("ZINTRA_E2E_WINDOW_ENV", "").split(";")):
            key, _, value = setting.partition("=")
            env[key] = value
        cmd = [zintra, "--fixed-step", "--seed", str(seed), "--window", WINDOW,
               "--data-dir", os.path.join(work, "data"), "--script", "-"] + list(extra)
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True, cwd=work, env=env)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            self.log.write(line)
            self.log.flush()
            with self.cond:
                self.lines.append(line.rstrip("\n"))
                self.cond.notify_all()

    def send(self, *lines):
        try:
            self.proc.stdin.write("".join(line + "\n" for line in lines))
            self.proc.stdin.flush()
        except BrokenPipeError:
            raise StageFailed("zintra ended (exit code %s); see %s" % (self.proc.poll(), self.log_path))

    def _answer(self, command):
        """Sends `command FILE` and returns the file's text once zintra has written it."""
        self.count += 1
        name = "%s-%05d.txt" % (self.name, self.count)
        self.send("%s %s" % (command, name))
        path = os.path.join(self.work, name)
        deadline = time.monotonic() + STATE_TIMEOUT
        while not os.path.exists(path):
            if self.proc.poll() is not None:
                raise StageFailed("zintra ended (exit code %d) before writing %s; see %s"
                                  % (self.proc.returncode, name, self.log_path))
            if time.monotonic() > deadline:
                raise StageFailed("no answer to %s in %.0f s" % (command, STATE_TIMEOUT))
            time.sleep(0.005)
        with open(path) as f:
            text = f.read()
        os.remove(path)
        return text

    def view(self):
        """What is on the screen: "screen", "popup", "board", "ad", "guide" (while it runs) and
        "buttons", the top view's controls that take taps, each with its centre."""
        out = {"buttons": {}}
        for line in self._answer("dumpview").splitlines():
            key, _, value = line.partition(" ")
            if key == "button":
                name, x, y = value.split()
                out["buttons"].setdefault(name, (int(x), int(y)))
            else:
                out[key] = value
        return out

    def board(self):
        return Board(self._answer("dumpboard"))

    def wait_for(self, what, test):
        """Looks at the screen until test(view) holds; returns that view."""
        deadline = time.monotonic() + STATE_TIMEOUT
        while True:
            view = self.view()
            if test(view):
                return view
            if time.monotonic() > deadline:
                raise StageFailed("waited %.0f s for %s; the screen shows %s"
                                  % (STATE_TIMEOUT, what, view))
            self.send("wait %g" % STEP)

    def wait_for_popup(self, popup):
        return self.wait_for("the %s popup" % popup, lambda v: v["popup"] == popup and v["ad"] == "none")

    def wait_for_screen(self, screen):
        return self.wait_for("the %s screen with nothing over it" % screen,
                             lambda v: v["screen"] == screen and v["popup"] == "none" and v["ad"] == "none")

    def wait_for_button(self, button):
        """The view once the top view's control takes taps and stands still: a popup that pops in
        grows from nothing, and its controls move until it has."""
        last = None
        while True:
            view = self.wait_for("%s to take taps" % button,
                                 lambda v: button in v["buttons"] and v["ad"] == "none")
            if view["buttons"][button] == last:
                return view
            last = view["buttons"][button]
            self.send("wait %g" % STEP)

    def settle(self):
        """Waits until the controls stand still between two looks (a popping-in view grows)."""
        last = None
        while True:
            view = self.view()
            if view == last:
                return view
            last = view
            self.send("wait %g" % STEP)

    def tap(self, button, times=1):
        """Taps the top view's control of that name where it is, once it takes taps; `times` taps
        on frames one after another are an impatient player's."""
        view = self.wait_for_button(button)
        self.send(*["tap %d %d" % view["buttons"][button]] * times)

    def wait_for_line(self, text):
        """The first output line holding `text`, waiting for it."""
        deadline = time.monotonic() + STATE_TIMEOUT
        with self.cond:
            while True:
                for line in self.lines:
                    if text in line:
                        return line
                left = deadline - time.monotonic()
                if left <= 0 or self.proc.poll() is not None:
                    raise StageFailed("zintra never said %r; see %s" % (text, self.log_path))
                self.cond.wait(min(left, 0.5))

    def finish(self):
        """Quits the way a player closes the game; returns the exit code."""
        self.send("quit")
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        code = self.proc.wait(timeout=STATE_TIMEOUT)
        self.reader.join(timeout=STATE_TIMEOUT)
        self.log.close()
        return code

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        self.reader.join(timeout=STATE_TIMEOUT)
        self.log.close()


class WholeGame:
    def __init__(self, zintra, work, artifacts, seed):
        self.zintra, self.work, self.artifacts, self.seed = zintra, work, artifacts, seed
        self.data = os.path.join(work, "data")
        self.game = None
        self.stage = "start"
        self.shots = 0
        self.failures = []

    # What the data folder holds.

    def values(self):
        verdict, values = store.read_store(self.data)
        if verdict != "ok":
            raise StageFailed("the settings store fails its integrity check: %s" % verdict)
        return values

    def events(self):
        """The analytics log's records, oldest first."""
        out = []
        for name in (store.ANALYTICS + ".1", store.ANALYTICS):
            path = os.path.join(self.data, name)
            if os.path.exists(path):
                with open(path) as f:
                    out += [json.loads(line) for line in f if line.strip()]
        return out

    def event_names(self):
        return [e["args"][0] if e["call"] == "eventLog" else e["call"] for e in self.events()]

    def requests(self):
        path = os.path.join(self.data, "exchange-service.json")
        if not os.path.exists(path):
            return []
        with open(path) as f:
            return json.load(f)["requests"]

    def saved_run(self):
        """(level, score) of the saved run, or None when there is none."""
        path = os.path.join(self.data, store.SAVE)
        return store.decode_save(path)[:2] if os.path.exists(path) else None

    def expect(self, condition, what):
        if not condition:
            self.failures.append("%s: %s" % (self.stage, what))
        return condition

    def expect_values(self, **expected):
        values = self.values()
        for key, want in expected.items():
            self.expect(values.get(key) == want, "%s is %r, not %r" % (key, values.get(key), want))
        return values

    def shot(self, what):
        self.game.settle()
        self.shots += 1
        path = os.path.join(self.artifacts, "%02d-%s.png" % (self.shots, what))
        self.game.send("screenshot " + path)
        # The picture is written with the next frame; the answer after it says it is done.
        self.game.view()
        if self.expect(os.path.exists(path), "no screenshot at %s" % path):
            print("whole_game_test: %s: screenshot %s" % (self.stage, path))

    def start(self, name, *extra):
        self.game = Game(self.zintra, self.work, name, self.seed, extra)
        self.game.wait_for_line("random seed")

    def stop(self):
        """Closes the game as a player quits it; it must end cleanly."""
        code = self.game.finish()
        log = self.game.log_path
        self.game = None
        if code != 0:
            raise StageFailed("zintra exited with %d on quit; see %s" % (code, log))


def largest_group(board):
    groups = board.groups()
    return max(groups, key=len) if groups else None


def stars(board):
    return sum(1 for row in board.rows for code in row if code >= 0)


def logged(w, name, *args):
    """Whether the analytics log holds that host event (eventLog) with those first arguments."""
    return any(e["call"] == "eventLog" and e["args"][:1 + len(args)] == [name] + list(args)
               for e in w.events())


def play_level(w, level):
    """Plays the board of `level` with the largest group each move until the next level's board
    takes taps; the popups of a passed level are answered as a player would."""
    g = w.game
    # A popup's control is tapped when it stood still between two looks: a popup grows from
    # nothing as it opens.
    last = None
    moves = looks = 0
    while moves < MOVES_PER_LEVEL and looks < POPUP_LOOKS:
        view = g.wait_for("the board or a popup",
                          lambda v: v["ad"] == "none" and (v["board"] == "ready" or v["popup"] != "none"))
        popup = view["popup"]
        if popup != "none":
            looks += 1
            if popup == "GameOverLayer":
                raise StageFailed("level %d failed with the largest-group policy" % level)
            choice = next((b for b in LEVEL_POPUP_ANSWERS if b in view["buttons"]), None)
            seen = (popup, choice, view["buttons"].get(choice))
            if choice and seen == last:
                g.send("tap %d %d" % view["buttons"][choice])
                # A popup busy with its own animation may let the tap go by; it is made again
                # when nothing came of it.
                give_up_at = g.count + int(3.0 / STEP)
                g.wait_for("the tap on %s to be taken" % choice,
                           lambda v: v["ad"] != "none" or v["popup"] != popup or g.count > give_up_at)
                last = None
            else:
                last = seen
                g.send("wait %g" % STEP)
            continue
        last = None
        board = g.board()
        if board.level > level:
            return board
        group = largest_group(board)
        if not group:
            # The end-of-board bonus is being counted.
            looks += 1
            g.send("wait %g" % STEP)
            continue
        g.send("tapcell %d %d" % group[0])
        moves += 1
        g.wait_for("the move to be taken", lambda v: v["board"] != "ready" or v["popup"] != "none")
    raise StageFailed("level %d not passed in %d moves and %d looks at popups" % (level, moves, looks))


def sign_in(w):
    w.start("first", "--exchange", "pending")
    g = w.game
    g.wait_for_popup("SignLayer")
    # A fresh profile: the first day's roll-over ran, nothing claimed yet.
    w.expect_values(loginDay=1, numGems=0, signDay=None, isNeedGuide=1)
    w.shot("sign-in")
    # Tapped twice: the day is claimed once.
    g.tap("text_collect", times=2)
    g.wait_for_screen("MainScene")
    values = w.expect_values(signDay=1, numGems=20, todayShowSign=1)
    w.expect(abs(float(values.get("lastSignTime", 0)) - time.time()) < 600, "lastSignTime is not now")
    w.expect(any(e["call"] == "bonus" and e["args"] == [20.0, 4] for e in w.events()),
             "no sign-in bonus of 20 gems in the analytics log")
    # The host switches the cash features on on its own clock, and the shop button follows; the
    # rewards of the levels depend on it, so play starts only once it has.
    g.wait_for_button("Button_shop")
    w.expect(logged(w, "curGoldCount", "CoinNum"), "the home screen did not report the balance")
    w.shot("signed-in")


def turn_theme_card(w):
    g = w.game
    g.tap("ThemeSwitchRight")
    # The next theme is locked: it offers its video and is looked at, not kept.
    g.wait_for_button("Button_video")
    w.expect_values(Theme=1, ThemeUnLock="1")
    w.shot("theme-2-locked")


def play_and_guide(w):
    g = w.game
    g.tap("Continue")
    view = g.wait_for("the guide on the first board", lambda v: v["board"] == "ready" and "guide" in v)
    w.expect_values(isNeedGuide=0)
    w.shot("guide")
    row, col = map(int, view["guide"].split())
    before = g.board()
    g.send("tapcell %d %d" % (row, col))
    g.wait_for("the guide's group to go", lambda v: v["board"] == "ready" and "guide" not in v)
    after = g.board()
    w.expect(after.colour(row, col) != before.colour(row, col) or stars(after) < stars(before),
             "the guide's group is still on the board")
    w.expect(after.score > 0, "the guide's group scored nothing")
    w.shot("guide-popped")


def three_levels(w):
    for level in (1, 2, 3):
        w.stage = "level %d" % level
        board = play_level(w, level)
        w.shot("level-%d" % (level + 1))
    values = w.expect_values(hightContinueLevel=4, numItem_3=0)
    w.expect(values.get("maxSocreModel4", 0) >= board.score > 0,
             "the best score is %s with %d on the board" % (values.get("maxSocreModel4"), board.score))
    w.expect(values.get("numPP", 0) > 0, "no PP from the rewards watched")
    saved = w.saved_run()
    w.expect(saved == (4, board.score), "the saved run is %s, not level 4 at %d" % (saved, board.score))
    won = [e["args"][2] for e in w.events() if e["call"] == "eventLog" and e["args"][0] == "CheckpointsVictory"]
    w.expect(won == ["1", "2", "3"], "the levels won in the analytics log are %s" % won)
    return board


def buy_and_use_hammer(w):
    g = w.game
    g.wait_for("the fourth board", lambda v: v["board"] == "ready")
    gems = w.values().get("numGems", 0)
    board = g.board()
    g.tap("Button_Item_3")
    g.wait_for_popup("BuyPropView")
    w.shot("booster-offer")
    # Paid in gems when three levels earned enough (they do with the default seed), else by the
    # video beside it.
    paid = gems >= BOOSTER_PRICE
    price = BOOSTER_PRICE if paid else 0
    print("whole_game_test: %d gems after three levels: the hammer is %s" % (gems, "paid" if paid else "watched for"))
    g.tap("Button_yes" if paid else "Button_no")
    g.wait_for("the hammer to aim", lambda v: v["board"] == "ready" and v["popup"] == "none" and v["ad"] == "none")
    w.expect_values(numGems=gems - price, numItem_3=1)
    # A plain star (a coin would pay a gem) in the upper half of the board.
    row, col = next((r, c) for r in range(5, 10) for c in range(10) if 0 <= board.rows[r][c] < 10)
    g.send("tapcell %d %d" % (row, col))
    g.wait_for("the hammer to strike", lambda v: v["board"] != "ready")
    g.wait_for("the board to settle", lambda v: v["board"] == "ready")
    after = g.board()
    w.expect(stars(after) == stars(board) - 1, "the hammer took %d stars, not one" % (stars(board) - stars(after)))
    w.expect(after.score == board.score + 5, "the hammer scored %d, not 5" % (after.score - board.score))
    w.expect_values(numGems=gems - price, numItem_3=0)
    w.expect(logged(w, "OnScenseToolShowWin", "rewardContent", "hammerTool"), "no booster offer logged")
    w.expect(any(e["call"] == "use" and e["args"][0] == "item_3" for e in w.events()), "no hammer use logged")
    w.shot("hammer-used")
    return after


def fail_and_continue(w, board):
    """A run prepared on this level with no move left and the score below the target."""
    w.stop()
    level, score = board.level, board.target // 2
    # Four colours where no two neighbours match.
    stuck = [(row + 2 * col) % 4 for row in range(10) for col in range(10)]
    store.write_save(os.path.join(w.data, store.SAVE), level, score, stuck)
    w.start("failing")
    g = w.game
    g.tap("Continue")
    # The question whether to go on with the saved run, unless the board ends at once.
    view = g.wait_for("the resume question or the game-over popup",
                      lambda v: v["popup"] == "GameOverLayer" or (v["popup"] != "none" and "Button_yes" in v["buttons"]))
    print("whole_game_test: the saved run opens with %s" % view["popup"])
    if view["popup"] != "GameOverLayer":
        g.tap("Button_yes")
    g.wait_for_popup("GameOverLayer")
    w.expect(w.saved_run() is None, "the saved run is still there on the game-over popup")
    w.expect(logged(w, "OnScenseRetryShowWin"), "the game-over popup was not logged")
    w.shot("level-failed")
    g.tap("Button_accept")
    g.wait_for("the level to start again", lambda v: v["board"] == "ready")
    board = g.board()
    w.expect((board.level, board.score) == (level, score + 200),
             "the continued run is level %d at %d, not %d at %d" % (board.level, board.score, level, score + 200))
    w.expect(stars(board) == 100 and largest_group(board), "the continued level has a new board")
    saved = w.saved_run()
    w.expect(saved == (level, score + 200), "the saved run after the continue is %s" % (saved,))
    w.expect(store.continued_mark(os.path.join(w.data, store.SAVE)) == 1, "the saved run is not marked continued")
    w.expect(logged(w, "OnScenseRetryAdsShowSucceed"), "the continue video was not logged")
    w.shot("level-continued")
    return level, score + 200


def pause_and_home(w, run):
    g = w.game
    g.tap("Button_Pause")
    g.wait_for_popup("PauseLayer")
    w.shot("paused")
    g.tap("Button_1")
    g.wait_for_screen("MainScene")
    w.expect(w.saved_run() == run, "the run kept on leaving is %s, not %s" % (w.saved_run(), run))
    w.shot("home")


def shop(w):
    g = w.game
    g.tap("Button_shop")
    view = g.wait_for_popup("ShopView")
    w.expect("Button_buy" in view["buttons"], "no card to buy in the shop")
    w.shot("shop")
    g.tap("Button_back")
    g.wait_for_screen("MainScene")


def request_gift_card(w):
    w.stop()
    # A player who has played long enough for the first card: its price, its chests, its days.
    gems = w.values()["numGems"]
    db = sqlite3.connect(os.path.join(w.data, store.STORE))
    db.executemany("insert or replace into settings(key, type, value) values(?, ?, ?)",
                   [("numGems", INT, gems + CARD_PRICE), ("gameChestNum", INT, CARD_CHESTS),
                    ("loginDay", INT, CARD_DAYS)])
    db.commit()
    db.close()
    w.start("giftcard", "--exchange", "pending")
    g = w.game
    g.tap("Button_shop")
    g.wait_for_popup("ShopView")
    g.tap("Button_buy")  # the first card
    g.wait_for_popup("ExchangeView")
    w.shot("card-conditions")
    g.tap("Button_accept")
    g.wait_for_popup("EmailView")
    g.send("tap %d %d" % EMAIL_BOX, "type " + ADDRESS)
    w.shot("e-mail")
    # Sent twice while the first request is on its way: one request, charged once.
    g.tap("Button_accept", times=2)
    g.wait_for("the request to be taken", lambda v: v["popup"] == "ExchangeView")
    requests = w.requests()
    w.expect(len(requests) == 1, "%d requests in the exchange file, not 1" % len(requests))
    if requests:
        r = requests[0]
        w.expect(r.get("taskId") == CARD and r.get("email") == ADDRESS, "the request is %s" % r)
        w.expect(r.get("charged") is True, "the request is not marked charged: %s" % r)
    w.expect_values(numGems=gems, **{CARD: 1})
    w.shot("requested")
    return gems


def settled_after_restart(w, gems):
    w.stop()
    w.start("settled", "--exchange", "success")
    g = w.game
    # The home screen settles the request once the service's list has come.
    deadline = time.monotonic() + STATE_TIMEOUT
    while w.values().get(CARD) != 2:
        if time.monotonic() > deadline:
            raise StageFailed("the request never settled: the card's record is %s" % w.values().get(CARD))
        g.send("wait %g" % STEP)
        g.view()
    requests = w.requests()
    w.expect([(r.get("exchangeStatus"), r.get("charged")) for r in requests] == [(SUCCESS, True)],
             "the exchange file holds %s" % requests)
    w.expect_values(numGems=gems)  # a card that succeeded is not refunded
    g.tap("Button_shop")
    g.wait_for_popup("ShopView")
    g.tap("text_record")
    g.wait_for_popup("ExchangeListView")
    # The list shows once the service has answered.
    g.wait_for_button("ListView_1")
    w.shot("history")
    w.stop()


def play_through(w):
    stages = [("sign-in", sign_in), ("theme card", turn_theme_card), ("play and the guide", play_and_guide),
              ("three levels", three_levels)]
    for w.stage, stage in stages:
        stage(w)
    w.stage = "booster"
    board = buy_and_use_hammer(w)
    w.stage = "a failed level continued"
    run = fail_and_continue(w, board)
    w.stage = "pause and home"
    pause_and_home(w, run)
    w.stage = "shop"
    shop(w)
    w.stage = "gift card"
    gems = request_gift_card(w)
    w.stage = "settled after a restart"
    settled_after_restart(w, gems)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--zintra", required=True)
    parser.add_argument("--artifacts", help="keep the screenshots here (default: in the work folder)")
    parser.add_argument("--keep", help="work in this folder and keep it")
    parser.add_argument("--seed", type=int, default=SEED, help="deal other boards (default %d)" % SEED)
    args = parser.parse_args()
    if not os.access(args.zintra, os.X_OK):
        print("whole_game_test: no program at %s" % args.zintra, file=sys.stderr)
        return 2
    if not os.environ.get("DISPLAY"):
        print("whole_game_test: no DISPLAY to open a window on (./test starts Xvfb); skipped")
        return SKIPPED
    work = os.path.abspath(args.keep) if args.keep else tempfile.mkdtemp(prefix="zintra-whole-")
    os.makedirs(work, exist_ok=True)
    artifacts = os.path.abspath(args.artifacts or os.path.join(work, "artifacts"))
    shutil.rmtree(artifacts, ignore_errors=True)
    os.makedirs(artifacts)
    print("whole_game_test: screenshots in %s" % artifacts)
    whole = WholeGame(os.path.abspath(args.zintra), work, artifacts, args.seed)
    started = time.monotonic()
    try:
        play_through(whole)
    except (StageFailed, ValueError, KeyError, OSError, sqlite3.Error, subprocess.TimeoutExpired) as e:
        whole.failures.append("%s: %s" % (whole.stage, e))
    finally:
        if whole.game:
            whole.game.kill()
    print("whole_game_test: %d screenshots, up to \"%s\", in %.1f s"
          % (whole.shots, whole.stage, time.monotonic() - started))
    for failure in whole.failures:
        print("whole_game_test: FAIL: " + failure, file=sys.stderr)
    if whole.failures:
        print("whole_game_test: zintra's output and the data folder are in %s" % work, file=sys.stderr)
    elif not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if whole.failures else 0


if __name__ == "__main__":
    sys.exit(main())
