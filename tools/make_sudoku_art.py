#!/usr/bin/python3
"""Draw the artwork of the sudoku (level type 4).

Run from anywhere:  /usr/bin/python3 tools/make_sudoku_art.py
Writes assets/Sudoku/*.png. Nothing random: every run draws the same pictures.

The board is drawn at the exact size it is shown (648 x 648 canvas units) with the same
geometry as puzzles/sudoku/panel.h (cell 68, thin line 2, box line 4, border 8), so the cells
placed by the game sit on its squares. Boxes alternate white and a faint blue and are parted by
dark lines, so the nine boxes read at a glance.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import BLUE, Canvas, rgba, subtract  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Sudoku")

CELL, THIN, THICK, BORDER = 68, 2, 4, 8
SIDE = 2 * BORDER + 9 * CELL + 6 * THIN + 2 * THICK  # 648
BOARD_INK = (40, 52, 78)  # the game's ink colour, also its given digits
THIN_LINE = (186, 198, 224)
BOX_A = (255, 255, 255)
BOX_B = (228, 237, 253)
MARK_FILL = (255, 236, 178)
MARK_EDGE = (236, 196, 104)
SELECT_FILL = (212, 230, 255)


def save(img, name):
    os.makedirs(OUT, exist_ok=True)
    img.save(os.path.join(OUT, name), optimize=True)


def start(n):
    """Left (or top) edge of cell n from the board's edge."""
    lines = sum(THICK if m % 3 == 0 else THIN for m in range(1, n + 1))
    return BORDER + CELL * n + lines


def board():
    cv = Canvas(SIDE, SIDE)
    cv.paint(cv.rrect((0, 0, SIDE, SIDE), 16), BOARD_INK)
    for bi in range(3):
        for bj in range(3):
            x0, y0 = start(3 * bj), start(3 * bi)
            x1, y1 = start(3 * bj + 2) + CELL, start(3 * bi + 2) + CELL
            cv.paint(cv.rect((x0, y0, x1, y1)), THIN_LINE)
            fill = BOX_B if (bi + bj) % 2 else BOX_A
            for i in range(3):
                for j in range(3):
                    cx, cy = start(3 * bj + j), start(3 * bi + i)
                    cv.paint(cv.rect((cx, cy, cx + CELL, cy + CELL)), fill)
    return cv.result()


def marker():
    """Behind each blank cell: a warm square that says 'fill me'."""
    cv = Canvas(CELL, CELL)
    cv.paint(cv.rrect((1, 1, CELL - 1, CELL - 1), 7), MARK_EDGE)
    cv.paint(cv.rrect((3, 3, CELL - 3, CELL - 3), 6), MARK_FILL)
    return cv.result()


def select():
    """The selected cell: a blue ring over a pale blue fill that hides the marker below."""
    cv = Canvas(CELL, CELL)
    outer = cv.rrect((1, 1, CELL - 1, CELL - 1), 8)
    inner = cv.rrect((5, 5, CELL - 5, CELL - 5), 5)
    cv.paint(inner, SELECT_FILL)
    cv.paint(subtract(outer, inner), BLUE)
    return cv.result()


def erase():
    """The erase key's icon: a left-pointing tag with a cross, in ink."""
    w, h = 64, 44
    cv = Canvas(w, h)
    tag = cv.rounded(cv.polygon([(2, h / 2), (20, 3), (w - 3, 3), (w - 3, h - 3), (20, h - 3)]), 1.5)
    cv.paint(tag, BOARD_INK)
    cx, cy, d = 38, h / 2, 8
    cross = cv.stroke([(cx - d, cy - d), (cx + d, cy + d)], 5)
    cv.paint(cross, (255, 255, 255))
    cv.paint(cv.stroke([(cx - d, cy + d), (cx + d, cy - d)], 5), (255, 255, 255))
    return cv.result()


def main():
    save(board(), "board.png")
    save(marker(), "marker.png")
    save(select(), "select.png")
    save(erase(), "erase.png")
    for name in sorted(os.listdir(OUT)):
        print(name, os.path.getsize(os.path.join(OUT, name)), "bytes")


if __name__ == "__main__":
    main()
