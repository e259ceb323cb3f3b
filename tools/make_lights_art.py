#!/usr/bin/python3
"""Draw the artwork of the lights grid (level type 5).

Run from anywhere:  /usr/bin/python3 tools/make_lights_art.py
Writes assets/Lights/*.png and a contact sheet to /tmp/lights_contact.png for a quick look
(not part of the game). Nothing random: every run draws the same pictures.

A lamp is two layers: the socket (`lamp_off`, or `lamp_on` with its glow) and, when lit, the
bright bulb with its rays (`bulb`) on top. Dark and lit differ in shape as well as brightness:
a dark lamp is a hollow grey outline, a lit one a filled bulb with rays. Count tiles are blank;
the game writes the number, and a met count gets the check mark.
"""

import io
import math
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import (  # noqa: E402
    CREAM,
    GOLD,
    GREEN,
    INDIGO_DEEP,
    INK,
    WHITE,
    YELLOW,
    Canvas,
    contact_strip,
    darken,
    glossy_body,
    intersect,
    lighten,
    pill_halo,
    rgba,
    subtract,
    union,
)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Lights")
CELL = 120
NIGHT = (22, 24, 62)
SOCKET = (36, 40, 92)

made = []


def save(img, name):
    """Saves a palette PNG through pngquant (Debian's pngquant) when it is there: a quarter of
    the bytes and no visible change on these flat pictures. Pillow's own quantizer bands the
    soft shadows, so without pngquant the picture is kept in full colour."""
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name)
    buf = io.BytesIO()
    img.save(buf, "PNG")
    if shutil.which("pngquant"):
        run = subprocess.run(["pngquant", "--quality", "85-100", "--speed", "1", "--strip", "-"],
                             input=buf.getvalue(), capture_output=True, check=False)
        if run.returncode == 0:
            with open(path, "wb") as f:
                f.write(run.stdout)
            made.append((name, img))
            return
    img.save(path, optimize=True)
    made.append((name, img))


def bulb_shape(cv, cx, cy, r):
    """The glass: a round top narrowing into a neck; (cx, cy) is the centre of the round part."""
    glass = cv.circle(cx, cy, r)
    neck = cv.polygon([(cx - r * 0.62, cy + r * 0.55), (cx + r * 0.62, cy + r * 0.55),
                       (cx + r * 0.38, cy + r * 1.28), (cx - r * 0.38, cy + r * 1.28)])
    return cv.rounded(union(glass, neck), 1.2)


def base_shape(cv, cx, cy, r):
    """The screw base under the neck: three stacked bands."""
    top = cy + r * 1.30
    bands = [cv.rrect((cx - r * 0.42, top + k * r * 0.26, cx + r * 0.42, top + k * r * 0.26 + r * 0.2), r * 0.08)
             for k in range(3)]
    tip = cv.rrect((cx - r * 0.2, top + r * 0.76, cx + r * 0.2, top + r * 0.92), r * 0.08)
    return union(*bands, tip)


def socket(cv):
    """The round well every lamp sits in."""
    c = CELL / 2
    well = cv.circle(c, c, 54)
    cv.shadow(well, dy=3, blur=3, alpha=110, color=(0, 0, 0))
    cv.paint(well, cv.vgrad([(0, darken(SOCKET, 0.35)), (1, SOCKET)], 6, 114))
    cv.inner_shadow(well, dy=5, blur=4, alpha=150, color=(0, 0, 0))
    cv.paint(cv.ring(c, c, 53.5, 1.6), rgba(lighten(SOCKET, 0.35), 200))
    return well


def lamp_off():
    cv = Canvas(CELL, CELL)
    socket(cv)
    cx, cy, r = CELL / 2, 50, 22
    glass = bulb_shape(cv, cx, cy, r)
    # Hollow: only the outline of the glass, and a dim base.
    outline = subtract(glass, cv.shrink(glass, 3.2))
    cv.paint(intersect(cv.shrink(glass, 3.2), glass), rgba((120, 128, 170), 40))
    cv.paint(outline, rgba((150, 158, 196), 210))
    cv.paint(base_shape(cv, cx, cy, r), rgba((110, 116, 150), 220))
    return cv.result()


def lamp_on():
    cv = Canvas(CELL, CELL)
    well = socket(cv)
    c = CELL / 2
    glow = cv.radial(c, 50, 58, 58, rgba((255, 236, 150), 255), rgba((255, 170, 40), 0))
    layer_mask = intersect(well, cv.blank(255))
    cv.paint(layer_mask, glow)
    cv.paint(cv.ring(c, c, 53.5, 2.4), rgba(GOLD, 230))
    return cv.result()


def bulb():
    cv = Canvas(CELL, CELL)
    cx, cy, r = CELL / 2, 50, 22
    # Rays: eight short strokes round the glass, the clearest sign of a lit lamp.
    for k in range(8):
        a = math.radians(k * 45 - 90)
        if k == 4:
            continue  # straight down is the base
        p0 = (cx + math.cos(a) * (r + 9), cy + math.sin(a) * (r + 9))
        p1 = (cx + math.cos(a) * (r + 20), cy + math.sin(a) * (r + 20))
        ray = cv.stroke([p0, p1], 5)
        cv.paint(cv.grow(ray, 1.5), rgba(darken(GOLD, 0.35), 160))
        cv.paint(ray, rgba(WHITE, 255))
    glass = bulb_shape(cv, cx, cy, r)
    cv.paint(cv.grow(glass, 1.6), rgba(darken(GOLD, 0.4), 200))
    cv.paint(glass, cv.radial(cx - 5, cy - 6, r * 1.6, r * 1.9, (255, 255, 235), YELLOW))
    cv.paint(intersect(cv.circle(cx - 8, cy - 9, 6), glass), rgba(WHITE, 230))
    base = base_shape(cv, cx, cy, r)
    cv.paint(cv.grow(base, 1.2), rgba(INK, 180))
    cv.paint(base, cv.vgrad([(0, (214, 220, 236)), (1, (130, 140, 170))], cy + r * 1.3, cy + r * 2.3))
    return cv.result()


def tile(base, top_light=0.3):
    cv = Canvas(CELL, CELL)
    glossy_body(cv, lambda b: cv.rrect(b, 20), (7, 6, CELL - 7, CELL - 12), base, lip=5, gloss=0.35)
    return cv.result()


def count_tile():
    return tile(CREAM)


def count_met_tile():
    return tile(GREEN)


def check():
    s = 76
    cv = Canvas(s, s)
    mark = cv.stroke([(16, 40), (31, 55), (60, 22)], 11)
    cv.shadow(mark, dy=2, blur=2, alpha=110)
    cv.paint(cv.grow(mark, 2), rgba(darken(GREEN, 0.5), 230))
    cv.paint(mark, WHITE)
    return cv.result()


def hint_ring():
    """Around the lamp a hint points at: a warm ring that leaves the lamp itself readable."""
    cv = Canvas(CELL, CELL)
    ring = cv.ring(CELL / 2, CELL / 2 - 3, 50, 7)
    cv.paint(cv.blur(cv.grow(ring, 4), 4), rgba(GOLD, 200))
    cv.paint(ring, rgba(lighten(GOLD, 0.45), 250))
    return cv.result()


def check_glow():
    """Around the check button when a hint says every count is met (shown 370 x 156)."""
    return pill_halo(370, 156, (28, 24, 342, 126), GOLD)


def tray():
    s = 680
    cv = Canvas(s, s)
    body = cv.rrect((10, 8, s - 10, s - 14), 34)
    cv.shadow(body, dy=8, blur=9, alpha=120, color=(0, 0, 0))
    cv.paint(body, cv.vgrad([(0, lighten(NIGHT, 0.12)), (1, NIGHT)], 8, s - 14))
    cv.paint(subtract(body, cv.shrink(body, 3)), rgba(lighten(INDIGO_DEEP, 0.45), 230))
    cv.inner_shadow(body, dy=6, blur=6, alpha=90, color=(0, 0, 0))
    return cv.result()


def contact_sheet(path):
    # The two lamp layers together, as the game shows a lit lamp.
    lit = dict(made)["lamp_on.png"].copy()
    lit.alpha_composite(dict(made)["bulb.png"])
    contact_strip(made + [("lit lamp", lit)], path, (52, 110, 150), max_height=300)


def main():
    save(lamp_off(), "lamp_off.png")
    save(lamp_on(), "lamp_on.png")
    save(bulb(), "bulb.png")
    save(count_tile(), "count.png")
    save(count_met_tile(), "count_met.png")
    save(check(), "check.png")
    save(tray(), "tray.png")
    save(hint_ring(), "hint_ring.png")
    save(check_glow(), "check_glow.png")
    contact_sheet("/tmp/lights_contact.png")
    print(f"wrote {len(made)} images to {OUT}; contact sheet /tmp/lights_contact.png")


if __name__ == "__main__":
    main()
