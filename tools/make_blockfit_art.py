#!/usr/bin/python3
"""Draw the artwork of the block-fitting puzzle (level type 8).

Run from anywhere:  /usr/bin/python3 tools/make_blockfit_art.py
Writes assets/Blockfit/*.png and a contact sheet to /tmp/blockfit_contact.png for a quick look
(not part of the game). Nothing random: every run draws the same pictures.

The piece cell is drawn white and grey: the game tints each piece with its own colour, so one
picture serves all six. Board cells are dark slate sockets, so a piece (always light) stands
out from the board by brightness as well as by hue. Every picture is drawn at the size it is
shown on the reference canvas (a board cell is 52 units in a play area scaled 1.8).
"""

import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import (  # noqa: E402
    INK,
    WHITE,
    Canvas,
    darken,
    lighten,
    rgba,
    subtract,
)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Blockfit")
SLATE = (58, 66, 92)

made = []


def save(img, name, colours=64):
    os.makedirs(OUT, exist_ok=True)
    # A palette keeps the download small; these pictures have few colours to begin with.
    img = img.quantize(colors=colours, method=Image.Quantize.FASTOCTREE)
    img.save(os.path.join(OUT, name), optimize=True)
    made.append((name, img.convert("RGBA")))


def piece_cell():
    """A raised white block with a bevel; shown 92 px wide on the board."""
    w = h = 92
    cv = Canvas(w, h)
    body = cv.rrect((2, 2, w - 2, h - 2), 14)
    cv.paint(body, (140, 140, 140))
    top = cv.rrect((2, 2, w - 2, h - 8), 14)
    cv.paint(top, cv.vgrad([(0, (255, 255, 255)), (0.6, (236, 236, 236)), (1, (214, 214, 214))], 2, h - 8))
    # Bright upper rim and a soft face, so it reads as a block in any tint.
    cv.paint(subtract(top, cv.shift(top, 0, 3)), rgba(WHITE, 255))
    face = cv.rrect((14, 12, w - 14, h - 20), 9)
    cv.paint(face, cv.vgrad([(0, rgba((250, 250, 250), 255)), (1, rgba((226, 226, 226), 255))], 12, h - 20))
    cv.paint(subtract(cv.grow(face, 1.2), face), rgba((196, 196, 196), 200))
    save(cv.result(), "piece.png")


def board_cell():
    """An empty socket of the board: dark, sunk in, with a light lower lip."""
    w = h = 94
    cv = Canvas(w, h)
    outer = cv.rrect((2, 2, w - 2, h - 2), 13)
    cv.paint(outer, lighten(SLATE, 0.22))
    inner = cv.rrect((5, 5, w - 5, h - 5), 11)
    cv.paint(inner, cv.vgrad([(0, darken(SLATE, 0.35)), (1, SLATE)], 5, h - 5))
    cv.inner_shadow(inner, dy=5, blur=4, alpha=120, color=darken(INK, 0.5))
    # A faint dot in the middle marks the socket without drawing attention.
    cv.paint(cv.circle(w / 2, h / 2, 4), rgba(lighten(SLATE, 0.3), 150))
    save(cv.result(), "cell.png")


def shadow_cell():
    """Where the piece in hand will land: a bright outline over a light veil."""
    w = h = 94
    cv = Canvas(w, h)
    box = cv.rrect((4, 4, w - 4, h - 4), 13)
    cv.paint(box, rgba(WHITE, 70))
    ring = subtract(box, cv.rrect((10, 10, w - 10, h - 10), 8))
    cv.paint(ring, rgba(WHITE, 235))
    save(cv.result(), "shadow.png", colours=32)


def tray():
    """The tray the pieces wait on; stretched to the number of pieces."""
    w, h = 340, 230
    cv = Canvas(w, h)
    body = cv.rrect((3, 3, w - 3, h - 3), 26)
    cv.paint(body, rgba(darken(SLATE, 0.45), 150))
    cv.paint(subtract(body, cv.rrect((6, 6, w - 6, h - 6), 23)), rgba(lighten(SLATE, 0.35), 160))
    save(cv.result(), "tray.png", colours=32)


def contact_sheet():
    pad = 16
    tint = [(230, 159, 0), (86, 180, 233), (0, 158, 115), (240, 228, 66), (213, 94, 0), (204, 121, 167)]
    pics = dict(made)
    wide = sum(i.width for _, i in made) + pad * (len(made) + 1) + 6 * (92 + pad)
    sheet = Image.new("RGBA", (wide, 280), (40, 42, 110, 255))
    x = pad
    for _, img in made:
        sheet.alpha_composite(img, (x, pad))
        x += img.width + pad
    piece = pics["piece.png"]
    for c in tint:
        # The game multiplies the picture by the piece's colour; so does the sheet.
        r, g, b, a = piece.split()
        tinted = Image.merge("RGBA", (r.point(lambda v, k=c[0]: v * k // 255),
                                      g.point(lambda v, k=c[1]: v * k // 255),
                                      b.point(lambda v, k=c[2]: v * k // 255), a))
        sheet.alpha_composite(tinted, (x, pad))
        x += 92 + pad
    sheet.save("/tmp/blockfit_contact.png")


if __name__ == "__main__":
    piece_cell()
    board_cell()
    shadow_cell()
    tray()
    contact_sheet()
    for name, img in made:
        size = os.path.getsize(os.path.join(OUT, name))
        print(f"{name}: {img.width}x{img.height}, {size} bytes")
