"""Solves levels 1, 4, 8 and 17 by taps on the real binary, finding the buttons in `state`;
on 17 a miss first."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "e2e"))
from fifty_driver import Game, Results, by_text, open_level, solved  # noqa: E402

TYPES = "Canvas/Game/gameScene/types/"
results = Results()
check = results.check


def level1(g):
    s = open_level(g, 1)
    keys = TYPES + "enterNumber/keys/"
    for d in "217":  # the third digit is over the limit of two
        g.tap(by_text(s["nodes"], keys, d))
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
        g.tap(n)
    assert g.node(TYPES + "wordsScr/display/res")["text"] == "PANCAKE"
    g.tap_node(TYPES + "wordsScr/okBt")
    solved(g, 8)


def level17(g):
    s = open_level(g, 17)
    # A miss among the top picture's clouds: a small wrong mark where the finger landed.
    g.ok("tap 100 200")
    g.ok("wait 0.9")  # the mark has grown to its size
    mark = g.node("Canvas/Game/gameScene/wrong")
    assert mark is not None, "no mark for a miss"
    x, y, w, h = mark["rect"]
    assert abs(x + w / 2 - 100) < 2 and abs(y + h / 2 - 200) < 2, mark["rect"]
    assert w < 96, "the mark of a miss is smaller than a spot"
    # Differences 0, 2 and 4 on the top picture, 1 and 3 on the bottom one.
    for i in range(5):
        spot = "top/bt1" if i % 2 == 0 else "bottom/bt2"
        g.tap_node(TYPES + "findDifference/%s/spot%d" % (spot, i))
        if i == 3:
            assert g.node("Canvas/Game/gameScene/Hints") is not None, "no hint with one left"
    s = g.state()
    marks = [n for n in s["nodes"] if n["name"] == "found"]
    assert len(marks) == 10, len(marks)
    assert g.node("Canvas/Game/gameScene/Hints", s) is None, "hint button after all five found"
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
    return results.summary("e2e answers")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
