"""Plays the four wood-block levels (16, 26, 37, 48) on the real binary with pointer drags.

For each level it reads the blocks and the target from `state`, finds a shortest solution with
its own breadth-first search (one slide of one block, any distance, is one move), and plays it
by dragging each block from its centre. After every drag the block must rest on the cells the
search expects; after the last one the level must be won and "stat<level>" saved.

Level 16 starts with a throw: one pointer event that jumps far past a block, which must stop
the block at the first block in its way.

  e2e_woodblocks.py BINARY [--shots DIR]   (DIR gets the start, the middle and the win of each level)
"""
import collections
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "e2e"))
from fifty_driver import Game  # noqa: E402

PANEL = "Canvas/Game/gameScene/types/moveBlocks"
BOARD = PANEL + "/board/boardWood"
BLOCK = re.compile(re.escape(BOARD) + r"/wood(\d+)$")
TARGET = PANEL + "/board/target"
LEVELS = {16: (4, 3), 26: (4, 2), 37: (4, 3), 48: (4, 2)}  # target column and row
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


def main(binary, shots=None):
    failures = []

    def check(name, ok):
        if not ok:
            failures.append(name)
            print("FAILED:", name)

    with Game(binary, seed=6) as g:
        for level, target in LEVELS.items():
            g.ok(f"level {level}")
            g.ok("wait 0.2")
            board = Board(g)
            check(f"{level}: game screen", board.state["screen"] == "game" and
                  board.state["type"] == 6 and board.state["lv"] == level)
            check(f"{level}: target {target}", board.target == target)
            if shots:
                g.ok(f"shot {os.path.join(shots, f'wood_{level}_start.png')}")
            if level == 16:
                # A throw far to the right: 2110 (cells 1 and 2) stops against 3250.
                x, y = centre(board.nodes[1]["rect"])
                g.ok(f"down {x:.1f} {y:.1f}")
                g.ok(f"move {x + 1000:.1f} {y:.1f}")
                g.ok(f"up {x + 1000:.1f} {y:.1f}")
                g.ok("wait 0.2")
                board = Board(g)
                check("16: a throw stops at the next block", board.cells[1] == (3, 4))
            plan = solve(tuple(board.cells), target)
            check(f"{level}: solvable", plan is not None)
            if plan is None:
                continue
            print(f"level {level}: {len(plan)} moves")
            for k, (i, to) in enumerate(plan):
                expected = slide(board.cells[i], to)
                drag_block(g, board, i, to)
                if k + 1 == len(plan):
                    break  # the red block is on its way out
                board = Board(g)
                moved = board.cells[i] == expected
                check(f"{level}: move {k + 1} puts block {i} on {expected}", moved)
                if not moved:
                    break
                if shots and k == len(plan) // 2:
                    g.ok(f"shot {os.path.join(shots, f'wood_{level}_mid.png')}")
            if shots:
                g.ok("wait 0.15")  # the red block on its way out
                g.ok(f"shot {os.path.join(shots, f'wood_{level}_win.png')}")
            g.ok("wait 1.5")
            s = g.state()
            check(f"{level}: won", s["result"])
            check(f"{level}: stat{level} saved", s["settings"].get(f"stat{level}") == 1)
        check("clean exit", g.close() == 0)
    print(f"e2e wood blocks: {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    args = sys.argv[1:]
    shots_dir = None
    if "--shots" in args:
        k = args.index("--shots")
        shots_dir = args[k + 1]
        os.makedirs(shots_dir, exist_ok=True)
        del args[k:k + 2]
    sys.exit(main(args[0], shots_dir))
