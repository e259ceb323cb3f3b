"""A bot that reads the sudoku board through `state` and solves levels 12, 23, 32 and 41 by taps
(and one by keys) on the real binary."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "e2e"))
from fifty_driver import Game  # noqa: E402
from solvers.sudoku import CELL, PANEL, pad_key, read_board, solve  # noqa: E402

LEVELS = "Canvas/Game/levelScene/LevelContain/"
BLANKS = {12: 5, 23: 6, 32: 7, 41: 7}
results = []


def check(name, fn, *args):
    try:
        fn(*args)
        results.append((name, None))
    except AssertionError as e:
        results.append((name, e))


def to_levels(g):
    """Home's Play button the first time, the result panel's Levels button after a win."""
    s = g.state()
    back = "Canvas/Game/resultP/mainBt" if s["result"] else "Canvas/Game/homeScene/startBt"
    if s["screen"] != "levels":
        g.tap_node(back, s)
        g.ok("wait 3")  # the list builds one button every 0.05 s


def start(g, level):
    to_levels(g)
    g.tap_node(LEVELS + "level%d" % level)
    s = g.state()
    assert (s["screen"], s["lv"], s["type"]) == ("game", level, 4), (s["screen"], s["lv"])
    return s


def selected(s):
    """The cell under the selection highlight, or None."""
    sel = next((n for n in s["nodes"] if n["path"] == PANEL + "board/colorBg"), None)
    if sel is None:
        return None
    for n in s["nodes"]:
        if n["path"].startswith(PANEL + "board/cell") and n["rect"] == sel["rect"]:
            return int(n["path"][len(PANEL + "board/cell"):])
    return None


def tap(g, n):
    x, y, w, h = n["rect"]
    g.ok("tap %.1f %.1f" % (x + w / 2, y + h / 2))


def solved(g, n):
    g.ok("wait 1.5")
    s = g.state()
    assert s["settings"].get("stat%d" % n) == 1, s["settings"]
    assert s["result"], "no result panel after solving level %d" % n


def play(g, level, by_keys=False, wrong_first=False):
    s = start(g, level)
    values, cells = read_board(s)
    assert len(cells) == BLANKS[level], (level, cells)
    assert all(values[k] == 0 for k in cells), "a blank cell shows a digit"
    markers = [n for n in s["nodes"] if n["path"].startswith(PANEL + "board/marker")]
    assert len(markers) == len(cells), (len(markers), len(cells))
    answer = solve(values, cells)
    assert answer is not None, "the givens admit no completion"

    if wrong_first:
        # A digit that repeats in its row: the wrong mark, and no win.
        k = cells[0]
        row = [values[9 * (k // 9) + j] for j in range(9) if values[9 * (k // 9) + j]]
        g.tap_node(CELL % k, s)
        tap(g, pad_key(s, row[0]))
        g.tap_node(PANEL + "okBt", s)
        after = g.state()
        assert g.node("Canvas/Game/gameScene/wrong", after) is not None, "no wrong mark"
        assert after["settings"].get("stat%d" % level, 0) == 0
        tap(g, pad_key(s, 0))
        assert g.node(CELL % k)["text"] == "", "the erase key left a digit"

    if by_keys:
        # The first arrow takes a blank cell; right then walks them all in reading order.
        g.ok("key right")
        todo = set(cells)
        for _ in cells:
            k = selected(g.state())
            assert k in todo, "right went to %s, not a blank cell left to fill" % k
            g.ok("key %d" % answer[k])
            todo.discard(k)
            g.ok("key right")
        values_now, _ = read_board(g.state())
        assert all(values_now[k] == answer[k] for k in cells), "a typed digit did not show"
        g.ok("key return")
    else:
        for k in cells:
            g.tap_node(CELL % k, s)
            tap(g, pad_key(s, answer[k]))
        values_now, _ = read_board(g.state())
        assert all(values_now[k] == answer[k] for k in cells), "a tapped digit did not show"
        g.tap_node(PANEL + "okBt", s)
    solved(g, level)


def same_seed_same_board(binary):
    boards = []
    for _ in range(2):
        with Game(binary, seed=4242) as g:
            start(g, 12)
            boards.append(read_board(g.state()))
    assert boards[0] == boards[1], "one seed dealt two boards"


def main(binary):
    with Game(binary, seed=7) as g:
        check("level 12", play, g, 12, False, True)
        check("level 23", play, g, 23)
        check("level 32", play, g, 32)
        check("level 41 by keys", play, g, 41, True)
        # Opening a level again deals anew: the markers match the new blanks only.
        check("level 12 again", play, g, 12)
        assert g.close() == 0
    check("same seed", same_seed_same_board, binary)
    failed = [(n, e) for n, e in results if e is not None]
    for n, e in failed:
        print("FAILED %s: %s" % (n, e))
    print("e2e sudoku: %d passed, %d failed" % (len(results) - len(failed), len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
