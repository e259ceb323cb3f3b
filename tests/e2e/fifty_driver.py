"""Drives the real game binary through its automation interface (--headless --control)."""
import json
import os
import shutil
import subprocess
import tempfile


def centre(n):
    """The centre of a node's screen rect: where a finger taps it."""
    x, y, w, h = n["rect"]
    return x + w / 2, y + h / 2


_HAS_ADS = {}


def has_ads(binary):
    """Whether the binary is built with the advertising (an ad-free one has no --ads-fill)."""
    if binary not in _HAS_ADS:
        out = subprocess.run([binary, "--help"], capture_output=True, text=True).stdout
        _HAS_ADS[binary] = "--ads-fill" in out
    return _HAS_ADS[binary]


class Game:
    """With ads=False (the default, for tests of the puzzles) no ad request fills and a first
    run's consent prompt is answered No at once (one frame), so a test starts on the home screen
    and a win goes straight to its result panel. Tests of the ads pass ads=True. An ad-free
    build has neither ads nor the prompt, and runs the same tests."""

    def __init__(self, binary, seed=1, data_dir=None, extra=(), ads=False):
        if not ads and has_ads(binary):
            extra = ("--ads-fill", "never", *extra)
        self.own_dir = data_dir is None
        self.data_dir = data_dir or tempfile.mkdtemp(prefix="fifty-e2e-")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        # The game's log goes to a file: a pipe nobody reads until the end fills up on a long
        # run and stops the game mid-line.
        self.log = tempfile.TemporaryFile(mode="w+")
        self.proc = subprocess.Popen(
            [binary, "--headless", "--control", "--seed", str(seed), "--data-dir", self.data_dir,
             *extra],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log, text=True, env=env)
        if not ads:
            s = self.state()
            if self.node("Canvas/Game/GDPR/noBt", s) is not None:
                self.tap_node("Canvas/Game/GDPR/noBt", s)

    def cmd(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        if not answer:
            try:
                self.proc.wait(timeout=10)  # its last lines reach the file as it ends
            except subprocess.TimeoutExpired:
                pass
            self.log.seek(0)
            raise RuntimeError("the game ended on: " + line + "\n" + self.log.read())
        return json.loads(answer)

    def ok(self, line):
        a = self.cmd(line)
        if not a.get("ok"):
            raise AssertionError(f"{line!r} answered {a}")
        return a

    def state(self):
        return self.ok("state")

    def node(self, path, state=None):
        for n in (state or self.state())["nodes"]:
            if n["path"] == path:
                return n
        return None

    def nodes_under(self, prefix, state=None):
        return [n for n in (state or self.state())["nodes"] if n["path"].startswith(prefix)]

    def tap_node(self, path, state=None):
        n = self.node(path, state)
        if n is None:
            raise AssertionError("no visible node " + path)
        return self.tap(n)

    def tap(self, n):
        """Taps a node (from `state`) at the centre of its rect, once the screen has faded in:
        a player waits for it, and a tap meanwhile lands on nothing."""
        self.settle()
        x, y = centre(n)
        return self.ok(f"tap {x:.1f} {y:.1f}")

    def settle(self):
        """Waits out a screen change's fade, if one is running."""
        for _ in range(10):
            if self.node("Canvas/Game/transition") is None:
                return
            self.ok("wait 0.05")

    def answer_consent(self, button="noBt"):
        """Answers the consent prompt of a first run with one of its buttons (yesBt, noBt,
        notEuropeBt); False when no prompt is up."""
        self.ok("wait 0.3")  # its opening tween
        s = self.state()
        if self.node("Canvas/Game/GDPR", s) is None:
            return False
        self.tap_node("Canvas/Game/GDPR/" + button, s)
        self.ok("wait 0.3")
        return True

    def close(self):
        if self.proc.poll() is None:
            try:
                self.cmd("quit")
            except (RuntimeError, BrokenPipeError):
                pass
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        self.log.close()
        if self.own_dir:
            shutil.rmtree(self.data_dir, ignore_errors=True)
        return self.proc.returncode

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


LEVEL_LIST = "Canvas/Game/levelScene/LevelContain/"
PANELS = "Canvas/Game/gameScene/types/"
# Levels won by taps alone: the number typed then OK, or the right picture.
TAP_WINS = {1: "21", 2: "35", 5: "27", 6: "13", 11: "71", 31: "5", 45: "364", 50: "51",
            4: "rss5", 10: "rss3", 21: "rss5", 35: "rss2"}


def taps_to_win(state, level):
    """The tap lines that win `level` (one of TAP_WINS), found from the nodes on screen; the
    last one wins."""
    nodes = {n["path"][len(PANELS):]: n for n in state["nodes"] if n["path"].startswith(PANELS)}
    win = TAP_WINS[level]

    def tap(path):
        return "tap %.1f %.1f" % centre(nodes[path])

    if win.startswith("rss"):
        return [tap("choseImageScr/" + win)]
    return [tap("enterNumber/keys/digit" + d) for d in win] + [tap("enterNumber/okBt")]


def open_level(g, n, kind=None):
    """Opens level n by taps from the home screen, the level list or the result panel; the
    state of its screen. With kind, also checks that the level is of that puzzle type."""
    s = g.state()
    if s["screen"] != "levels":
        back = "Canvas/Game/resultP/mainBt" if s["result"] else "Canvas/Game/homeScene/startBt"
        g.tap_node(back, s)
        g.ok("wait 3")  # the list builds one button every 0.05 s
        s = g.state()
    assert s["screen"] == "levels", s["screen"]
    g.tap_node(LEVEL_LIST + "level%d" % n, s)
    s = g.state()
    # Every eighth level opened brings the rating pop-up; it is not in a test's way, but close it.
    if g.node("Canvas/Game/ratePop/laterBt", s):
        g.tap_node("Canvas/Game/ratePop/laterBt", s)
        s = g.state()
    assert s["screen"] == "game" and s["lv"] == n, (s["screen"], s["lv"])
    assert kind is None or s["type"] == kind, ("type", s["type"], "not", kind)
    g.settle()  # the screen takes taps once it has faded in
    return g.state()


def watch_hint(g):
    """Pays for the open level's hint as a player does: the hint button, Watch on the hint
    board, then the whole rewarded video (a game started with ads=True fills it)."""
    g.tap_node("Canvas/Game/gameScene/Hints")
    g.ok("wait 0.4")
    g.tap_node("Canvas/Game/HintBoard/yesBt")
    g.ok("wait 6")
    assert g.node("Canvas/Game/ad/video") is None, "the rewarded video did not end"


def close_interstitial(g):
    """Closes the interstitial a right answer brings when ads fill; nothing when none shows."""
    s = g.state()
    if g.node("Canvas/Game/ad/interstitial/closeBt", s):
        g.tap_node("Canvas/Game/ad/interstitial/closeBt", s)
        g.ok("wait 0.5")


def solved(g, n, seconds=1.5):
    """The level is saved as solved and the result panel is up after `seconds`."""
    g.ok("wait %s" % seconds)
    s = g.state()
    assert s["settings"].get("stat%d" % n) == 1, s["settings"]
    assert s["result"], "no result panel after solving level %d" % n
    return s


def by_text(nodes, prefix, text):
    """The visible button under prefix whose label reads text."""
    for n in nodes:
        if n["path"].startswith(prefix) and n["button"] and n["text"] == text:
            return n
    raise AssertionError("no button %r under %s" % (text, prefix))


class Results:
    """The outcome of each named check of an e2e script, and the summary it ends with."""

    def __init__(self):
        self.items = []

    def add(self, name, error=None):
        self.items.append((name, error))

    def check(self, name, fn, *args):
        """Runs fn(*args); a failed assertion is recorded, not raised. Returns what fn did."""
        try:
            value = fn(*args)
        except AssertionError as e:
            self.add(name, e)
            return None
        self.add(name)
        return value

    def summary(self, label):
        """Prints each failure and the count; the exit status for the script."""
        failed = [(n, e) for n, e in self.items if e is not None]
        for n, e in failed:
            print("FAILED %s: %s" % (n, e))
        print("%s: %d passed, %d failed" % (label, len(self.items) - len(failed), len(failed)))
        return 1 if failed else 0
