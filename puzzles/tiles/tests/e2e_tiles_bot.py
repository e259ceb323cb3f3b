"""A bot clears the tile levels on the real binary by taps: it reads the board from `state`
(each tile's picture, and whether its button takes taps, which is whether it is free), taps two
free tiles with the same picture, and goes on until the level is won. Level 19 is opened from the
home screen by taps; 27, 34, 43 and 46 follow through `level N`."""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tests", "e2e"))
from fifty_driver import Game  # noqa: E402

PANEL = "Canvas/Game/gameScene/types/mahjongsControl"
TILE = re.compile(re.escape(PANEL) + r"/board/layer([123])/([123])_(\d+)$")
LEVELS = {19: 16, 27: 20, 34: 22, 43: 24, 46: 28}  # level: tiles of its layout


def board(state):
    """Tiles on the board: path -> (picture, free, rect)."""
    nodes = {n["path"]: n for n in state["nodes"]}
    tiles = {}
    for path, n in nodes.items():
        if not TILE.match(path):
            continue
        picture = nodes.get(path + "/picture/ig", {}).get("sprite")
        free = bool(n["button"] and n["button"]["interactable"])
        tiles[path] = (picture, free, n["rect"])
    return tiles


def tap(g, rect):
    x, y, w, h = rect
    g.ok(f"tap {x + w / 2:.1f} {y + h / 2:.1f}")


def clear(g, level, failures):
    s = g.state()
    if s["lv"] != level or s["type"] != 9:
        failures.append(f"level {level}: opened lv {s['lv']} type {s['type']}")
        return
    g.ok("wait 3.5")  # the opening: a tile every 0.1 s
    tiles = board(g.state())
    if len(tiles) != LEVELS[level]:
        failures.append(f"level {level}: {len(tiles)} tiles on the board, not {LEVELS[level]}")
        return
    for pairs in range(LEVELS[level] // 2):
        free = {}
        for path, (picture, is_free, rect) in sorted(board(g.state()).items()):
            if is_free:
                free.setdefault(picture, []).append(rect)
        pair = next((rects for rects in free.values() if len(rects) >= 2), None)
        if pair is None:
            failures.append(f"level {level}: no free pair after {pairs} pairs")
            return
        tap(g, pair[0])
        tap(g, pair[1])
        g.ok("wait 0.6")  # the pair shrinks away
    g.ok("wait 2.5")  # the win sequence, then the result panel
    s = g.state()
    if not s["result"] or s["settings"].get(f"stat{level}") != 1:
        failures.append(f"level {level}: not won (result {s['result']}, "
                        f"stat {s['settings'].get(f'stat{level}')})")
    if s["settings"].get("level118") != 118:
        failures.append(f"level {level}: level118 is {s['settings'].get('level118')}")
    if board(s):
        failures.append(f"level {level}: tiles left after the win")


def main(binary):
    failures = []
    with Game(binary, seed=19) as g:
        g.tap_node("Canvas/Game/homeScene/startBt")
        g.ok("wait 3")
        g.tap_node("Canvas/Game/levelScene/LevelContain/level19")
        clear(g, 19, failures)
        for level in (27, 34, 43, 46):
            g.ok(f"level {level}")
            clear(g, level, failures)
    for f in failures:
        print("FAIL", f)
    print(f"{5 - len({f.split(':')[0] for f in failures})} of 5 tile levels cleared by taps")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
