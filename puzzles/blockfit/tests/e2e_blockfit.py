"""Levels 18, 28 and 40 (block fitting) won by drags on the real binary.

The bot reads the board and the pieces from `state` as a player sees them (free and hidden
cells from their tags, each piece's shape from where its cells rest in the tray), finds an
exact cover with a small solver of its own, and drags every piece there. On level 18 it first
tries drops that must be refused. A second run on the same data folder finds the levels saved."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "e2e"))
from fifty_driver import Game  # noqa: E402
from solvers.blockfit import Board, cells_of, centre, drop, solve  # noqa: E402

LEVELS = (18, 28, 40)


def expect_refused(g, k, anchor_xy, what):
    before = Board(g.state())
    drop(g, k, anchor_xy)
    after = Board(g.state())
    assert after.pieces[k]["tag"] == "tray", (what, after.pieces[k]["tag"])
    assert after.free() == before.free(), (what, before.free(), after.free())


def play(g, level):
    g.ok(f"level {level}")
    s = g.state()
    assert s["lv"] == level and s["type"] == 8, (s["lv"], s["type"])
    b = Board(s)
    assert all(p["tag"] == "tray" for p in b.pieces.values())
    shapes = [b.offsets(k) for k in sorted(b.pieces)]
    cover = solve(b.free(), shapes, b.columns, b.rows)
    assert cover, f"level {level}: no cover for {shapes}"
    print(f"level {level}: {b.columns}x{b.rows}, pieces {shapes}, anchors {cover}")

    if level == 18:
        # The square first, then drops that must be refused.
        sq = next(k for k, o in enumerate(shapes) if sorted(o) == [(0, 1), (1, 0), (1, 1)])
        drop(g, sq, centre(b.cells[cover[sq]]))
        t = next(k for k, o in enumerate(shapes) if o == [(1, 0), (1, 1), (2, 0)])
        line = next(k for k, o in enumerate(shapes) if o == [(0, 1), (0, 2), (0, 3)])
        ell = next(k for k in range(len(shapes)) if k not in (sq, t, line))
        on_square = cover[sq] - b.columns  # the T's cells would take two of the square's
        expect_refused(g, t, centre(b.cells[on_square]), "onto the square")
        x, y = centre(b.cells[5])
        expect_refused(g, line, (x, y - 3 * b.pitch), "above the board")
        expect_refused(g, ell, centre(b.cells[11]), "past the right edge")
        x, y = centre(b.cells[21])
        expect_refused(g, ell, (x, y + 2 * b.pitch), "below the board")

    for k, anchor in enumerate(cover):
        now = Board(g.state())
        if now.pieces[k]["tag"] == "placed":
            continue
        want = cells_of(anchor, shapes[k], b.columns, b.rows)
        shadow = drop(g, k, centre(b.cells[anchor]), jump=(k % 2 == 0))
        assert len(shadow) == len(want), (level, k, len(shadow))
        after = Board(g.state())
        assert after.pieces[k]["tag"] == "placed", (level, k, after.pieces[k]["tag"])
        for i in want:
            assert after.cells[i]["tag"] == "covered", (level, k, i)
    g.ok("wait 3")
    s = g.state()
    assert s["result"], f"level {level}: no result panel"
    assert s["settings"].get(f"stat{level}") == 1, s["settings"]


def main(binary):
    with Game(binary, seed=8) as g:
        data = g.data_dir
        g.own_dir = False
        for level in LEVELS:
            play(g, level)
    with Game(binary, seed=8, data_dir=data) as g:
        s = g.state()
        for level in LEVELS:
            assert s["settings"].get(f"stat{level}") == 1, (level, s["settings"])
    import shutil
    shutil.rmtree(data, ignore_errors=True)
    print("e2e_blockfit: levels", ", ".join(map(str, LEVELS)), "won and saved")


if __name__ == "__main__":
    main(sys.argv[1])
