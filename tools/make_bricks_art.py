#!/usr/bin/python3
"""Draw the artwork of the brick breaker (level type 10).

Run from anywhere:  /usr/bin/python3 tools/make_bricks_art.py
Writes assets/Bricks/*.png and a contact sheet to /tmp/bricks_contact.png for a quick look
(not part of the game). Nothing random: every run draws the same pictures.

Bricks, balls and aim dots are drawn white and grey: the game tints each brick by the hits it
has left, so one picture serves every colour. The field is drawn at the exact size it is shown
(704 x 976 canvas units) so its rim lines up with the walls the balls bounce off.
"""

import math
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import (  # noqa: E402
    INDIGO_DEEP,
    INK,
    ORANGE,
    TEAL_LIGHT,
    WHITE,
    YELLOW,
    Canvas,
    contact_strip,
    darken,
    glossy_body,
    indexed,
    intersect,
    lighten,
    mix,
    rgba,
    subtract,
    union,
)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Bricks")
CYAN = (90, 220, 255)

made = []


def save(img, name):
    os.makedirs(OUT, exist_ok=True)
    indexed(img).save(os.path.join(OUT, name), optimize=True)
    made.append((name, img))


def brick():
    """A white rounded brick with a bevel; shown at 86 x 54, drawn at twice that."""
    w, h = 172, 108
    cv = Canvas(w, h)
    box = (3, 3, w - 3, h - 5)
    body = cv.rrect(box, 16)
    lip = cv.rrect((3, 8, w - 3, h - 2), 16)
    cv.paint(union(body, lip), (150, 150, 150))
    cv.paint(body, cv.vgrad([(0, (255, 255, 255)), (0.5, (238, 238, 238)), (1, (205, 205, 205))], 3, h - 5))
    # Bevel: a bright top rim and a soft inner glow along the edges.
    cv.paint(subtract(body, cv.shift(body, 0, 3)), rgba(WHITE, 255))
    inner = cv.rrect((12, 12, w - 12, h - 16), 10)
    cv.paint(subtract(body, cv.grow(inner, 2)), rgba((185, 185, 185), 90))
    sheen = intersect(cv.rrect((14, 10, w - 14, h * 0.42), 9), body)
    cv.paint(sheen, cv.vgrad([(0, rgba(WHITE, 150)), (1, rgba(WHITE, 0))], 10, h * 0.42))
    cv.paint(subtract(cv.grow(body, 1.2), body), rgba((110, 110, 110), 160))
    return cv.result()


def ball():
    """A pearly ball; shown at 30 x 30."""
    s = 64
    cv = Canvas(s, s)
    c, r = s / 2, 28
    disc = cv.circle(c, c, r)
    cv.paint(cv.grow(disc, 1.5), rgba(INK, 120))
    cv.paint(disc, cv.radial(c - 7, c - 8, r * 1.5, r * 1.5, (255, 255, 255), (170, 196, 226)))
    cv.paint(cv.circle(c - 9, c - 10, 7), rgba(WHITE, 230))
    return cv.result()


def dot():
    s = 24
    cv = Canvas(s, s)
    cv.paint(cv.blur(cv.circle(12, 12, 9), 1.2), rgba(CYAN, 120))
    cv.paint(cv.circle(12, 12, 6.5), WHITE)
    return cv.result()


def aim_ring():
    s = 60
    cv = Canvas(s, s)
    cv.paint(cv.blur(cv.ring(30, 30, 20, 6), 2), rgba(CYAN, 150))
    cv.paint(cv.ring(30, 30, 20, 4), WHITE)
    cv.paint(cv.circle(30, 30, 16), rgba(WHITE, 40))
    return cv.result()


def field():
    """The play field: dark glass with a faint grid, and a glowing rim on the left, right and
    top. Inner faces at 8 units from the sides and 16 from the top: the walls stand there."""
    w, h = 704, 976
    cv = Canvas(w, h)
    outer = cv.rrect((0, 0, w, h), 22)
    inner = cv.rrect((8, 16, w - 8, h + 40), 14)
    inner = intersect(inner, cv.rect((0, 0, w, h)))
    cv.paint(inner, cv.vgrad([(0, (24, 28, 74, 235)), (0.6, (30, 36, 92, 225)), (1, (18, 22, 56, 240))]))
    # The grid: faint lines every 46 units, brighter near the top.
    grid = Image.new("L", cv.size, 0)
    d = ImageDraw.Draw(grid)
    for x in range(8 + 46, w - 8, 46):
        d.line([(x * 4, 16 * 4), (x * 4, h * 4)], fill=255, width=4)
    for y in range(16 + 46, h, 46):
        d.line([(8 * 4, y * 4), ((w - 8) * 4, y * 4)], fill=255, width=4)
    cv.paint(intersect(grid, inner), cv.vgrad([(0, rgba(CYAN, 34)), (1, rgba(CYAN, 12))]))
    rim = subtract(outer, inner)
    cv.paint(cv.blur(rim, 5), rgba(CYAN, 120))
    cv.paint(rim, cv.vgrad([(0, lighten(TEAL_LIGHT, 0.35)), (1, mix(TEAL_LIGHT, INDIGO_DEEP, 0.35))]))
    cv.paint(subtract(rim, cv.shift(rim, 2, 2)), rgba(WHITE, 120))
    # Light falling from the top rim into the glass.
    glow = intersect(cv.blur(cv.rect((8, 0, w - 8, 30)), 18), inner)
    cv.paint(glow, rgba(CYAN, 60))
    return cv.result()


def bottom_line():
    w, h = 688, 10
    cv = Canvas(w, h)
    core = cv.pill((2, 3.5, w - 2, 6.5))
    cv.paint(cv.blur(core, 2.5), rgba(CYAN, 200))
    cv.paint(core, rgba(lighten(CYAN, 0.6), 255))
    return cv.result()


def recall():
    """The recall button: an orange pill with a round badge holding a down arrow on its left;
    the game writes "Recall" beside the badge."""
    w, h = 220, 92
    cv = Canvas(w, h)
    lip = 6
    glossy_body(cv, cv.pill, (6, 4, w - 6, h - lip - 6), ORANGE, lip=lip)
    cx, cy, r = 44, (4 + h - lip - 6) / 2, 25
    badge = cv.circle(cx, cy, r)
    cv.paint(badge, rgba(WHITE, 235))
    arrow = union(
        cv.stroke([(cx, cy - 13), (cx, cy + 10)], 7),
        cv.stroke([(cx - 11, cy + 1), (cx, cy + 12), (cx + 11, cy + 1)], 7),
    )
    cv.paint(arrow, darken(ORANGE, 0.35))
    return cv.result()


def badge(kind):
    """Power-up cells: a round badge with a column, row or plus sign."""
    s = 108
    cv = Canvas(s, s)
    c = s / 2
    colour = {"col": (120, 90, 240), "row": (40, 170, 220), "plus": (70, 196, 88)}[kind]
    glossy_body(cv, cv.ellipse, (10, 8, s - 10, s - 14), colour, lip=5)
    cy = (8 + s - 14) / 2
    if kind == "col":
        glyph = union(
            cv.stroke([(c, cy - 26), (c, cy + 26)], 9),
            cv.stroke([(c - 12, cy - 14), (c, cy - 26), (c + 12, cy - 14)], 8),
            cv.stroke([(c - 12, cy + 14), (c, cy + 26), (c + 12, cy + 14)], 8),
        )
    elif kind == "row":
        glyph = union(
            cv.stroke([(c - 26, cy), (c + 26, cy)], 9),
            cv.stroke([(c - 14, cy - 12), (c - 26, cy), (c - 14, cy + 12)], 8),
            cv.stroke([(c + 14, cy - 12), (c + 26, cy), (c + 14, cy + 12)], 8),
        )
    else:
        glyph = union(cv.stroke([(c - 22, cy), (c + 22, cy)], 11), cv.stroke([(c, cy - 22), (c, cy + 22)], 11))
    cv.paint(cv.blur(cv.shift(glyph, 0, 1.6), 0.8), rgba(INK, 110))
    cv.paint(glyph, WHITE)
    return cv.result()


def eff():
    w, h = 256, 32
    cv = Canvas(w, h)
    core = cv.pill((4, 12, w - 4, 20))
    cv.paint(cv.blur(core, 5), rgba(CYAN, 170))
    cv.paint(core, rgba(WHITE, 220))
    return cv.result()


def burst():
    """The flash of a broken brick: warm shards flying out from a bright core. No ring, so it
    never reads as the aim marker."""
    s = 110
    cv = Canvas(s, s)
    c = s / 2
    cv.paint(cv.blur(cv.circle(c, c, 18), 7), rgba(YELLOW, 150))
    for k in range(8):
        a = math.radians(22.5 + 45 * k)
        r0, r1 = (21, 48) if k % 2 == 0 else (23, 37)
        dx, dy = math.cos(a), math.sin(a)
        shard = cv.stroke([(c + dx * r0, c + dy * r0), (c + dx * r1, c + dy * r1)], 7 if k % 2 == 0 else 5)
        cv.paint(shard, rgba(YELLOW if k % 2 == 0 else WHITE, 235))
    cv.paint(cv.circle(c, c, 9), rgba(WHITE, 240))
    return cv.result()


def contact_sheet(path):
    contact_strip(made, path, (60, 90, 130), max_height=300)


def main():
    save(brick(), "brick.png")
    save(ball(), "ball.png")
    save(dot(), "dot.png")
    save(aim_ring(), "aim_ring.png")
    save(field(), "field.png")
    save(bottom_line(), "bottom_line.png")
    save(recall(), "recall.png")
    save(badge("col"), "pp_col.png")
    save(badge("row"), "pp_row.png")
    save(badge("plus"), "pp_plus.png")
    save(eff(), "eff.png")
    save(burst(), "burst.png")
    contact_sheet("/tmp/bricks_contact.png")
    print(f"wrote {len(made)} images to {OUT}; contact sheet /tmp/bricks_contact.png")


if __name__ == "__main__":
    main()
