#!/usr/bin/python3
"""A seeded monkey on the real binary: random taps, drags, keys, level jumps, waits and bad lines
(invalid UTF-8 among them) through --control. Every line must get exactly one valid JSON answer,
the game must never end before `quit`, and after each start the settings store must be a valid
database holding only whole numbers.

Every few hundred events it reads `state`: half of its taps and drags then start on a node shown
at that moment (a piece of the open panel, a button), so pop-ups, pieces and keypads get pressed,
not only empty space. Random level jumps alone would keep it on level screens, so now and then
it walks somewhere on purpose, by the buttons a player would press: home, "More puzzles" and one
of its grades, the daily puzzle, Continue, or the top bar's restart, undo and hint (Watch or No
thanks on the hint board), and stays a while on what it opened.

The run is split into starts of a few thousand events on the same data folder, each ended by
`quit` and checked (exit status, sanitizer lines, the store). A share of the starts begin from a
store with every level but one solved and win that one by taps, so the finale comes up and the
monkey plays on from it. At the end it prints how often each puzzle type's panel was seen open,
how often each screen was entered and the purposeful presses made.

    monkey.py BINARY [--events N] [--seed S] [--data-dir DIR] [--start-every N] [--finale-share F]

The seed is printed first, so a failing run can be repeated exactly.
"""
import argparse
import json
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fifty_driver import TAP_WINS, taps_to_win  # noqa: E402

KEYS = ["escape", "m", "backspace", "return", "up", "down", "left", "right", "q", "a", "e",
        "0", "1", "5", "9", "ctrl+r", "ctrl+z"]
BAD_LINES = [b"\xff", b"tap \xc3\x28 1", b"shot \xfe\xfe", b"\x00", b"key \xe2\x82", b"level x",
             b"level 0", b"level 51", b"level -3", b"tap", b"tap 1e99 -1e99", b"drag 1 2 3",
             b"frames -1", b"wait nan", b"wait 1e12", b"state extra", b"", b"   ",
             b"key", b"key nosuchkey", b"\xef\xbb\xbfstate", b"x" * 5000]


GAME = "Canvas/Game/"
PANELS = GAME + "gameScene/types/"
FINALE = GAME + "finaleScene"
MORE_LIST = GAME + "moreScene/list/"
# What stands between the monkey and the home screen, in the order it presses them away.
WAY_HOME = [GAME + "ad/interstitial/closeBt", GAME + "ad/video/skipBt", GAME + "GDPR/noBt",
            GAME + "ratePop/laterBt", GAME + "HintBoard/closeBt", FINALE + "/homeBt",
            GAME + "resultP/mainBt", GAME + "backBt"]
TOOLS = {"restart": GAME + "gameScene/restartBt", "undo": GAME + "gameScene/undoBt",
         "hint": GAME + "gameScene/Hints"}


def target_point(rng, targets):
    """A point to press: inside a node seen on screen, or anywhere (also a little off it)."""
    if targets and rng.random() < 0.5:
        x, y, w, h = rng.choice(targets)
        return x + rng.uniform(0.1, 0.9) * w, y + rng.uniform(0.1, 0.9) * h
    return rng.uniform(-20, 740), rng.uniform(-20, 1300)


def shown_targets(state):
    """Rects worth pressing: the open panel's pieces and every button, on screen and not tiny."""
    out = []
    for n in state.get("nodes", []):
        x, y, w, h = n["rect"]
        if w < 4 or h < 4 or x + w < 0 or y + h < 0 or x > 720 or y > 1280:
            continue
        if n["path"].startswith(PANELS) or n.get("button") is not None:
            out.append((x, y, w, h))
    return out


def random_line(rng, targets=()):
    r = rng.random()
    x, y = target_point(rng, targets)
    if r < 0.40:
        return f"tap {x:.1f} {y:.1f}".encode()
    if r < 0.55:
        x2, y2 = target_point(rng, targets) if rng.random() < 0.5 else (x + rng.uniform(-300, 300),
                                                                          y + rng.uniform(-300, 300))
        return f"drag {x:.1f} {y:.1f} {x2:.1f} {y2:.1f} {rng.randint(1, 4)}".encode()
    if r < 0.62:
        return rng.choice(["down", "move", "up"]).encode() + f" {x:.1f} {y:.1f}".encode()
    if r < 0.72:
        return b"key " + rng.choice(KEYS).encode()
    if r < 0.78:
        return f"level {rng.randint(1, 50)}".encode()
    if r < 0.86:
        return f"wait {rng.choice([0.05, 0.2, 0.5, 1.2])}".encode()
    if r < 0.90:
        return f"frames {rng.randint(1, 30)}".encode()
    if r < 0.93:
        return b"state"
    return rng.choice(BAD_LINES)


def check_store(data_dir):
    path = os.path.join(data_dir, "settings.db")
    if not os.path.exists(path):
        return "no settings.db was written"
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        if verdict != "ok":
            return "integrity check: " + verdict
        for key, value in db.execute("SELECT key, value FROM settings"):
            if not isinstance(value, int):
                return f"{key!r} holds {value!r}"
    finally:
        db.close()
    return None


def visible(state, path):
    """The node at `path` when it is shown and takes taps, else None."""
    for n in state.get("nodes", []):
        if n["path"] == path:
            b = n.get("button")
            return n if b is None or b.get("interactable") else None
    return None


def tap_line(node):
    x, y, w, h = node["rect"]
    return f"tap {x + w / 2:.1f} {y + h / 2:.1f}".encode()


def screen_of(state):
    """The screen a state shows: home, levels, more, game (a level), game/more, game/daily or
    finale."""
    if any(n["path"] == FINALE for n in state.get("nodes", [])):
        return "finale"
    screen = state.get("screen")
    if screen == "game" and state.get("puzzle", "level") != "level":
        return "game/" + state["puzzle"]
    return screen


class Walks:
    """Purposeful walks: generators that yield command lines and get each line's answer back."""

    def __init__(self, rng):
        self.rng = rng
        self.pressed = {}  # what a walk pressed -> times

    @staticmethod
    def lines(*lines):
        for line in lines:
            yield line

    def press(self, what):
        self.pressed[what] = self.pressed.get(what, 0) + 1

    def home(self):
        """Presses ads, pop-ups, the finale and back buttons away until home shows."""
        for _ in range(8):
            yield b"wait 0.3"  # a pop-up's opening tween
            s = yield b"state"
            if screen_of(s) == "home" and not any(visible(s, p) for p in WAY_HOME[:5]):
                return s
            n = next(filter(None, (visible(s, p) for p in WAY_HOME)), None)
            yield tap_line(n) if n else b"key escape"
        return None

    def more(self):
        s = yield from self.home()
        if not s or not visible(s, GAME + "homeScene/moreBt"):
            return
        yield tap_line(visible(s, GAME + "homeScene/moreBt"))
        self.press("More puzzles")
        yield b"wait 0.5"
        s = yield b"state"
        grades = [n for n in s.get("nodes", []) if n["path"].startswith(MORE_LIST)
                  and n["path"].count("/") == MORE_LIST.count("/") + 1 and n.get("button")]
        if grades:
            yield tap_line(self.rng.choice(grades))
            self.press("a grade there")
            yield b"wait 0.5"

    def home_button(self, name, label):
        s = yield from self.home()
        n = s and visible(s, GAME + "homeScene/" + name)
        if n:
            yield tap_line(n)
            self.press(label)
            yield b"wait 0.5"

    def tool(self):
        """Restart, undo or the hint on the open puzzle; the hint board then Watch (sat out to
        the reward or not) or No thanks."""
        yield b"wait 0.3"
        s = yield b"state"
        shown = [(k, n) for k, n in ((k, visible(s, p)) for k, p in TOOLS.items()) if n]
        if not shown:
            return
        what, n = self.rng.choice(shown)
        yield tap_line(n)
        self.press(what)
        if what != "hint":
            return
        yield b"wait 0.4"
        s = yield b"state"
        answer = visible(s, GAME + "HintBoard/" + ("yesBt" if self.rng.random() < 0.7 else "noBt"))
        if answer:
            yield tap_line(answer)
            self.press("hint board: " + answer["name"])
            yield f"wait {self.rng.choice([0.5, 2, 6])}".encode()

    def last_level(self, level):
        """Wins `level`, the last one unsolved, and sits out its ad until the finale shows."""
        yield f"level {level}".encode()
        yield b"wait 1"
        s = yield b"state"
        if visible(s, GAME + "ratePop/laterBt"):
            yield tap_line(visible(s, GAME + "ratePop/laterBt"))
            yield b"wait 0.4"
            s = yield b"state"
        try:
            taps = taps_to_win(s, level)
        except KeyError:  # not on its screen: a pop-up in the way
            return
        for t in taps:
            yield t.encode()
        for _ in range(12):
            yield b"wait 0.5"
            s = yield b"state"
            if screen_of(s) == "finale":
                self.press("finale reached")
                return
            ad = visible(s, WAY_HOME[0]) or visible(s, WAY_HOME[1])
            if ad:
                yield tap_line(ad)

    def pick(self):
        """A walk, and how many events after it to keep from jumping to a level."""
        r = self.rng.random()
        if r < 0.30:
            return self.more(), self.rng.randint(100, 600)
        if r < 0.50:
            return self.home_button("dailyBt", "Daily"), self.rng.randint(100, 600)
        if r < 0.58:
            return self.home_button("continueBt", "Continue"), self.rng.randint(50, 300)
        if r < 0.66:
            return self.home(), self.rng.randint(20, 100)
        return self.tool(), self.rng.randint(20, 200)


def one_left(data_dir, rng):
    """Makes the store's progress every level solved but one won by taps, finale not seen yet;
    the level left."""
    level = rng.choice(sorted(TAP_WINS))
    db = sqlite3.connect(os.path.join(data_dir, "settings.db"))
    try:
        db.executemany("INSERT OR REPLACE INTO settings(key, value) VALUES (?, ?)",
                       [(f"stat{n}", int(n != level)) for n in range(1, 51)])
        db.execute("DELETE FROM settings WHERE key = 'finale.seen'")
        db.commit()
    finally:
        db.close()
    return level


class Start:
    """One start of the game on the data folder."""

    def __init__(self, binary, data_dir, seed):
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
        # The log goes to a file: a pipe nobody reads until the end fills up on a long run and
        # stops the game in the middle of a line.
        self.errlog = tempfile.TemporaryFile()
        self.proc = subprocess.Popen([binary, "--headless", "--control", "--seed", str(seed),
                                      "--data-dir", data_dir], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=self.errlog, env=env,
                                     cwd=data_dir)

    def send(self, line):
        """The answer to one line, or a failure text."""
        try:
            self.proc.stdin.write(line + b"\n")
            self.proc.stdin.flush()
            answer = self.proc.stdout.readline()
        except BrokenPipeError:
            answer = b""
        if not answer:
            return None, f"the game ended on {line!r}"
        try:
            reply = json.loads(answer.decode("utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as e:
            return None, f"{line!r} got an answer that is not JSON ({e}): {answer[:200]!r}"
        if not isinstance(reply, dict) or "ok" not in reply:
            return None, f"{line!r} answered {answer[:200]!r}"
        return reply, None

    def end(self, failure):
        """Quits (unless it failed already) and checks how it ended; (failure, log)."""
        if failure is None:
            try:
                self.proc.stdin.write(b"quit\n")
                self.proc.stdin.flush()
            except BrokenPipeError:
                pass
        try:
            self.proc.communicate(timeout=120)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.communicate()
            failure = failure or "the game did not end after quit"
        self.errlog.seek(0)
        err = self.errlog.read().decode("utf-8", "replace")
        self.errlog.close()
        if failure is None and self.proc.returncode != 0:
            failure = f"exit status {self.proc.returncode}"
        sanitizer = [ln for ln in err.splitlines() if "Sanitizer" in ln or "runtime error" in ln]
        if failure is None and sanitizer:
            failure = "sanitizer report: " + sanitizer[0]
        return failure, err


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--events", type=int, default=50000)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--data-dir", default=None)
    ap.add_argument("--look-every", type=int, default=200,
                    help="read the state (and the nodes to aim at) every N events")
    ap.add_argument("--start-every", type=int, default=5000,
                    help="events of one start of the game, on average (0: one start for all)")
    ap.add_argument("--finale-share", type=float, default=0.5,
                    help="share of the starts after the first that win the last unsolved level")
    ap.add_argument("--walk-share", type=float, default=0.01,
                    help="chance per event of a purposeful walk")
    a = ap.parse_args()
    seed = a.seed if a.seed is not None else random.SystemRandom().randrange(1 << 31)
    print(f"monkey: seed {seed}, {a.events} events", flush=True)
    rng = random.Random(seed)
    binary = os.path.abspath(a.binary)
    data_dir = a.data_dir or tempfile.mkdtemp(prefix="fifty-monkey-")
    walks = Walks(rng)
    started = time.monotonic()
    failure = None
    seen_types = {}  # puzzle type -> times its panel was seen open
    looks = {}  # screen -> states read on it
    visits = {}  # screen -> times it was seen entered (another screen read before it)
    starts = 0
    i = 0
    while i < a.events and failure is None:
        starts += 1
        if a.start_every > 0:
            length = rng.randint(a.start_every // 2, a.start_every * 3 // 2)
        else:
            length = a.events
        if starts == 1:
            # Start where the puzzles are: the consent prompt's No, then the level list.
            walk = Walks.lines(b"tap 360 760", b"wait 3")
        elif rng.random() < a.finale_share:
            walk = walks.last_level(one_left(data_dir, rng))
        else:
            walk = None
        game = Start(binary, data_dir, rng.randrange(1 << 31))
        reply, targets, stay, last_screen = None, [], 0, None
        end = min(a.events, i + length)
        while i < end:
            looking = walk is None and i % a.look_every == 0
            line = None
            if walk is not None:
                try:
                    line = next(walk) if reply is None else walk.send(reply)
                except StopIteration:
                    walk = None
            if line is None:
                if looking:
                    line = b"state"
                elif rng.random() < a.walk_share:
                    walk, stay = walks.pick()
                    reply = None
                    continue
                else:
                    line = random_line(rng, targets)
                    while stay > 0 and line.startswith(b"level "):  # stay on what it opened
                        line = random_line(rng, targets)
            stay -= 1
            answer, failure = game.send(line)
            i += 1
            if failure:
                failure = f"event {i - 1} (start {starts}): {failure}"
                break
            reply = answer if walk is not None else None
            if line == b"state" and answer.get("ok"):
                screen = screen_of(answer)
                looks[screen] = looks.get(screen, 0) + 1
                if screen != last_screen:
                    visits[screen] = visits.get(screen, 0) + 1
                    last_screen = screen
                if looking:
                    targets = shown_targets(answer)
                if answer.get("screen") == "game":
                    t = answer.get("type")
                    seen_types[t] = seen_types.get(t, 0) + 1
            if i % 10000 == 0:
                print(f"monkey: {i} events, {time.monotonic() - started:.0f} s", flush=True)
        failure, err = game.end(failure)
        if failure is None:
            failure = check_store(data_dir)
            if failure:
                failure = f"after start {starts}: {failure}"
    if failure:
        print(f"monkey: FAILED with seed {seed}: {failure}", flush=True)
        print(err[-4000:], file=sys.stderr)
        if a.data_dir is None:
            print(f"monkey: data kept in {data_dir}", flush=True)
        return 1
    tally = ", ".join(f"{t}: {seen_types.get(t, 0)}" for t in range(11))
    print(f"monkey: panels seen open by type (type: looks) {tally}", flush=True)
    names = sorted(set(looks) | set(visits), key=str)
    screens = ", ".join(f"{k}: {visits.get(k, 0)}/{looks.get(k, 0)}" for k in names)
    print(f"monkey: screens (screen: visits/looks) {screens}", flush=True)
    pressed = ", ".join(f"{k}: {v}" for k, v in sorted(walks.pressed.items()))
    print(f"monkey: walks pressed {pressed}", flush=True)
    print(f"monkey: {a.events} events over {starts} starts, seed {seed}: no crash, no sanitizer "
          f"report, every answer JSON, store valid ({time.monotonic() - started:.0f} s)",
          flush=True)
    if a.data_dir is None:
        shutil.rmtree(data_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
