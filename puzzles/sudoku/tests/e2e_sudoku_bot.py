"""A bot that reads the sudoku board through `state` and solves levels 12, 23, 32 and 41 by taps
(and one by keys) on the real binary, and level 23 by hints alone (the hint board, its video)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "e2e"))
from fifty_driver import Game, Results, open_level, solved  # noqa: E402
from solvers.sudoku import CELL, PANEL, pad_key, read_board, solve  # noqa: E402

BLANKS = {12: 5, 23: 6, 32: 7, 41: 7}
results = Results()
check = results.check


def selected(s):
    """The cell under the selection highlight, or None."""
    sel = next((n for n in s["nodes"] if n["path"] == PANEL + "board/colorBg"), None)
    if sel is None:
        return None
    for n in s["nodes"]:
        if n["path"].startswith(PANEL + "board/cell") and n["rect"] == sel["rect"]:
            return int(n["path"][len(PANEL + "board/cell"):])
    return None


def play(g, level, by_keys=False, wrong_first=False):
    s = open_level(g, level, 4)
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
        g.tap(pad_key(s, row[0]))
        g.tap_node(PANEL + "okBt", s)
        after = g.state()
        assert g.node("Canvas/Game/gameScene/wrong", after) is not None, "no wrong mark"
        assert after["settings"].get("stat%d" % level, 0) == 0
        g.tap(pad_key(s, 0))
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
            g.tap(pad_key(s, answer[k]))
        values_now, _ = read_board(g.state())
        assert all(values_now[k] == answer[k] for k in cells), "a tapped digit did not show"
        g.tap_node(PANEL + "okBt", s)
    solved(g, level)


def same_seed_same_board(binary):
    boards = []
    for _ in range(2):
        with Game(binary, seed=4242) as g:
            open_level(g, 12, 4)
            boards.append(read_board(g.state()))
    assert boards[0] == boards[1], "one seed dealt two boards"


def by_hints(binary):
    """Level 23 won by hints alone: each paid hint fills one blank cell with a digit of a
    completion, then OK."""
    with Game(binary, seed=11, ads=True) as g:
        g.answer_consent()
        s = open_level(g, 23, 4)
        values, cells = read_board(s)
        for n in range(len(cells)):
            g.tap_node("Canvas/Game/gameScene/Hints")
            g.ok("wait 0.6")
            g.tap_node("Canvas/Game/HintBoard/yesBt")
            g.ok("wait 7")  # the video's countdown, then its reward
            now, _ = read_board(g.state())
            filled = [k for k in cells if now[k] != 0]
            assert len(filled) == n + 1, "hint %d filled %d cells" % (n + 1, len(filled))
            assert solve(now, [k for k in cells if now[k] == 0]) is not None, "a hint spoilt it"
        g.tap_node(PANEL + "okBt")
        g.ok("wait 0.5")
        # A right answer brings the interstitial first; the win follows its closing.
        if g.node("Canvas/Game/ad/interstitial/closeBt") is not None:
            g.tap_node("Canvas/Game/ad/interstitial/closeBt")
        g.ok("wait 2")
        assert g.state()["settings"].get("stat23") == 1, "hints alone did not win"
        assert g.close() == 0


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
    check("level 23 by hints alone", by_hints, binary)
    return results.summary("e2e sudoku")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
