"""The sudoku board as `state` shows it, and a plain search that fills its blank cells."""

PANEL = "Canvas/Game/gameScene/types/sudokuPuzzle/"
CELL = PANEL + "board/cell%d"


def read_board(s):
    """The 81 values (0 for empty) and the cells that take a digit."""
    by_path = {n["path"]: n for n in s["nodes"]}
    values, open_cells = [], []
    for k in range(81):
        n = by_path.get(CELL % k)
        assert n is not None, "no cell %d" % k
        values.append(int(n["text"]) if n["text"] else 0)
        if n["button"] and n["button"]["interactable"]:
            open_cells.append(k)
    return values, open_cells


def peers(k):
    i, j = divmod(k, 9)
    for o in range(81):
        oi, oj = divmod(o, 9)
        if o != k and (oi == i or oj == j or (oi // 3, oj // 3) == (i // 3, j // 3)):
            yield o


def solve(values, cells):
    """Fills `cells` so every group is whole; None if it cannot."""
    grid = list(values)
    for k in cells:
        grid[k] = 0

    def go(at):
        if at == len(cells):
            return True
        k = cells[at]
        used = {grid[o] for o in peers(k)}
        for v in range(1, 10):
            if v not in used:
                grid[k] = v
                if go(at + 1):
                    return True
        grid[k] = 0
        return False

    return grid if go(0) else None


def pad_key(s, digit):
    """The pad's key for a digit, or its erase key for 0."""
    want = "erase" if digit == 0 else "key%d" % digit
    for n in s["nodes"]:
        if n["path"] == PANEL + "pad/" + want:
            assert digit == 0 or n["text"] == str(digit), n
            return n
    raise AssertionError("no pad key " + want)
