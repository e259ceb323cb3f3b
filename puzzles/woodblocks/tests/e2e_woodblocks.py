"""Plays the four wood-block levels (16, 26, 37, 48) on the real binary with pointer drags.

For each level it reads the blocks and the target from `state`, finds a shortest solution with
its own breadth-first search (one slide of one block, any distance, is one move), and plays it
by dragging each block from its centre. After every drag the block must rest on the cells the
search expects; after the last one the level must be won and "stat<level>" saved.

Level 16 starts with a throw: one pointer event that jumps far past a block, which must stop
the block at the first block in its way.

  e2e_woodblocks.py BINARY [--shots DIR]   (DIR gets the start, the middle and the win of each level)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "e2e"))
from fifty_driver import Game  # noqa: E402
from solvers.woodblocks import Board, centre, drag_block, slide, solve  # noqa: E402

LEVELS = {16: (4, 3), 26: (4, 2), 37: (4, 3), 48: (4, 2)}  # target column and row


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
