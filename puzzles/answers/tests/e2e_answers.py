"""Solves levels 1, 4, 8 and 17 by taps on the real binary, finding the buttons in `state`."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "e2e"))
from fifty_driver import Game  # noqa: E402

LEVELS = "Canvas/Game/levelScene/LevelContain/"
TYPES = "Canvas/Game/gameScene/types/"
results = []


def check(name, fn, g):
    try:
        fn(g)
        results.append((name, None))
    except AssertionError as e:
        results.append((name, e))


def open_level(g, n):
    """From the home screen, the level list or the result panel, by taps."""
    s = g.state()
    if s["screen"] == "home":
        g.tap_node("Canvas/Game/homeScene/startBt", s)
        g.ok("wait 3")
    elif s["result"]:
        g.tap_node("Canvas/Game/resultP/mainBt", s)
    s = g.state()
    assert s["screen"] == "levels", s["screen"]
    g.tap_node(LEVELS + "level%d" % n, s)
    s = g.state()
    assert s["screen"] == "game" and s["lv"] == n, (s["screen"], s["lv"])
    return s


def by_text(nodes, prefix, text):
    """The visible button under prefix whose label reads text."""
    for n in nodes:
        if n["path"].startswith(prefix) and n["button"] and n["text"] == text:
            return n
    raise AssertionError("no button %r under %s" % (text, prefix))


def tap(g, n):
    x, y, w, h = n["rect"]
    g.ok("tap %.1f %.1f" % (x + w / 2, y + h / 2))


def solved(g, n, seconds=1.5):
    """The level is saved as solved and the result panel is up after `seconds`."""
    g.ok("wait %s" % seconds)
    s = g.state()
    assert s["settings"].get("stat%d" % n) == 1, s["settings"]
    assert s["result"], "no result panel after solving level %d" % n
    return s


def level1(g):
    s = open_level(g, 1)
    keys = TYPES + "enterNumber/keys/"
    for d in "217":  # the third digit is over the limit of two
        tap(g, by_text(s["nodes"], keys, d))
    assert g.node(TYPES + "enterNumber/display/resultTex")["text"] == "21"
    g.tap_node(TYPES + "enterNumber/okBt")
    solved(g, 1)


def level4(g):
    s = open_level(g, 4)
    g.tap_node(TYPES + "choseImageScr/rss0", s)  # picture 1: wrong
    s = g.state()
    assert g.node("Canvas/Game/gameScene/wrong", s) is not None, "no wrong mark"
    assert s["settings"].get("stat4", 0) == 0
    g.tap_node(TYPES + "choseImageScr/rss5", s)  # picture 6
    solved(g, 4)


def level8(g):
    s = open_level(g, 8)
    letters = [n for n in s["nodes"] if n["path"].startswith(TYPES + "wordsScr/str/")]
    assert len(letters) == 12, len(letters)
    used = set()
    for c in "PANCAKE":
        n = next(n for n in letters if n["text"] == c and n["path"] not in used)
        used.add(n["path"])
        tap(g, n)
    assert g.node(TYPES + "wordsScr/display/res")["text"] == "PANCAKE"
    g.tap_node(TYPES + "wordsScr/okBt")
    solved(g, 8)


def level17(g):
    s = open_level(g, 17)
    # Differences 0, 2 and 4 on the top picture, 1 and 3 on the bottom one.
    for i in range(5):
        spot = "top/bt1" if i % 2 == 0 else "bottom/bt2"
        g.tap_node(TYPES + "findDifference/%s/spot%d" % (spot, i))
    s = g.state()
    marks = [n for n in s["nodes"] if n["name"] == "found"]
    assert len(marks) == 10, len(marks)
    assert g.node("Canvas/Game/gameScene/Hints", s) is None, "hint button after four found"
    assert s["settings"].get("stat17", 0) == 0, "won before the delay"
    g.ok("wait 0.9")
    assert g.state()["settings"].get("stat17", 0) == 0, "won before one second"
    solved(g, 17, 1.6)  # the win 1 s after the fifth, then the right mark's second


def main(binary):
    with Game(binary) as g:
        for name, fn in (("level 1", level1), ("level 4", level4), ("level 8", level8),
                         ("level 17", level17)):
            check(name, fn, g)
        assert g.close() == 0
    failed = [(n, e) for n, e in results if e is not None]
    for n, e in failed:
        print("FAILED %s: %s" % (n, e))
    print("e2e answers: %d passed, %d failed" % (len(results) - len(failed), len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
