#!/usr/bin/python3
"""Draw the game's shell artwork: backgrounds, logo, buttons, icons, cards.

Run from anywhere:  /usr/bin/python3 tools/make_shell_art.py
Writes assets/UI/*.png, plus a contact sheet of all of them to
/tmp/shell_contact.png for a quick look (not part of the game). The
application icon drawn here is written by make_icons.py.
Random decoration uses a fixed seed, so every run draws the same pictures.
"""

import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import (  # noqa: E402
    BLUE,
    CORAL,
    CREAM,
    GOLD,
    GREEN,
    INDIGO,
    INDIGO_DEEP,
    INK,
    ORANGE,
    RED,
    SCALE,
    TEAL,
    TEAL_LIGHT,
    WHITE,
    YELLOW,
    Canvas,
    darken,
    font,
    glossy_body,
    indexed,
    intersect,
    lighten,
    mix,
    rgba,
    soft_card,
    subtract,
    text_mask,
    union,
)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
UI = os.path.join(ROOT, "assets", "UI")

made = []  # (name, image) for the contact sheet


def save(img, folder, name):
    os.makedirs(folder, exist_ok=True)
    # Fully transparent pixels get one colour so the files do not carry
    # leftover colour noise (smaller, and identical between runs).
    if img.mode == "RGBA":
        clear = Image.new("RGBA", img.size, (0, 0, 0, 0))
        img = Image.composite(img, clear, img.getchannel("A").point(lambda v: 255 if v else 0))
    # The game's own pictures as palette PNGs; the desktop icons stay in full colour.
    (indexed(img) if folder == UI else img).save(os.path.join(folder, name), optimize=True)
    made.append((name, img))


# ----- backgrounds -----------------------------------------------------------


def deco_layer(kind, size, rng):
    """One faint puzzle shape on its own small layer (working scale)."""
    s = size * SCALE
    pad = s // 4
    cv = Image.new("RGBA", (s + 2 * pad, s + 2 * pad), (0, 0, 0, 0))
    d = ImageDraw.Draw(cv)
    o = pad
    warm = rng.choice([WHITE, WHITE, YELLOW, CORAL, TEAL_LIGHT])
    a = rng.randint(20, 34)
    col = rgba(warm, a)
    if kind == "digit":
        txt = rng.choice(["0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "50", "+", "="])
        f = font(size * (0.55 if len(txt) > 1 else 0.85))
        d.text((o + s / 2, o + s / 2), txt, font=f, fill=col, anchor="mm")
    elif kind == "match":
        w = s * 0.09
        d.rounded_rectangle((o + s / 2 - w / 2, o + s * 0.18, o + s / 2 + w / 2, o + s * 0.95), radius=w / 2,
                            fill=rgba((255, 226, 170), a + 4))
        hr = w * 0.95
        d.ellipse((o + s / 2 - hr, o + s * 0.1, o + s / 2 + hr, o + s * 0.1 + 2.3 * hr),
                  fill=rgba(CORAL, a + 14))
    elif kind == "tile":
        d.rounded_rectangle((o + s * 0.12, o + s * 0.12, o + s * 0.88, o + s * 0.88), radius=s * 0.16,
                            outline=col, width=round(s * 0.07))
        r = s * 0.07
        d.ellipse((o + s / 2 - r, o + s / 2 - r, o + s / 2 + r, o + s / 2 + r), fill=col)
    elif kind == "bricks":
        bw, bh, g = s * 0.3, s * 0.17, s * 0.05
        left, right = o + s * 0.1, o + s * 0.9
        for row in range(3):
            y = o + s * 0.24 + row * (bh + g)
            x = left - (bw / 2 + g / 2 if row % 2 else 0)
            while x < right:
                x0, x1 = max(x, left), min(x + bw, right)
                if x1 - x0 > s * 0.08:
                    d.rounded_rectangle((x0, y, x1, y + bh), radius=s * 0.03, fill=col)
                x += bw + g
    elif kind == "ball":
        d.ellipse((o + s * 0.2, o + s * 0.2, o + s * 0.8, o + s * 0.8), outline=col, width=round(s * 0.07))
        d.ellipse((o + s * 0.34, o + s * 0.3, o + s * 0.46, o + s * 0.42), fill=col)
    elif kind == "star":
        pts = star_points(o + s / 2, o + s / 2 + s * 0.04, s * 0.42, s * 0.2)
        d.polygon(pts, fill=col)
    return cv.rotate(rng.uniform(-35, 35), resample=Image.BICUBIC)


def bg_home():
    cv = Canvas(720, 1280)
    cv.img = cv.vgrad([(0, (30, 32, 92)), (0.45, (46, 52, 138)), (1, (20, 138, 154))])
    # Glow behind the logo and the buttons.
    glow = cv.radial(360, 330, 520, 460, rgba(TEAL_LIGHT, 90), rgba(TEAL_LIGHT, 0))
    cv.img.alpha_composite(glow)
    glow2 = cv.radial(360, 1180, 620, 360, rgba(TEAL_LIGHT, 70), rgba(TEAL_LIGHT, 0))
    cv.img.alpha_composite(glow2)

    rng = random.Random(50)
    kinds = ["digit", "digit", "match", "tile", "bricks", "ball", "star", "digit"]
    cols, rows = 4, 8
    cw, ch = 720 / cols, 1280 / rows
    for r in range(rows):
        for c in range(cols):
            # Staggered rows avoid a visible grid.
            cx = (c + 0.5 + (0.5 if r % 2 else 0.0)) * cw + rng.uniform(-30, 30)
            cy = (r + 0.5) * ch + rng.uniform(-28, 28)
            if cx > 720 + 40:
                cx -= 720
            size = rng.randint(70, 120)
            layer = deco_layer(rng.choice(kinds), size, rng)
            x = round(cx * SCALE - layer.width / 2)
            y = round(cy * SCALE - layer.height / 2)
            paste_clipped(cv.img, layer, x, y)
    # Gentle vignette to hold the eye in the middle.
    vig = cv.radial(360, 640, 620, 900, (0, 0, 0, 0), rgba(INDIGO_DEEP, 110))
    cv.img.alpha_composite(vig)
    return dither(cv.result().convert("RGB"))


def dither(img, seed=7):
    """Add +-1 level of fixed noise so the long, shallow gradients do not band."""
    rng = random.Random(seed)
    tile = Image.new("L", (64, 64))
    tile.putdata([127 + rng.randint(0, 2) for _ in range(64 * 64)])
    noise = Image.new("L", img.size)
    for y in range(0, img.height, 64):
        for x in range(0, img.width, 64):
            noise.paste(tile, (x, y))
    noise = Image.merge("RGB", (noise, noise, noise))
    return ImageChops.add(img, noise, 1.0, -128)


def paste_clipped(dst, layer, x, y):
    """alpha_composite that tolerates layers hanging over the edge."""
    sx0, sy0 = max(0, -x), max(0, -y)
    dx0, dy0 = max(0, x), max(0, y)
    w = min(layer.width - sx0, dst.width - dx0)
    h = min(layer.height - sy0, dst.height - dy0)
    if w > 0 and h > 0:
        dst.alpha_composite(layer, (dx0, dy0), (sx0, sy0, sx0 + w, sy0 + h))


def bg_game():
    cv = Canvas(720, 1280)
    top = mix(INDIGO, BLUE, 0.35)
    bottom = mix(TEAL, TEAL_LIGHT, 0.35)
    cv.img = cv.vgrad([(0, top), (1, bottom)])
    glow = cv.radial(360, 560, 640, 760, rgba(WHITE, 40), rgba(WHITE, 0))
    cv.img.alpha_composite(glow)
    # Calm pattern: a soft diagonal lattice of small rounded squares and dots.
    squares, dots = cv.blank(), cv.blank()
    ds, dd = ImageDraw.Draw(squares), ImageDraw.Draw(dots)
    step = 90
    for j in range(-1, 1280 // step + 2):
        for i in range(-1, 720 // step + 2):
            x = i * step + (step / 2 if j % 2 else 0)
            y = j * step
            r = 12 if (i + j) % 2 else 5
            box = [(x - r) * SCALE, (y - r) * SCALE, (x + r) * SCALE, (y + r) * SCALE]
            if (i + j) % 2:
                ds.rounded_rectangle(box, radius=r * 0.4 * SCALE, fill=255)
            else:
                dd.ellipse(box, fill=255)
    cv.paint(squares, rgba(WHITE, 12))
    cv.paint(dots, rgba(WHITE, 18))
    img = cv.img
    vig = cv.radial(360, 640, 640, 940, (0, 0, 0, 0), rgba(INDIGO_DEEP, 70))
    img.alpha_composite(vig)
    return dither(cv.result().convert("RGB"))


# ----- logo and application icon ---------------------------------------------


def fill_holes(m):
    """Mask with every enclosed hole filled: flood the outside from a corner."""
    flood = m.point(lambda v: 255 if v >= 128 else 0)
    ImageDraw.floodfill(flood, (0, 0), 128)
    solid = flood.point(lambda v: 0 if v == 128 else 255)
    return union(m, solid)


def chunky_text(cv, glyphs, fill_stops, ink=INK, ink_w=9, rim_w=15, depth=8):
    """Draw bold letters with a gradient fill, dark outline, depth and a white rim.

    glyphs: list of (text, font, x, y, angle) with x, y the glyph centre (1x).
    Returns the mask of the filled letters.
    """
    fillm, inkm, rimm = cv.blank(), cv.blank(), cv.blank()
    for txt, fnt, x, y, angle in glyphs:
        for target, sw in ((fillm, 0), (inkm, ink_w), (rimm, rim_w)):
            pad = round((rim_w + 10) * SCALE)
            l, t, r, b = fnt.getbbox(txt, anchor="mm")
            w, h = r - l + 2 * pad, b - t + 2 * pad
            tile = Image.new("L", (w, h), 0)
            ImageDraw.Draw(tile).text((w / 2, h / 2), txt, font=fnt, fill=255, anchor="mm",
                                      stroke_width=round(sw * SCALE), stroke_fill=255)
            tile = tile.rotate(angle, resample=Image.BICUBIC, expand=True)
            layer = cv.blank()
            layer.paste(tile, (round(x * SCALE - tile.width / 2), round(y * SCALE - tile.height / 2)))
            target.paste(union(target, layer))
    # Close narrow gaps in the outline (the mouth of a "5") so the white rim
    # shows only around the outside of the word.
    gap = rim_w - ink_w
    if gap > 0:
        inkm = union(inkm, intersect(cv.shrink(cv.grow(inkm, gap), gap), rimm))
    # Slivers of counter left inside the outline (the "0") read as noise: fill them.
    inkm = fill_holes(inkm)
    depthm = union(*[cv.shift(rimm, 0, k) for k in range(0, depth + 1, 2)])
    cv.shadow(depthm, dy=4, blur=6, alpha=120)
    cv.paint(depthm, rgba(WHITE, 255))
    inkdepth = union(*[cv.shift(inkm, 0, k) for k in range(0, depth + 1, 2)])
    cv.paint(inkdepth, darken(ink, 0.2))
    cv.paint(inkm, ink)
    top = min(g[3] for g in glyphs) - glyphs[0][1].size / SCALE * 0.42
    bot = max(g[3] for g in glyphs) + glyphs[0][1].size / SCALE * 0.42
    cv.paint(fillm, cv.vgrad(fill_stops, top, bot))
    # Bright bevel on the upper edges and a soft sheen on the top half.
    bevel = subtract(fillm, cv.shift(fillm, 0, 3))
    cv.paint(bevel, rgba(WHITE, 170))
    low = subtract(fillm, cv.shift(fillm, 0, -3))
    cv.paint(low, rgba(darken(ORANGE, 0.25), 150))
    return fillm


def logo():
    cv = Canvas(600, 260)
    f = font(172)
    text = "Fifty"
    # Letters bounce a little: small rotations and offsets give the logo life.
    angles = [5, -4, 3, -3, 5]
    lifts = [0, -8, 4, -6, 2]
    total = f.getlength(text) / SCALE
    x0 = 300 - total / 2 - 34
    glyphs = []
    for i, ch in enumerate(text):
        adv0 = f.getlength(text[:i]) / SCALE
        adv1 = f.getlength(text[: i + 1]) / SCALE
        cx = x0 + (adv0 + adv1) / 2
        glyphs.append((ch, f, cx, 138 + lifts[i], angles[i]))
    chunky_text(cv, glyphs, [(0, (255, 240, 120)), (0.5, YELLOW), (1, ORANGE)])

    # "50" badge tucked above the tail of the y.
    bx, by, br = 520, 64, 50
    disc = cv.circle(bx, by, br)
    cv.shadow(disc, dy=5, blur=5, alpha=110)
    cv.paint(disc, WHITE)
    inner = cv.circle(bx, by, br - 6)
    cv.paint(inner, cv.vgrad([(0, lighten(CORAL, 0.2)), (1, darken(RED, 0.1))], by - br, by + br))
    sheen = intersect(cv.ellipse((bx - br + 12, by - br + 9, bx + br - 12, by + 2)), inner)
    cv.paint(sheen, cv.vgrad([(0, rgba(WHITE, 120)), (1, rgba(WHITE, 10))], by - br, by))
    num = text_mask(cv.size, "50", font(50), (bx, by + 2))
    num_ink = text_mask(cv.size, "50", font(50), (bx, by + 2), stroke=3)
    cv.paint(cv.shift(num_ink, 0, 2), rgba(darken(RED, 0.5), 160))
    cv.paint(num, WHITE)
    return cv.result()


def app_icon(size):
    """Rounded square with a bold "50"; the small one drops the fine details."""
    small = size < 100
    tiny = size <= 24  # title bar sizes: the digits take all the room there is
    cv = Canvas(size, size)
    u = size / 256
    m = 6 * u if not small else 0.5 if tiny else 1
    box = (m, m, size - m, size - m)
    r = 56 * u
    body = cv.rrect(box, r)
    if not small:
        cv.shadow(body, dy=3 * u, blur=4 * u, alpha=90)
    cv.paint(body, cv.vgrad([(0, mix(INDIGO, BLUE, 0.25)), (0.6, INDIGO), (1, TEAL)], box[1], box[3]))
    glow = cv.radial(size / 2, size * 0.32, size * 0.55, size * 0.45, rgba(TEAL_LIGHT, 110), rgba(TEAL_LIGHT, 0))
    cv.paint(body, glow)
    if not small:
        rim = subtract(body, cv.shift(body, 0, 3 * u))
        cv.paint(rim, rgba(WHITE, 110))
    f = font(158 * u if not small else 170 * u)
    cy = size * 0.53
    glyphs = [("5", f, size * 0.5 - 47 * u, cy, 4 if not small else 0),
              ("0", f, size * 0.5 + 49 * u, cy + 3 * u, -4 if not small else 0)]
    if small:
        f, dx, ink = (font(190 * u), 55, 12) if tiny else (f, 51, 10)
        cy = size * 0.54 if tiny else cy
        glyphs = [("5", f, size * 0.5 - dx * u, cy, 0), ("0", f, size * 0.5 + dx * u, cy, 0)]
        chunky_text(cv, glyphs, [(0, (255, 240, 120)), (0.5, YELLOW), (1, ORANGE)],
                    ink_w=ink * u, rim_w=ink * u, depth=0)
    else:
        chunky_text(cv, glyphs, [(0, (255, 240, 120)), (0.5, YELLOW), (1, ORANGE)],
                    ink_w=9 * u, rim_w=15 * u, depth=round(8 * u))
    return cv.result()


# ----- buttons and tiles -----------------------------------------------------


def pill_button(w, h, colour):
    cv = Canvas(w, h)
    lip = round(h * 0.062)
    m = round(h * 0.07)
    glossy_body(cv, cv.pill, (m + 2, m - 2, w - m - 2, h - m - lip - 2), colour, lip=lip)
    return cv.result()


def check_points(cx, cy, s):
    """Check mark polyline centred on (cx, cy), s = overall size."""
    return [(cx - 0.36 * s, cy + 0.02 * s), (cx - 0.1 * s, cy + 0.27 * s), (cx + 0.38 * s, cy - 0.25 * s)]


def level_tile(colour, solved):
    cv = Canvas(180, 180)
    box = (12, 10, 168, 162)
    glossy_body(cv, lambda b: cv.rrect(b, 32), box, colour, lip=8, gloss=0.38)
    if solved:
        # The badge carries a shape, not only a colour, so solved reads for everyone.
        bx, by, br = 152, 28, 22
        disc = cv.circle(bx, by, br)
        cv.shadow(disc, dy=1.5, blur=2, alpha=110)
        cv.paint(disc, WHITE)
        inner = cv.circle(bx, by, br - 3.5)
        cv.paint(inner, cv.vgrad([(0, darken(GREEN, 0.05)), (1, darken(GREEN, 0.35))], by - br, by + br))
        chk = cv.stroke(check_points(bx, by, 26), 6.2)
        cv.paint(cv.shift(chk, 0, 1.2), rgba(darken(GREEN, 0.6), 140))
        cv.paint(chk, WHITE)
    return cv.result()


def titlebar():
    cv = Canvas(720, 120)
    bar = cv.rect((-10, -10, 730, 100))
    stripe = cv.rect((-10, 100, 730, 107))
    cv.shadow(union(bar, stripe), dy=4, blur=5, alpha=110)
    cv.paint(bar, cv.vgrad([(0, mix(INDIGO, BLUE, 0.3)), (1, INDIGO)], 0, 100))
    # Faint diagonal stripes keep the bar from looking flat.
    d = ImageDraw.Draw(stripes := cv.blank())
    for x in range(-120, 840, 36):
        d.polygon([(x * SCALE, 100 * SCALE), ((x + 14) * SCALE, 100 * SCALE),
                   ((x + 14 + 100) * SCALE, 0), ((x + 100) * SCALE, 0)], fill=255)
    cv.paint(intersect(stripes, bar), rgba(WHITE, 12))
    sheen = cv.rect((0, 0, 720, 46))
    cv.paint(sheen, cv.vgrad([(0, rgba(WHITE, 60)), (1, rgba(WHITE, 0))], 0, 46))
    cv.paint(stripe, cv.vgrad([(0, YELLOW), (1, ORANGE)], 100, 107))
    cv.paint(cv.rect((-10, 99, 730, 100.6)), rgba(darken(INDIGO, 0.4), 200))
    return cv.result()


# ----- round icons -----------------------------------------------------------


def round_button(size, colour):
    cv = Canvas(size, size)
    m = size * 0.064
    lip = size * 0.055
    box = (m, m * 0.7, size - m, size - m - lip - m * 0.3)
    glossy_body(cv, cv.ellipse, box, colour, lip=lip)
    cx, cy = size / 2, (box[1] + box[3]) / 2
    return cv, cx, cy, (box[3] - box[1]) / 2


def put_glyph(cv, glyph, colour=WHITE):
    cv.paint(cv.blur(cv.shift(glyph, 0, 1.6), 0.8), rgba(INK, 110))
    cv.paint(glyph, colour)


ICON_COLOUR = {"back": BLUE, "sound": BLUE, "hint": ORANGE, "close": RED, "restart": TEAL, "undo": TEAL}


def icon_back():
    cv, cx, cy, r = round_button(110, ICON_COLOUR["back"])
    w = 9.5
    shaft = cv.stroke([(cx + 20, cy), (cx - 18, cy)], w)
    head = cv.stroke([(cx + 1, cy - 19), (cx - 19, cy), (cx + 1, cy + 19)], w)
    put_glyph(cv, union(shaft, head))
    return cv.result()


def speaker(cv, cx, cy):
    box = cv.polygon([(cx - 27, cy - 9), (cx - 15, cy - 9), (cx + 1, cy - 23), (cx + 1, cy + 23),
                      (cx - 15, cy + 9), (cx - 27, cy + 9)])
    body = cv.rounded(box, 1.6)
    w1 = cv.arc(cx + 4, cy, 12, -48, 48, 6)
    w2 = cv.arc(cx + 4, cy, 23, -50, 50, 6)
    return union(body, w1, w2)


def icon_sound():
    cv, cx, cy, r = round_button(110, ICON_COLOUR["sound"])
    put_glyph(cv, speaker(cv, cx, cy))
    return cv.result()


def icon_mute():
    # Same box and centre as icon_sound so the game can draw it straight on top.
    _, cx, cy, r = round_button(110, BLUE)
    cv = Canvas(110, 110)
    rr, w = r - 9, 8
    d = rr * math.cos(math.radians(45))
    sign = union(cv.ring(cx, cy, rr, w), cv.stroke([(cx - d, cy - d), (cx + d, cy + d)], w))
    outline = cv.grow(sign, 2.6)
    cv.shadow(outline, dy=1.5, blur=1.5, alpha=90)
    cv.paint(outline, WHITE)
    cv.paint(sign, cv.vgrad([(0, lighten(RED, 0.1)), (1, darken(RED, 0.15))], cy - rr, cy + rr))
    return cv.result()


def icon_hint():
    cv, cx, cy, r = round_button(110, ICON_COLOUR["hint"])
    by = cy - 4
    bulb = cv.circle(cx, by, 15.5)
    neck = cv.polygon([(cx - 9.5, by + 8), (cx + 9.5, by + 8), (cx + 7.5, by + 21), (cx - 7.5, by + 21)])
    glass = cv.rounded(union(bulb, neck), 1.2)
    base1 = cv.rrect((cx - 8.5, by + 23.5, cx + 8.5, by + 27.5), 2)
    base2 = cv.rrect((cx - 6, by + 29.5, cx + 6, by + 33), 1.8)
    put_glyph(cv, union(glass, base1, base2))
    # A glint and three short rays: the bulb is "on", an idea.
    cv.paint(cv.arc(cx, by, 10.5, 195, 250, 3.4), rgba(ORANGE, 170))
    rays = union(*[cv.stroke([(cx + 22 * math.cos(math.radians(a)), by + 22 * math.sin(math.radians(a))),
                              (cx + 28 * math.cos(math.radians(a)), by + 28 * math.sin(math.radians(a)))], 3.6)
                   for a in (-150, -90, -30)])
    put_glyph(cv, rays)
    return cv.result()


def icon_close():
    cv, cx, cy, r = round_button(90, ICON_COLOUR["close"])
    k = 13
    cross = union(cv.stroke([(cx - k, cy - k), (cx + k, cy + k)], 9), cv.stroke([(cx - k, cy + k), (cx + k, cy - k)], 9))
    put_glyph(cv, cross)
    return cv.result()


def icon_restart():
    # A ring that nearly closes, its arrow head at the gap: start over.
    cv, cx, cy, r = round_button(110, ICON_COLOUR["restart"])
    rr, w = 20, 8.5
    ring = cv.arc(cx, cy, rr, -60, 235, w)
    a = math.radians(-60)
    tip = (cx + rr * math.cos(a), cy + rr * math.sin(a))
    head = cv.polygon([(tip[0] - 12, tip[1] - 9), (tip[0] + 11, tip[1] - 4), (tip[0] - 2, tip[1] + 14)])
    put_glyph(cv, union(ring, head))
    return cv.result()


def icon_undo():
    # A hooked arrow turning back to the left: one step back.
    cv, cx, cy, r = round_button(110, ICON_COLOUR["undo"])
    w = 8.5
    hook = cv.arc(cx + 2, cy + 4, 17, -90, 90, w)
    top = cv.stroke([(cx + 2, cy - 13), (cx - 14, cy - 13)], w)
    bottom = cv.stroke([(cx + 2, cy + 21), (cx - 10, cy + 21)], w)
    head = cv.polygon([(cx - 27, cy - 13), (cx - 10, cy - 27), (cx - 10, cy + 1)])
    put_glyph(cv, union(hook, top, bottom, head))
    return cv.result()


# ----- big marks, stars ------------------------------------------------------


def big_mark(colour, right):
    cv = Canvas(320, 320)
    cx, cy, R = 160, 152, 142
    outer = cv.circle(cx, cy, R)
    cv.shadow(outer, dy=8, blur=8, alpha=110)
    cv.paint(outer, WHITE)
    inner = cv.circle(cx, cy, R - 12)
    cv.paint(inner, cv.vgrad([(0, lighten(colour, 0.25)), (0.6, colour), (1, darken(colour, 0.2))], cy - R, cy + R))
    cv.inner_shadow(inner, dy=-6, blur=8, alpha=60, color=darken(colour, 0.5))
    sheen = intersect(cv.ellipse((cx - R + 34, cy - R + 22, cx + R - 34, cy + 6)), inner)
    cv.paint(sheen, cv.vgrad([(0, rgba(WHITE, 120)), (1, rgba(WHITE, 8))], cy - R + 22, cy + 6))
    if right:
        glyph = cv.stroke(check_points(cx, cy + 4, 150), 34)
    else:
        k = 54
        glyph = union(cv.stroke([(cx - k, cy - k), (cx + k, cy + k)], 34),
                      cv.stroke([(cx - k, cy + k), (cx + k, cy - k)], 34))
    cv.paint(cv.blur(cv.shift(glyph, 0, 5), 3), rgba(darken(colour, 0.6), 130))
    cv.paint(glyph, WHITE)
    return cv.result()


def star_points(cx, cy, R, r, rot=-90):
    pts = []
    for i in range(10):
        a = math.radians(rot + i * 36)
        rad = R if i % 2 == 0 else r
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return pts


def draw_star(cv, cx, cy, R, angle=0):
    body = cv.rounded(cv.polygon(star_points(cx, cy, R, R * 0.5, -90 + angle)), R * 0.05)
    edge = cv.grow(body, R * 0.075)
    cv.shadow(edge, dy=R * 0.07, blur=R * 0.07, alpha=110)
    cv.paint(edge, darken(ORANGE, 0.12))
    cv.paint(body, cv.vgrad([(0, (255, 244, 150)), (0.45, YELLOW), (1, GOLD)], cy - R, cy + R))
    # Facets: the lower-right half of each arm a touch darker, like a cut gem.
    facet = cv.polygon([(cx, cy)] + star_points(cx, cy, R * 1.2, R * 0.6, -90 + angle)[0:1]
                       + [(cx + R * 2, cy - R * 2), (cx + R * 2, cy + R * 2), (cx - R * 2, cy + R * 2)]
                       + [star_points(cx, cy, R * 1.2, R * 0.6, -90 + angle)[6]])
    cv.paint(intersect(facet, body), rgba(darken(GOLD, 0.1), 70))
    glint = intersect(cv.ellipse((cx - R * 0.42, cy - R * 0.5, cx - R * 0.02, cy - R * 0.12)), body)
    cv.paint(cv.blur(glint, R * 0.05), rgba(WHITE, 170))
    rim = subtract(body, cv.shift(body, 0, R * 0.04))
    cv.paint(rim, rgba(WHITE, 140))


def star():
    cv = Canvas(96, 96)
    draw_star(cv, 48, 49, 42)
    return cv.result()


def stars3():
    cv = Canvas(360, 120)
    draw_star(cv, 70, 70, 40, angle=-12)
    draw_star(cv, 290, 70, 40, angle=12)
    draw_star(cv, 180, 56, 50)
    return cv.result()


# ----- cards, keys, fields ---------------------------------------------------


def panel():
    cv = Canvas(620, 560)
    box = (12, 6, 608, 542)
    body = soft_card(cv, box, 38, CREAM, mix(CREAM, (236, 228, 214), 0.6))
    header = intersect(cv.rect((0, 0, 620, 140)), body)
    cv.paint(header, cv.vgrad([(0, mix(TEAL, TEAL_LIGHT, 0.45)), (1, TEAL)], 6, 140))
    sheen = intersect(cv.rect((0, 0, 620, 70)), cv.rrect((20, 12, 600, 140), 32))
    cv.paint(sheen, cv.vgrad([(0, rgba(WHITE, 70)), (1, rgba(WHITE, 0))], 12, 72))
    cv.paint(cv.rect((12, 140, 608, 145)), rgba(darken(TEAL, 0.35), 110))
    cv.paint(cv.rect((12, 145, 608, 147)), rgba(WHITE, 200))
    cv.paint(subtract(body, cv.shrink(body, 2.5)), rgba(darken(TEAL, 0.3), 130))
    return cv.result()


def popup():
    cv = Canvas(620, 500)
    box = (12, 6, 608, 482)
    body = soft_card(cv, box, 38, CREAM, mix(CREAM, (236, 228, 214), 0.6))
    border = subtract(body, cv.rrect((20, 14, 600, 474), 31))
    cv.paint(border, cv.vgrad([(0, mix(TEAL, TEAL_LIGHT, 0.4)), (1, TEAL)], 6, 482))
    inner_rim = subtract(cv.rrect((20, 14, 600, 474), 31), cv.rrect((22, 16.5, 598, 472), 29))
    cv.paint(inner_rim, rgba(WHITE, 220))
    return cv.result()


def key(w, h, face, edge, r):
    cv = Canvas(w, h)
    lip = 8
    box = (6, 4, w - 6, h - 6 - lip)
    body = cv.rrect(box, r)
    under = cv.rrect((box[0], box[1] + lip, box[2], box[3] + lip), r)
    both = union(body, under)
    cv.shadow(both, dy=3, blur=3, alpha=80)
    cv.paint(cv.grow(both, 1.2), rgba(darken(edge, 0.35), 150))
    cv.paint(under, cv.vgrad([(0, edge), (1, darken(edge, 0.2))], box[3], box[3] + lip))
    cv.paint(body, cv.vgrad([(0, lighten(face, 0.6)), (1, face)], box[1], box[3]))
    rim = subtract(body, cv.shift(body, 0, 2))
    cv.paint(rim, rgba(WHITE, 230))
    return cv.result()


def display():
    cv = Canvas(460, 110)
    box = (6, 6, 454, 100)
    outer = cv.rrect(box, 24)
    # A light lower rim outside the well reads as the edge of a recess.
    cv.paint(cv.shift(outer, 0, 2.5), rgba(WHITE, 150))
    cv.paint(outer, mix(INDIGO, TEAL, 0.5))
    well = cv.rrect((11, 11, 449, 95), 20)
    cv.paint(well, cv.vgrad([(0, (226, 232, 240)), (1, (250, 252, 255))], 11, 95))
    cv.inner_shadow(well, dy=6, blur=5, alpha=110)
    return cv.result()


def frame():
    cv = Canvas(660, 600)
    box = (12, 6, 648, 584)
    body = soft_card(cv, box, 40, WHITE, (246, 242, 234))
    mat = cv.rrect((30, 24, 630, 566), 26)
    cv.paint(mat, cv.vgrad([(0, (250, 248, 243)), (1, (255, 253, 250))], 24, 566))
    cv.inner_shadow(mat, dy=4, blur=4, alpha=45)
    cv.paint(subtract(cv.grow(mat, 1.4), mat), rgba(mix(TEAL, WHITE, 0.55), 200))
    cv.paint(subtract(body, cv.shrink(body, 2)), rgba(mix(INDIGO, WHITE, 0.5), 120))
    return cv.result()


def flat(size, colour):
    return Image.new("RGBA", size, colour)


# ----- contact sheet ---------------------------------------------------------


def contact_sheet(path):
    """Everything on a checkerboard so transparency and edges show."""
    pad, label_h, width = 16, 22, 1600
    x = y = pad
    row_h = 0
    spots = []
    for name, img in made:
        w, h = img.size
        if w > 400 and h > 700:
            w, h = w // 2, h // 2
        if x + w + pad > width:
            x, y = pad, y + row_h + label_h + pad
            row_h = 0
        spots.append((name, img, x, y, w, h))
        x += w + pad
        row_h = max(row_h, h)
    height = y + row_h + label_h + pad
    sheet = Image.new("RGB", (width, height), (255, 255, 255))
    d = ImageDraw.Draw(sheet)
    for yy in range(0, height, 16):
        for xx in range(0, width, 16):
            if (xx // 16 + yy // 16) % 2:
                d.rectangle((xx, yy, xx + 15, yy + 15), fill=(204, 204, 210))
    for name, img, x, y, w, h in spots:
        im = img if (w, h) == img.size else img.resize((w, h), Image.LANCZOS)
        sheet.paste(im, (x, y), im if im.mode == "RGBA" else None)
        d.text((x, y + h + 4), f"{name} {img.width}x{img.height}", fill=(0, 0, 0))
    sheet.save(path)


def main():
    # The backgrounds are soft, and the game stretches them over the canvas with linear
    # filtering: at half size they look the same and decode in a quarter of the time, which
    # is most of the first frame.
    save(bg_home().resize((360, 640), Image.LANCZOS), UI, "bg_home.png")
    save(bg_game().resize((360, 640), Image.LANCZOS), UI, "bg_game.png")
    save(logo(), UI, "logo.png")
    for name, colour in (("green", GREEN), ("blue", BLUE), ("orange", ORANGE)):
        save(pill_button(360, 130, colour), UI, f"btn_{name}.png")
    for name, colour in (("green", GREEN), ("blue", BLUE), ("red", RED)):
        save(pill_button(260, 110, colour), UI, f"btn_small_{name}.png")
    save(level_tile(GREEN, True), UI, "level_solved.png")
    save(level_tile(CORAL, False), UI, "level_open.png")
    save(titlebar(), UI, "titlebar.png")
    save(icon_back(), UI, "icon_back.png")
    save(icon_sound(), UI, "icon_sound.png")
    save(icon_mute(), UI, "icon_mute.png")
    save(icon_hint(), UI, "icon_hint.png")
    save(icon_close(), UI, "icon_close.png")
    save(icon_restart(), UI, "icon_restart.png")
    save(icon_undo(), UI, "icon_undo.png")
    save(big_mark(GREEN, True), UI, "mark_right.png")
    save(big_mark(RED, False), UI, "mark_wrong.png")
    save(panel(), UI, "panel.png")
    save(popup(), UI, "popup.png")
    save(star(), UI, "star.png")
    save(stars3(), UI, "stars3.png")
    save(key(116, 116, (236, 240, 248), mix(INDIGO, BLUE, 0.4), 22), UI, "key.png")
    save(key(240, 110, (238, 238, 238), (150, 150, 150), 24), UI, "key_wide.png")
    save(display(), UI, "display.png")
    save(frame(), UI, "frame.png")
    save(flat((8, 8), (255, 255, 255, 255)), UI, "white.png")
    save(flat((8, 8), (0, 0, 0, 160)), UI, "veil.png")
    contact_sheet("/tmp/shell_contact.png")
    print(f"wrote {len(made)} images; contact sheet /tmp/shell_contact.png")


if __name__ == "__main__":
    main()
