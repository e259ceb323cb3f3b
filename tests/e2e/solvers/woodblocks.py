"""The wood-block board as `state` shows it, a breadth-first search for the red block's way out
(one slide of one block, any distance, is one move) and the drag that plays a slide."""
import collections
import re

PANEL = "Canvas/Game/gameScene/types/moveBlocks"
BOARD = PANEL + "/board/boardWood"
BLOCK = re.compile(re.escape(BOARD) + r"/wood(\d+)$")
TARGET = PANEL + "/board/target"
SIDE = 6


class Board:
    """The board as the state shows it: every block's cells, the red one first."""

    def __init__(self, g):
        s = g.state()
        self.state = s
        self.rect = g.node(BOARD, s)["rect"]
        found = {}
        for n in s["nodes"]:
            m = BLOCK.match(n["path"])
            if m:
                found[int(m.group(1))] = n
        self.nodes = [found[i] for i in sorted(found)]
        self.cells = [tuple(int(c) for c in n["text"].split()) for n in self.nodes]
        assert self.nodes and self.nodes[0]["tag"] == "red", [n["tag"] for n in self.nodes]
        # The target cell is under the left (or, upright, the lower) end of the outline.
        x, y, w, h = g.node(TARGET, s)["rect"]
        end = (x + self.pitch / 2, y + h / 2) if w > h else (x + w / 2, y + h - self.pitch / 2)
        self.target = self.cell_at(end)

    @property
    def pitch(self):
        return self.rect[2] / SIDE

    def cell_at(self, point):
        """The cell under a screen point (rows count from the bottom)."""
        x, y, w, h = self.rect
        col = int((point[0] - x) / self.pitch)
        row = int((y + h - point[1]) / self.pitch)
        return col, row


def centre(rect):
    x, y, w, h = rect
    return x + w / 2, y + h / 2


def horizontal(cells):
    return len(cells) < 2 or cells[1] - cells[0] == 1


def lead(cells):
    c = cells[0]
    return c % SIDE if horizontal(cells) else c // SIDE


def slide(cells, to):
    """The cells of a block moved so that its lead coordinate is `to`."""
    step = 1 if horizontal(cells) else SIDE
    first = cells[0] + (to - lead(cells)) * step
    return tuple(first + k * step for k in range(len(cells)))


def moves(state):
    taken = set(c for cells in state for c in cells)
    for i, cells in enumerate(state):
        own = taken - set(cells)
        for direction in (1, -1):
            p = lead(cells)
            while True:
                p += direction
                if p < 0 or p + len(cells) > SIDE:
                    break
                moved = slide(cells, p)
                if own & set(moved):
                    break
                yield i, p, state[:i] + (moved,) + state[i + 1:]


def solve(start, target):
    """A shortest list of (block, lead) slides that puts the red block's first cell on target."""
    goal = target[0] + SIDE * target[1]
    seen = {start: None}
    queue = collections.deque([start])
    while queue:
        state = queue.popleft()
        if state[0][0] == goal:
            path = []
            while seen[state] is not None:
                state, move = seen[state]
                path.append(move)
            return path[::-1]
        for i, p, nxt in moves(state):
            if nxt not in seen:
                seen[nxt] = (state, (i, p))
                queue.append(nxt)
    return None


def drag_block(g, board, i, to, steps=5):
    """Presses block i at its centre and drags it along its axis to lead coordinate `to`."""
    cells = board.cells[i]
    d = (to - lead(cells)) * board.pitch
    x, y = centre(board.nodes[i]["rect"])
    dx, dy = (d, 0) if horizontal(cells) else (0, -d)  # rows grow upwards, the screen's y down
    g.ok(f"drag {x:.1f} {y:.1f} {x + dx:.1f} {y + dy:.1f} {steps}")
    g.ok("wait 0.2")  # the glide onto the cell
