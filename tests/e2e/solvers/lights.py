"""The lights grid's counts as `state` shows them, and a pattern of lamps that meets them."""

P = "Canvas/Game/gameScene/types/lightUpScr/"
GRID = P + "grids/"


def read_board(s):
    """(columns, rows): the counts as the count cells show them."""
    by_path = {n["path"]: n for n in s["nodes"]}
    cols, rows = [], []
    while GRID + "colCount%d/t" % len(cols) in by_path:
        cols.append(int(by_path[GRID + "colCount%d/t" % len(cols)]["text"]))
    while GRID + "rowCount%d/t" % len(rows) in by_path:
        rows.append(int(by_path[GRID + "rowCount%d/t" % len(rows)]["text"]))
    assert len(cols) == len(rows) and cols, (cols, rows)
    return cols, rows


def solve(cols, rows):
    """Some pattern with these counts: each row lights the columns that still want the most."""
    want = list(cols)
    m = len(cols)
    pattern = [[False] * m for _ in range(m)]
    for r, need in enumerate(rows):
        order = sorted(range(m), key=lambda c: -want[c])
        for c in order[:need]:
            assert want[c] > 0, "no pattern has these counts: %s %s" % (cols, rows)
            want[c] -= 1
            pattern[r][c] = True
    assert not any(want), "no pattern has these counts: %s %s" % (cols, rows)
    return pattern
