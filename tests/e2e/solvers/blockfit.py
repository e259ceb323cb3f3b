"""The block-fitting board and pieces as `state` shows them, an exact cover of the free cells,
and the press, lift and drop that places a piece."""
import re

P = "Canvas/Game/gameScene/types/blockPz/play"
CELL = re.compile(re.escape(P + "/blocks/") + r"(\d+)$")
PIECE = re.compile(re.escape(P + "/mers/") + r"(\d+)/tblock$")
SHADOW = re.compile(re.escape(P + "/shadow/") + r"\d+$")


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
    its anchor over anchor_xy (in one jump, the way a fast finger does). Returns the landing
    shadow's cells seen just before the release."""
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
