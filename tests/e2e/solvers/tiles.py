"""Tile matching read from `state`: which tiles lie on the board, their pictures, which are free,
and a free pair to take."""
import re

PANEL = "Canvas/Game/gameScene/types/mahjongsControl"
TILE = re.compile(re.escape(PANEL) + r"/board/layer([123])/([123])_(\d+)$")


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


def free_pair(state):
    """The rects of two free tiles with the same picture, or None."""
    free = {}
    for path, (picture, is_free, rect) in sorted(board(state).items()):
        if is_free:
            free.setdefault(picture, []).append(rect)
    return next((rects[:2] for rects in free.values() if len(rects) >= 2), None)
