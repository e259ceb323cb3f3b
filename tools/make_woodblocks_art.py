#!/usr/bin/python3
"""Draw the artwork of the sliding wood blocks (level type 6).

Run from anywhere:  /usr/bin/python3 tools/make_woodblocks_art.py
Writes assets/Woodblocks/*.png and a contact sheet to /tmp/woodblocks_contact.png for a quick
look (not part of the game). Fixed seeds: every run draws the same pictures.

The board is shown at 1.3 canvas pixels per board unit (a cell is 77 units, 100 pixels):
- bg1, bg2: the board, a frame 29 units wide round 6 x 6 recessed cells, in two woods; drawn at
  half size (they are smooth enough to be stretched).
- block2, block3: pale maple blocks of two and three cells, grain along their length. The game
  turns the upright ones by 90 degrees and tints the red one, so the light falls evenly from
  every side and the wood is pale enough to take the tint.
- arrow: the white chevrons on the red block, pointing to the way out.
- target: the outline of the cells the red block has to reach; exit: the opening in the frame
  beside them.
"""

import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import (  # noqa: E402
    SCALE,
    WHITE,
    Canvas,
    darken,
    intersect,
    lighten,
    mix,
    rgba,
    subtract,
)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Woodblocks")
PX = 1.3  # canvas pixels per board unit

made = []


def save(img, name, colours=None):
    """Palette PNG when it keeps the look; the alpha channel is kept either way."""
    os.makedirs(OUT, exist_ok=True)
    if colours:
        img = img.quantize(colours, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
    img.save(os.path.join(OUT, name), optimize=True)
    made.append((name, img.convert("RGBA")))


# ----- wood -------------------------------------------------------------------


def smooth_noise(n, rnd, step):
    """n values in 0..1 that change smoothly, one new random value every `step` samples."""
    knots = [rnd.random() for _ in range(n // step + 3)]
    out = []
    for i in range(n):
        k, f = divmod(i / step, 1)
        a, b = knots[int(k)], knots[int(k) + 1]
        f = f * f * (3 - 2 * f)
        out.append(a + (b - a) * f)
    return out


def wood(w, h, light, dark, seed, rings=0.11, wobble=7.0, fibre=0.3):
    """An RGB plank w x h with its grain running along x: slow, wavy growth rings and fine
    fibres, from `light` to `dark`."""
    rnd = random.Random(seed)
    fine = smooth_noise(h + 8, rnd, 1)
    mid = smooth_noise(h + 8, rnd, 3)
    along = smooth_noise(w + 8, rnd, 40)
    p = [rnd.uniform(0, 2 * math.pi) for _ in range(3)]
    img = Image.new("RGB", (w, h))
    px = img.load()
    for x in range(w):
        bend = wobble * math.sin(x * 0.009 + p[0]) + 2.5 * math.sin(x * 0.027 + p[1])
        drift = int(2 * math.sin(x * 0.015 + p[2]))
        shade = 0.08 * along[x]
        for y in range(h):
            ring = 0.5 + 0.5 * math.sin((y + bend) * rings)
            ring = ring ** 4  # narrow dark late-wood lines between wide pale bands
            t = 0.5 * ring + fibre * fine[y + drift + 4] * 0.6 + 0.25 * mid[y + 4] + shade
            px[x, y] = mix(light, dark, min(1.0, t))
    return img


def texture_for(cv, img):
    """A plank as an RGBA fill the size of the canvas's working area."""
    return img.convert("RGBA").resize(cv.size, Image.BICUBIC)


def turned(img):
    """The same plank with its grain running along y."""
    return img.transpose(Image.Transpose.ROTATE_90)


# ----- the board ----------------------------------------------------------------

FRAME = 29  # board units
CELL = 77


def board(frame_light, frame_dark, cell_light, cell_dark, seed):
    """Frame and cells, drawn at half the size they are shown."""
    k = PX / 2  # picture pixels per board unit
    side = round((6 * CELL + 2 * FRAME) * k)
    cv = Canvas(side, side)
    # The picture's edge is the frame's edge: no shadow outside it to be cut off.
    outer = cv.rrect((0, 0, side, side), 18 * k)
    # The frame: planks with the grain along each side, mitred at the corners.
    plank = wood(side, side, frame_light, frame_dark, seed, rings=0.16, wobble=5)
    across = turned(wood(side, side, frame_light, frame_dark, seed + 1, rings=0.16, wobble=5))
    f = FRAME * k
    top_bottom = union_masks(cv, [
        cv.polygon([(0, 0), (side, 0), (side - f, f), (f, f)]),
        cv.polygon([(0, side), (side, side), (side - f, side - f), (f, side - f)]),
    ])
    cv.paint(outer, texture_for(cv, across))
    cv.paint(intersect(top_bottom, outer), texture_for(cv, plank))
    # Mitre lines and a bevel: bright along the outer top-left, dark along the bottom-right.
    for a, b in (((0, 0), (f, f)), ((side, 0), (side - f, f)), ((0, side), (f, side - f)),
                 ((side, side), (side - f, side - f))):
        cv.paint(intersect(cv.stroke([a, b], 0.8), outer), rgba(darken(frame_dark, 0.3), 120))
    cv.paint(subtract(outer, cv.shift(outer, 1.5, 1.5)), rgba(WHITE, 70))
    cv.paint(subtract(outer, cv.shift(outer, -1.5, -1.5)), rgba(darken(frame_dark, 0.4), 150))
    # The floor of cells: one plank, sunk below the frame.
    inner_box = (f, f, side - f, side - f)
    inner = cv.rect(inner_box)
    floor = wood(side, side, cell_light, cell_dark, seed + 2, rings=0.09, wobble=9)
    cv.paint(inner, texture_for(cv, floor))
    cv.inner_shadow(inner, dy=3, blur=4, alpha=150)
    # Grooves between the cells, each cell a shallow dish.
    grooves = cv.blank()
    d = ImageDraw.Draw(grooves)
    c = CELL * k
    for i in range(1, 6):
        x = (f + i * c) * SCALE
        d.line([(x, f * SCALE), (x, (side - f) * SCALE)], fill=255, width=round(1.6 * SCALE))
        d.line([(f * SCALE, x), ((side - f) * SCALE, x)], fill=255, width=round(1.6 * SCALE))
    cv.paint(intersect(grooves, inner), rgba(darken(cell_dark, 0.45), 190))
    for i in range(6):
        for j in range(6):
            x0, y0 = f + i * c + 1.5, f + j * c + 1.5
            dish = cv.rrect((x0, y0, x0 + c - 3, y0 + c - 3), 3)
            cv.paint(subtract(dish, cv.shift(dish, 0, 1.2)), rgba(WHITE, 28))
            cv.paint(subtract(dish, cv.shift(dish, 0, -1.2)), rgba(BLACKISH, 40))
    return cv.result()


BLACKISH = (20, 12, 6)


def union_masks(cv, masks):
    out = cv.blank()
    for m in masks:
        out = ImageChops.lighter(out, m)
    return out


# ----- blocks -----------------------------------------------------------------

MAPLE_LIGHT = (250, 226, 182)
MAPLE_DARK = (196, 146, 92)


def block(cells, seed):
    """A pale raised block with rounded corners, lit evenly from every side."""
    w = round((CELL * cells - 6) * PX)
    h = round((CELL - 6) * PX)
    cv = Canvas(w, h)
    box = (3, 3, w - 3, h - 3)
    body = cv.rrect(box, 10)
    # A soft shadow all round (not to one side: upright blocks are this picture turned).
    cv.paint(cv.blur(cv.grow(body, 1), 2), rgba(BLACKISH, 150))
    grain = wood(w, h, MAPLE_LIGHT, MAPLE_DARK, seed, rings=0.2, wobble=4, fibre=0.35)
    cv.paint(body, texture_for(cv, grain))
    # A rounded edge: a pale rim inside, a brown line outside, a little darker at the ends.
    inner = cv.rrect((8, 8, w - 8, h - 8), 6)
    rim = subtract(body, cv.grow(inner, 2))
    cv.paint(cv.blur(rim, 1.5), rgba(WHITE, 90))
    edge = subtract(body, cv.shrink(body, 1.6))
    cv.paint(edge, rgba(darken(MAPLE_DARK, 0.45), 230))
    sheen = intersect(cv.rrect((10, 8, w - 10, h * 0.45), 6), inner)
    cv.paint(cv.blur(sheen, 3), rgba(WHITE, 40))
    return cv.result()


def arrow():
    """Two white chevrons pointing right (the game turns them towards the exit)."""
    w, h = 60, 40
    cv = Canvas(w, h)
    m = union_masks(cv, [
        cv.stroke([(10, 8), (24, 20), (10, 32)], 6),
        cv.stroke([(30, 8), (44, 20), (30, 32)], 6),
    ])
    cv.paint(cv.blur(cv.shift(m, 0, 1.5), 1.5), rgba(BLACKISH, 110))
    cv.paint(m, rgba(WHITE, 235))
    return cv.result()


def target():
    """A glowing outline of two cells, shown under the blocks."""
    w, h = round(150 * PX), round(73 * PX)
    cv = Canvas(w, h)
    outer = cv.rrect((3, 3, w - 3, h - 3), 10)
    ring = subtract(outer, cv.shrink(outer, 4))
    cv.paint(cv.blur(ring, 3), rgba((255, 236, 160), 140))
    # Dashes along the outline.
    dashes = cv.blank()
    d = ImageDraw.Draw(dashes)
    step = 14
    for x in range(0, w + h, step):
        d.rectangle([x * SCALE, 0, (x + step / 2) * SCALE, h * SCALE], fill=255)
    cv.paint(intersect(ring, dashes), rgba((255, 244, 200), 235))
    cv.paint(cv.shrink(outer, 5), rgba((255, 236, 160), 34))
    return cv.result()


def exit_gate():
    """The opening in the right-hand frame: a dark slot with a bright chevron pointing out."""
    w, h = round(FRAME * PX), round(73 * PX)
    cv = Canvas(w, h)
    slot = cv.rrect((0, 0, w - 4, h), 5)
    cv.paint(slot, cv.vgrad([(0, (34, 20, 12)), (0.5, (58, 36, 22)), (1, (34, 20, 12))]))
    cv.inner_shadow(slot, dy=3, blur=3, alpha=160, color=(0, 0, 0))
    chevron = cv.stroke([(10, h / 2 - 14), (22, h / 2), (10, h / 2 + 14)], 6)
    cv.paint(cv.blur(chevron, 2.5), rgba((255, 200, 80), 160))
    cv.paint(chevron, rgba((255, 226, 140), 255))
    return cv.result()


def contact_sheet(path):
    pad = 16
    w = max(img.width for _, img in made) * 2 + 3 * pad
    h = sum(img.height + pad for _, img in made) + pad
    sheet = Image.new("RGBA", (w, h), (70, 80, 110, 255))
    y = pad
    for name, img in made:
        sheet.alpha_composite(img, (pad, y))
        if name.startswith("block"):
            # As the red block: the game multiplies by pure red.
            r, g, b, a = img.split()
            red = Image.merge("RGBA", (r, g.point(lambda v: 0), b.point(lambda v: 0), a))
            sheet.alpha_composite(red, (2 * pad + img.width, y))
        y += img.height + pad
    sheet.save(path)


def main():
    random.seed(6)
    save(board((150, 92, 52), (96, 54, 28), (122, 74, 40), (78, 44, 22), 11), "bg1.png", 96)
    save(board((92, 104, 118), (48, 56, 70), (70, 80, 96), (40, 46, 60), 12), "bg2.png", 96)
    save(block(2, 21), "block2.png", 96)
    save(block(3, 22), "block3.png", 96)
    save(arrow(), "arrow.png", 32)
    save(target(), "target.png", 32)
    save(exit_gate(), "exit.png", 32)
    contact_sheet("/tmp/woodblocks_contact.png")
    total = sum(os.path.getsize(os.path.join(OUT, n)) for n, _ in made)
    print(f"wrote {len(made)} images ({total // 1024} KB) to {OUT}; "
          "contact sheet /tmp/woodblocks_contact.png")


if __name__ == "__main__":
    main()
