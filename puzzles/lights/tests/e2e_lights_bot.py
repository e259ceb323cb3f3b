"""A bot that wins the lights grids (levels 13, 25, 33, 42) by taps on the real binary.

It reads only what a player sees: the count cells through `state`. From the counts it finds
some pattern that meets them (not necessarily the one the game drew), taps those lamps and
presses the check button; a second game wins level 13 by paid hints alone. Along the way it checks that a tap switches a lamp both ways, that
count cells turn to check marks as their row or column is met, that a wrong check shows the
wrong mark, and that the same seed draws the same counts.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "e2e"))
from fifty_driver import Game, Results, close_interstitial, open_level, watch_hint  # noqa: E402
from solvers.lights import GRID, P, read_board, solve  # noqa: E402

results = Results()


def lamp(s, r, c):
    return next(n for n in s["nodes"] if n["path"] == GRID + "lamp%d_%d" % (r, c))


def lit(s, r, c):
    """On or off, from the lamp's picture; the bulb layer must agree."""
    main = next(n for n in s["nodes"] if n["path"] == GRID + "lamp%d_%d/main" % (r, c))
    bg = next(n for n in s["nodes"] if n["path"] == GRID + "lamp%d_%d/bg" % (r, c))
    on = bg["sprite"] == "Lights/lamp_on"
    assert on == main["image"], (r, c, bg["sprite"], main["image"])
    return on


def met(s, name):
    return any(n["path"] == GRID + name + "/done" for n in s["nodes"])


def play(g, n):
    s = open_level(g, n, 5)
    cols, rows = read_board(s)
    m = len(cols)
    assert m == (4 if n in (13, 25) else 5), (n, m)
    assert not any(lit(s, r, c) for r in range(m) for c in range(m)), "a lamp starts lit"
    for k, v in enumerate(cols):
        assert met(s, "colCount%d" % k) == (v == 0), ("column", k, v)
    # A tap switches a lamp on, a second one off again.
    g.tap_node(GRID + "lamp0_0", s)
    s = g.state()
    assert lit(s, 0, 0), "the tap did not light the lamp"
    g.tap_node(GRID + "lamp0_0", s)
    s = g.state()
    assert not lit(s, 0, 0), "the second tap did not switch it off"
    # All dark is wrong unless nothing is to be lit.
    if any(cols):
        g.tap_node(P + "checkBt", s)
        s = g.state()
        assert g.node("Canvas/Game/gameScene/wrong", s), "no wrong mark"
        assert s["settings"].get("stat%d" % n, 0) == 0
    pattern = solve(cols, rows)
    for r in range(m):
        for c in range(m):
            if pattern[r][c]:
                g.tap_node(GRID + "lamp%d_%d" % (r, c), s)
    s = g.state()
    for r in range(m):
        for c in range(m):
            assert lit(s, r, c) == pattern[r][c], (r, c)
    assert all(met(s, "colCount%d" % k) and met(s, "rowCount%d" % k) for k in range(m)), \
        "a count cell shows no check mark though its count is met"
    g.tap_node(P + "checkBt", s)
    g.ok("wait 1.5")
    s = g.state()
    assert s["settings"].get("stat%d" % n) == 1, s["settings"]
    assert s["result"], "no result panel after solving level %d" % n
    return cols, rows


def by_hints(g, n):
    """Level n won by paid hints alone: each rings one lamp, the bot switches it, until no
    lamp is ringed; then the check."""
    s = open_level(g, n, 5)
    for step in range(40):
        watch_hint(g)
        s = g.state()
        ringed = [x["path"] for x in s["nodes"] if x["path"].endswith("/hintRing")]
        if not ringed:
            break
        assert len(ringed) == 1, ringed
        g.tap_node(ringed[0][: -len("/hintRing")], s)
    else:
        raise AssertionError("the hints did not end")
    g.tap_node(P + "checkBt")
    g.ok("wait 1.2")
    close_interstitial(g)
    g.ok("wait 1.5")
    s = g.state()
    assert s["settings"].get("stat%d" % n) == 1, "hints alone did not win level %d" % n
    return step


def main(binary):
    boards = {}
    with Game(binary, seed=11) as g:
        for n in (13, 25, 33, 42):
            board = results.check("level %d" % n, play, g, n)
            if board is not None:
                boards[n] = board
        assert g.close() == 0
    # The same seed draws the same first board.
    with Game(binary, seed=11) as g:
        again = read_board(open_level(g, 13, 5))
        if boards.get(13) and again != boards[13]:
            results.add("seed", AssertionError("seed 11 drew %s, then %s" % (boards[13], again)))
        else:
            results.add("seed")
    with Game(binary, seed=5, ads=True) as g:
        g.answer_consent("noBt")
        steps = results.check("level 13 by hints alone", by_hints, g, 13)
        print("level 13 won by %s hints" % steps)
        assert g.close() == 0
    for n, (cols, rows) in sorted(boards.items()):
        print("level %d: columns %s, rows %s" % (n, cols, rows))
    return results.summary("e2e lights")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
