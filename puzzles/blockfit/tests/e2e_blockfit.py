"""Levels 18, 28 and 40 (block fitting) won by drags on the real binary.

The bot reads the board and the pieces from `state` as a player sees them (free and hidden
cells from their tags, each piece's shape from where its cells rest in the tray), finds an
exact cover with a small solver of its own, and drags every piece there. On level 18 it first
tries drops that must be refused. A second run on the same data folder finds the levels saved."""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "e2e"))
from fifty_driver import Game  # noqa: E402

P = "Canvas/Game/gameScene/types/blockPz/play"
CELL = re.compile(re.escape(P + "/blocks/") + r"(\d+)$")
PIECE = re.compile(re.escape(P + "/mers/") + r"(\d+)/tblock$")
SHADOW = re.compile(re.escape(P + "/shadow/") + r"\d+$")
LEVELS = (18, 28, 40)


def centre(n):
    x, y, w, h = n["rect"]
    return x + w / 2, y + h / 2


class Board:
    def __init__(self, state):
        nodes = {n["path"]: n for n in state["nodes"]}
        self.cells = {}
        for path, n in nodes.items():
            m = CELL.match(path)
            if m:
                self.cells[int(m.group(1))] = n
        xs = sorted({round(centre(n)[0]) for n in self.cells.values()})
        self.columns = len(xs)
        self.rows = len(self.cells) // self.columns
        self.pitch = xs[1] - xs[0]
        self.pieces = {}
        for path, n in nodes.items():
            m = PIECE.match(path)
            if not m:
                continue
            ori = nodes[path + "/ori"]
            others = sorted(p for p in nodes if p.startswith(path + "/other"))
            self.pieces[int(m.group(1))] = {"tag": n["tag"], "ori": ori,
                                            "others": [nodes[p] for p in others]}

    def free(self):
        return sorted(i for i, n in self.cells.items() if n["tag"] == "free")

    def offsets(self, k):
        """The piece's shape as it rests in the tray: its cells relative to its anchor."""
        piece = self.pieces[k]
        ax, ay = centre(piece["ori"])
        # Tray cells are drawn 50.65 units wide at a pitch of 53.65.
        pitch = piece["ori"]["rect"][2] * 53.65 / 50.65
        out = []
        for o in piece["others"]:
            x, y = centre(o)
            out.append((round((x - ax) / pitch), round((ay - y) / pitch)))
        return out


def cells_of(anchor, offsets, cols, rows):
    r, c = divmod(anchor, cols)
    out = [anchor]
    for dx, dy in offsets:
        if not (0 <= c + dx < cols and 0 <= r - dy < rows):
            return None
        out.append(anchor + dx - cols * dy)
    return out


def solve(free, shapes, cols, rows):
    """Anchor for every piece so that the pieces cover the free cells exactly."""
    anchors = [None] * len(shapes)

    def go(left):
        if not left:
            return all(a is not None for a in anchors)
        first = min(left)
        for k, offs in enumerate(shapes):
            if anchors[k] is not None:
                continue
            for a in range(cols * rows):
                cells = cells_of(a, offs, cols, rows)
                if cells and first in cells and set(cells) <= left:
                    anchors[k] = a
                    if go(left - set(cells)):
                        return True
                    anchors[k] = None
        return False

    return anchors if go(set(free)) else None


def drop(g, k, anchor_xy, jump=True):
    """Presses piece k, lifts it, finds how far above the finger it rides, and lets go with
    its anchor over anchor_xy (in one jump, the way a fast finger does)."""
    s = g.state()
    ori = g.node(f"{P}/mers/{k}/tblock/ori", s)
    x, y = centre(ori)
    g.ok(f"down {x:.1f} {y:.1f}")
    px, py = x, y + 40
    g.ok(f"move {px:.1f} {py:.1f}")
    held = g.state()
    hx, hy = centre(g.node(f"{P}/mers/{k}/tblock/ori", held))
    lx, ly = hx - px, hy - py
    tx, ty = anchor_xy[0] - lx, anchor_xy[1] - ly
    if not jump:
        for i in range(1, 6):
            g.ok(f"move {px + (tx - px) * i / 6:.1f} {py + (ty - py) * i / 6:.1f}")
    g.ok(f"move {tx:.1f} {ty:.1f}")
    during = g.state()
    shadow = [n for n in during["nodes"] if SHADOW.match(n["path"])]
    g.ok(f"up {tx:.1f} {ty:.1f}")
    return shadow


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
