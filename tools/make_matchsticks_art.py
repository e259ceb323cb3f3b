#!/usr/bin/python3
"""Draw the artwork of the matchstick equations (level type 1).

Run from anywhere:  /usr/bin/python3 tools/make_matchsticks_art.py
Writes assets/Matchsticks/*.png and a contact sheet to /tmp/matchsticks_contact.png for a
quick look (not part of the game). Nothing random: every run draws the same pictures.

One upright matchstick serves both orientations: the game turns the lying ones a quarter turn
counter-clockwise, so their heads point left. The lifted sticks carry their own shadow, drawn
so that it falls down and to the right on screen in either orientation. Sticks, lifted sticks
and the empty-slot outline share one 48 x 100 frame (drawn at twice that) so they line up.
"""

import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import (  # noqa: E402
    GOLD,
    GREEN,
    INK,
    ORANGE,
    WHITE,
    Canvas,
    contact_strip,
    darken,
    glossy_body,
    lighten,
    mix,
    pill_halo,
    rgba,
    soft_card,
    subtract,
    union,
)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Matchsticks")

WOOD = (236, 196, 128)
WOOD_LIGHT = (250, 224, 172)
WOOD_DARK = (190, 142, 82)
WOOD_EDGE = (112, 72, 36)
HEAD = (214, 44, 40)
HEAD_LIGHT = (255, 130, 104)
HEAD_DARK = (132, 18, 22)
SLATE = (36, 60, 66)
SLATE_LIGHT = (52, 82, 88)
FRAME = (150, 98, 52)
CHALK = (246, 240, 226)

made = []


def quantize(img, colours):
    """Palette picture, dithered so that soft gradients do not turn into bands."""
    try:
        return img.quantize(colors=colours, method=Image.Quantize.LIBIMAGEQUANT,
                            dither=Image.Dither.FLOYDSTEINBERG)
    except ValueError:  # a Pillow built without libimagequant
        return img.quantize(colors=colours, method=Image.Quantize.FASTOCTREE)


def save(img, name, colours):
    """Palette PNGs: a fraction of the RGBA size."""
    os.makedirs(OUT, exist_ok=True)
    quantize(img, colours).save(os.path.join(OUT, name), optimize=True)
    made.append((name, img))


def hgrad(cv, stops, x0, x1):
    """Horizontal gradient between x0 and x1 (1x units), like Canvas.vgrad turned."""
    turned = Canvas(cv.h, cv.w)
    return turned.vgrad(stops, x0, x1).transpose(Image.Transpose.ROTATE_270).transpose(
        Image.Transpose.FLIP_LEFT_RIGHT)


# ----- the matchstick --------------------------------------------------------
# Frame 96 x 200 (shown 48 x 100). The stick is 28 wide and runs from y 16 to 184; the head is
# an upright oval 40 wide at the top.
W, H = 96, 200
CX = W / 2
BODY = (CX - 14, 40, CX + 14, 184)
HEAD_BOX = (CX - 20, 14, CX + 20, 64)


def stick_shape(cv):
    return union(cv.rrect(BODY, 7), cv.ellipse(HEAD_BOX))


def draw_stick(cv):
    body = cv.rrect(BODY, 7)
    head = cv.ellipse(HEAD_BOX)
    # Dark rim so the pale wood reads on the dark board.
    cv.paint(cv.grow(union(body, head), 1.6), rgba(WOOD_EDGE, 230))
    cv.paint(body, hgrad(cv, [(0, WOOD_LIGHT), (0.45, WOOD), (1, WOOD_DARK)], BODY[0], BODY[2]))
    # A few grain lines along the stick.
    grain = cv.blank()
    d = ImageDraw.Draw(grain)
    for x, y0, y1 in ((CX - 6, 70, 176), (CX + 2, 56, 150), (CX + 8, 96, 180)):
        d.line([(x * 4, y0 * 4), (x * 4, y1 * 4)], fill=255, width=5)
    cv.paint(cv.blur(grain, 0.6), rgba(WOOD_DARK, 70))
    # Soot where the head meets the wood.
    cv.paint(cv.blur(cv.ellipse((CX - 15, 54, CX + 15, 70)), 2), rgba((90, 40, 20), 120))
    cv.paint(head, cv.radial(CX - 7, 30, 30, 34, HEAD_LIGHT, HEAD))
    cv.paint(subtract(head, cv.shrink(head, 2.5)), rgba(HEAD_DARK, 120))
    cv.paint(cv.blur(cv.ellipse((CX - 12, 22, CX - 2, 36)), 1.5), rgba(WHITE, 150))


def stick():
    cv = Canvas(W, H)
    draw_stick(cv)
    return cv.result()


def lifted(dx, dy):
    """The stick while it is dragged, with a soft shadow offset by (dx, dy) in its own frame."""
    cv = Canvas(W, H)
    cv.shadow(stick_shape(cv), dx=dx, dy=dy, blur=4, alpha=120, color=(10, 16, 20))
    draw_stick(cv)
    return cv.result()


def slot():
    """An empty slot: a faint outline of a matchstick."""
    cv = Canvas(W, H)
    shape = stick_shape(cv)
    cv.paint(shape, rgba(WHITE, 22))
    cv.paint(subtract(shape, cv.shrink(shape, 2.5)), rgba(WHITE, 95))
    return cv.result()


def slot_target():
    """The empty slot a release would fill now: the outline glows warm."""
    cv = Canvas(W, H)
    shape = stick_shape(cv)
    cv.paint(cv.blur(subtract(cv.grow(shape, 3), cv.shrink(shape, 2)), 3), rgba(GOLD, 150))
    cv.paint(shape, rgba(GOLD, 60))
    cv.paint(subtract(shape, cv.shrink(shape, 3)), rgba(lighten(GOLD, 0.4), 240))
    return cv.result()


def stick_glow():
    """Around the matchstick a hint says to move: a warm halo outside its shape, drawn over the
    stick, so the stick itself shows through untouched."""
    cv = Canvas(W, H)
    shape = stick_shape(cv)
    cv.paint(subtract(cv.blur(cv.grow(shape, 16), 6), shape), rgba(GOLD, 255))
    cv.paint(subtract(cv.blur(cv.grow(shape, 9), 3), shape), rgba(lighten(GOLD, 0.3), 255))
    cv.paint(subtract(cv.grow(shape, 5), cv.grow(shape, 1)), rgba(lighten(GOLD, 0.6), 255))
    return cv.result()


def button_glow():
    """Around the revert or check button when a hint points at it (shown 340 x 156)."""
    return pill_halo(340, 156, (26, 24, 314, 126), GOLD)


# ----- the rest of the panel -------------------------------------------------


def equals():
    """The fixed equals sign: two chalk bars (shown 84 x 56)."""
    w, h = 168, 112
    cv = Canvas(w, h)
    bars = union(cv.pill((14, 22, w - 14, 46)), cv.pill((14, 66, w - 14, 90)))
    cv.shadow(bars, dy=4, blur=4, alpha=110, color=(10, 16, 20))
    cv.paint(bars, cv.vgrad([(0, CHALK), (1, mix(CHALK, SLATE_LIGHT, 0.25))], 22, 90))
    return cv.result()


def board():
    """The slate the equation is laid on, in a wooden frame (shown 712 x 360)."""
    w, h = 712, 360
    cv = Canvas(w, h)
    outer = cv.rrect((8, 6, w - 8, h - 14), 26)
    cv.shadow(outer, dy=8, blur=9, alpha=110)
    cv.paint(outer, cv.vgrad([(0, lighten(FRAME, 0.18)), (1, darken(FRAME, 0.2))], 6, h - 14))
    cv.paint(subtract(outer, cv.shift(outer, 0, 2.5)), rgba(WHITE, 90))
    inner = cv.rrect((26, 24, w - 26, h - 32), 14)
    cv.paint(inner, cv.radial(w / 2, h * 0.42, w * 0.62, h * 0.8, SLATE_LIGHT, SLATE))
    cv.inner_shadow(inner, dy=5, blur=5, alpha=120, color=(8, 14, 16))
    return cv.result()


def banner():
    """The card that holds the instruction and the move counter (shown 680 x 190)."""
    w, h = 680, 190
    cv = Canvas(w, h)
    soft_card(cv, (16, 12, w - 16, h - 22), 26, (255, 252, 244), (246, 238, 222))
    return cv.result()


def counter():
    """Pill behind the move counter (shown 250 x 56)."""
    w, h = 250, 56
    cv = Canvas(w, h)
    pill = cv.pill((3, 3, w - 3, h - 3))
    cv.paint(pill, cv.vgrad([(0, lighten(INK, 0.12)), (1, INK)], 3, h - 3))
    cv.paint(subtract(pill, cv.shift(pill, 0, 2)), rgba(WHITE, 60))
    return cv.result()


def button(base, icon):
    """Check and revert: a glossy pill with a white badge and its sign on the left; the game
    writes the word beside the badge (shown 300 x 116)."""
    w, h = 300, 116
    cv = Canvas(w, h)
    lip = 7
    glossy_body(cv, cv.pill, (6, 4, w - 6, h - lip - 6), base, lip=lip)
    cx, cy, r = 56, (4 + h - lip - 6) / 2, 32
    cv.paint(cv.circle(cx, cy, r), rgba(WHITE, 240))
    ink = darken(base, 0.38)
    if icon == "check":
        sign = cv.stroke([(cx - 15, cy + 1), (cx - 4, cy + 12), (cx + 16, cy - 11)], 8)
    else:
        # A round arrow going back: three quarters of a ring and its arrowhead.
        sign = union(
            cv.arc(cx, cy, 15, 200, 470, 7),
            cv.polygon([(cx - 24, cy - 12), (cx - 4, cy - 16), (cx - 18, cy + 2)]),
        )
    cv.paint(sign, ink)
    return cv.result()


def contact_sheet(path):
    contact_strip(made, path, (40, 70, 120))


def main():
    save(stick(), "stick.png", 96)
    # Upright sticks stand as drawn; lying ones are turned a quarter turn counter-clockwise,
    # which carries an offset (dx, dy) of the picture to (dy, -dx) on screen.
    save(lifted(7, 9), "stick_lifted_up.png", 128)
    save(lifted(-9, 7), "stick_lifted_side.png", 128)
    save(slot(), "slot.png", 32)
    save(slot_target(), "slot_target.png", 64)
    save(stick_glow(), "stick_glow.png", 64)
    save(button_glow(), "button_glow.png", 64)
    save(equals(), "equals.png", 64)
    save(board(), "board.png", 96)
    save(banner(), "banner.png", 64)
    save(counter(), "counter.png", 48)
    save(button(GREEN, "check"), "check_bt.png", 128)
    save(button(ORANGE, "revert"), "revert_bt.png", 128)
    contact_sheet("/tmp/matchsticks_contact.png")
    print(f"wrote {len(made)} images to {OUT}; contact sheet /tmp/matchsticks_contact.png")


if __name__ == "__main__":
    main()
