"""Find-the-differences: two 560x360 scenes from one description with five switches.

Hot-spots are in the picture's own units: origin at the centre, y up. Each scene
draws its five switchable objects at exactly those points and everything else
the same way in both versions, so the pictures differ only there.
"""

import math

from PIL import ImageChops

from . import critters
from .kit import (
    BLUE, BROWN, GREEN, INK, ORANGE, PINK, PURPLE, RED, TEAL, WHITE, YELLOW,
    Canvas, darken, lighten,
)

W, H = 560, 360
CHECK_RADIUS = 45  # every changed pixel must be this close to a hot-spot


def to_pixels(pt):
    x, y = pt
    return W / 2 + x, H / 2 - y


def _frame(c):
    """Rounded corners and a light edge, the same on every scene."""
    mask = Canvas(W, H)
    mask.rect((0, 0, W, H), fill=(255, 255, 255, 255), radius=22)
    out = Canvas(W, H)
    out.rect((0, 0, W, H), fill=(244, 232, 210, 255), radius=22)
    inner = Canvas(W, H)
    inner.rect((5, 5, W - 5, H - 5), fill=(255, 255, 255, 255), radius=18)
    out.im.paste(c.im, (0, 0), inner.im)
    final = Canvas(W, H)
    final.im.paste(out.im, (0, 0), mask.im)
    return final


def _gradient(c, box, top, bottom):
    x0, y0, x1, y1 = box
    steps = int(y1 - y0)
    for i in range(steps):
        t = i / max(1, steps - 1)
        c.rect((x0, y0 + i, x1, y0 + i + 1), fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))


def _cloud(c, x, y, k):
    for dx, dy, r in ((0, 0, 20), (24, -12, 24), (50, 0, 20), (25, 6, 20)):
        c.circle(x + dx * k, y + dy * k, r * k, fill=WHITE)


# ----- level 17: the park -----------------------------------------------------


def _tree(c, x, base, h, crown, r):
    c.rect((x - 9, base - h, x + 9, base), fill=BROWN, radius=4)
    c.circle(x, base - h - r * 0.5, r, fill=darken(crown, 0.1))
    c.circle(x - r * 0.5, base - h - r * 0.2, r * 0.7, fill=crown)
    c.circle(x + r * 0.5, base - h - r * 0.3, r * 0.7, fill=crown)
    c.circle(x - r * 0.1, base - h - r * 0.9, r * 0.6, fill=lighten(crown, 0.1))


def park(sw):
    """A park: balloon, birdhouse, bush, mushroom and duck switch."""
    c = Canvas(W, H)
    _gradient(c, (0, 0, W, 200), (120, 190, 245), (200, 232, 250))
    _cloud(c, 60, 50, 1.0)
    _cloud(c, 230, 34, 0.8)
    c.circle(540, 30, 40, fill=YELLOW)
    # far hills and the lawn
    c.ellipse((-80, 150, 260, 300), fill=(150, 206, 110))
    c.ellipse((200, 160, 640, 320), fill=(134, 196, 100))
    c.rect((0, 200, W, H), fill=(110, 190, 90))
    # winding path
    c.polygon([(250, 200), (300, 200), (340, 260), (330, 360), (200, 360), (250, 270)], (232, 214, 170))
    # E: hot-air balloon
    bx, by = to_pixels((187.8, 93.8))
    colour = PURPLE if sw[4] else RED
    c.line([(bx - 10, by + 14), (bx - 6, by + 28)], BROWN, 2)
    c.line([(bx + 10, by + 14), (bx + 6, by + 28)], BROWN, 2)
    c.rect((bx - 8, by + 26, bx + 8, by + 38), fill=BROWN, radius=3)
    c.ellipse((bx - 24, by - 30, bx + 24, by + 20), fill=colour)
    c.ellipse((bx - 9, by - 30, bx + 9, by + 20), fill=YELLOW)
    # big tree with the birdhouse (A) on its trunk
    tx, ty = to_pixels((90.5, 28.23))
    c.rect((tx - 13, 60, tx + 13, 215), fill=BROWN, radius=5)
    for dx, dy, r in ((-50, 70, 46), (40, 66, 48), (0, 40, 52), (-20, 94, 40), (30, 100, 38)):
        c.circle(tx + dx, dy, r, fill=GREEN if r > 42 else lighten(GREEN, 0.12))
    house = BLUE if sw[0] else RED
    c.polygon([(tx - 22, ty - 6), (tx, ty - 26), (tx + 22, ty - 6)], darken(house, 0.3))
    c.rect((tx - 17, ty - 8, tx + 17, ty + 22), fill=house, radius=3)
    c.circle(tx, ty + 6, 7, fill=INK)
    # a smaller tree at the left and a fence
    _tree(c, 40, 212, 36, GREEN, 34)
    for x in range(380, 561, 22):
        c.rect((x, 186, x + 10, 222), fill=WHITE, radius=3)
    c.rect((372, 196, W, 203), fill=WHITE)
    c.rect((372, 210, W, 216), fill=WHITE)
    # C: bush or pine
    px, py = to_pixels((-47.6, -62.4))
    if sw[2]:
        c.rect((px - 5, py + 16, px + 5, py + 30), fill=BROWN)
        c.polygon([(px, py - 30), (px + 26, py + 20), (px - 26, py + 20)], darken(GREEN, 0.3))
    else:
        for dx, dy, r in ((-14, 6, 17), (14, 6, 17), (0, -8, 20)):
            c.circle(px + dx, py + dy, r, fill=darken(GREEN, 0.22))
    # pond with the duck (D)
    dx, dy = to_pixels((-170.2, -122))
    c.ellipse((20, 266, 220, 344), fill=(80, 160, 220))
    c.ellipse((40, 276, 200, 334), fill=(110, 184, 236))
    if not sw[3]:
        critters.duck(c, dx, dy - 4, 58)
    # bench beside the path
    c.rect((400, 246, 500, 256), fill=BROWN, radius=3)
    c.rect((400, 230, 500, 240), fill=BROWN, radius=3)
    c.rect((408, 256, 414, 274), fill=darken(BROWN, 0.3))
    c.rect((486, 256, 492, 274), fill=darken(BROWN, 0.3))
    critters.dog(c, 520, 300, 60)
    # flowers along the bottom
    for x, col in ((250, PINK), (470, YELLOW), (540, PINK), (200, YELLOW)):
        c.line([(x, 352), (x, 330)], darken(GREEN, 0.2), 4)
        for a in range(5):
            ang = math.radians(a * 72)
            c.circle(x + 8 * math.cos(ang), 326 + 8 * math.sin(ang), 6, fill=col)
        c.circle(x, 326, 4, fill=ORANGE)
    # B: mushroom
    mx, my = to_pixels((129.7, -126.5))
    if not sw[1]:
        c.rect((mx - 8, my - 2, mx + 8, my + 22), fill=(250, 240, 220), radius=4)
        c.pieslice((mx - 26, my - 24, mx + 26, my + 14), 180, 360, RED)
        for sx, sy in ((-12, -8), (4, -14), (14, -4)):
            c.circle(mx + sx, my + sy, 4, fill=WHITE)
    critters.butterfly(c, 160, 226, 34)
    critters.bird(c, 170, 120, 40)
    return _frame(c)


# ----- level 24: the kitchen ----------------------------------------------------


def kitchen(sw):
    """A kitchen: clock, kettle, fruit bowl, cat and jar switch."""
    c = Canvas(W, H)
    c.rect((0, 0, W, 250), fill=(255, 236, 200))
    for y in range(0, 250, 30):  # wall tiles
        for x in range(-15 if (y // 30) % 2 else 0, W, 30):
            c.rect((x + 1, y + 1, x + 29, y + 29), fill=(255, 242, 214), radius=4)
    c.rect((0, 250, W, H), fill=(214, 176, 130))
    for x in range(0, W, 70):
        c.line([(x, 250), (x - 40, H)], (196, 156, 110), 3)
    # window in the middle
    c.rect((200, 28, 360, 150), fill=WHITE, radius=8)
    c.rect((210, 38, 350, 140), fill=(150, 206, 246), radius=4)
    c.circle(310, 70, 18, fill=YELLOW)
    c.rect((276, 38, 284, 140), fill=WHITE)
    c.rect((210, 86, 350, 92), fill=WHITE)
    # P5: shelf on the left with the jar or the bottle
    c.rect((40, 170, 190, 178), fill=BROWN, radius=3)
    c.rect((52, 140, 80, 170), fill=(200, 230, 240), radius=6)
    c.rect((50, 134, 82, 142), fill=GREEN, radius=3)
    c.rect((160, 146, 184, 170), fill=(250, 220, 150), radius=6)
    jx, jy = to_pixels((-130.7, 27))
    if sw[4]:
        c.rect((jx - 12, jy - 4, jx + 12, jy + 17), fill=darken(GREEN, 0.15), radius=8)
        c.rect((jx - 5, jy - 24, jx + 5, jy - 2), fill=darken(GREEN, 0.15))
        c.rect((jx - 6, jy - 30, jx + 6, jy - 22), fill=BROWN, radius=2)
    else:
        c.rect((jx - 16, jy - 12, jx + 16, jy + 17), fill=(240, 246, 250), radius=6)
        c.rect((jx - 12, jy - 2, jx + 12, jy + 14), fill=ORANGE, radius=4)
        c.rect((jx - 18, jy - 20, jx + 18, jy - 10), fill=RED, radius=3)
    # P1: wall clock
    kx, ky = to_pixels((152.3, 67.2))
    if not sw[0]:
        c.circle(kx, ky, 28, fill=TEAL)
        c.circle(kx, ky, 22, fill=WHITE)
        c.line([(kx, ky), (kx, ky - 16)], INK, 4)
        c.line([(kx, ky), (kx + 11, ky + 4)], INK, 4)
        c.circle(kx, ky, 3, fill=INK)
    # counter and cupboards
    c.rect((0, 204, W, 216), fill=(120, 130, 150))
    c.rect((0, 216, W, 290), fill=(96, 170, 196))
    for x in range(10, W, 110):
        c.rect((x, 224, x + 100, 284), fill=(116, 190, 214), radius=6)
        c.rect((x + 44, 248, x + 56, 254), fill=WHITE, radius=3)
    # P3: fruit bowl in the middle of the counter
    fx, fy = to_pixels((-1.2, 0))
    if sw[2]:
        for dx, dy in ((-10, -4), (10, -4), (0, -14)):
            critters.banana(c, fx + dx, fy + dy, 30)
    else:
        for dx, dy in ((-14, 0), (14, 0), (0, -12)):
            critters.apple(c, fx + dx, fy + dy, 11)
    c.pieslice((fx - 32, fy - 16, fx + 32, fy + 24), 0, 180, PURPLE)
    # P2: kettle on the counter
    ex, ey = to_pixels((166.2, -8.9))
    kc = BLUE if sw[1] else RED
    c.arc((ex - 14, ey - 34, ex + 14, ey - 6), 180, 360, darken(kc, 0.3), 5)
    c.polygon([(ex + 18, ey + 2), (ex + 34, ey - 12), (ex + 36, ey - 8), (ex + 22, ey + 10)], kc)
    c.ellipse((ex - 24, ey - 18, ex + 24, ey + 16), fill=kc)
    c.rect((ex - 26, ey + 8, ex + 26, ey + 16), fill=darken(kc, 0.25), radius=3)
    # utensils on a rail, a mug and a pot elsewhere
    c.rect((40, 40, 170, 46), fill=(120, 130, 150), radius=3)
    for x, kind in ((60, "ladle"), (92, "spatula"), (124, "whisk"), (152, "ladle")):
        c.line([(x, 44), (x, 84)], (120, 130, 150), 4)
        if kind == "ladle":
            c.pieslice((x - 10, 76, x + 10, 96), 0, 180, (120, 130, 150))
        elif kind == "spatula":
            c.rect((x - 8, 80, x + 8, 98), fill=ORANGE, radius=3)
        else:
            c.ellipse((x - 8, 76, x + 8, 100), outline=(120, 130, 150), width=3)
    c.rect((364, 180, 388, 204), fill=PINK, radius=4)
    c.arc((380, 184, 396, 198), 270, 90, PINK, 4)
    c.rect((60, 186, 110, 206), fill=(80, 84, 100), radius=4)
    c.rect((50, 184, 120, 190), fill=(60, 62, 76), radius=2)
    critters.plant(c, 520, 176, 56)
    # P4: cat on the floor
    cx, cy = to_pixels((-106.6, -132.2))
    if not sw[3]:
        critters.cat(c, cx, cy - 4, 62)
    c.ellipse((330, 300, 470, 340), fill=(236, 120, 90))
    c.ellipse((344, 306, 456, 334), fill=(250, 170, 120))
    return _frame(c)


# ----- level 39: under the sea ------------------------------------------------


def _fish(c, x, y, w, colour, flip=False):
    s = -1 if flip else 1
    h = w * 0.58
    c.polygon([(x - s * w * 0.38, y), (x - s * w * 0.62, y - h * 0.45), (x - s * w * 0.62, y + h * 0.45)],
              darken(colour, 0.15))
    c.ellipse((x - w * 0.45, y - h / 2, x + w * 0.45, y + h / 2), fill=colour)
    c.circle(x + s * w * 0.22, y - h * 0.08, w * 0.08, fill=WHITE)
    c.circle(x + s * w * 0.24, y - h * 0.08, w * 0.04, fill=INK)


def sea(sw):
    """Under the sea: turtle, starfish, crab/shell, fish and jellyfish switch."""
    c = Canvas(W, H)
    _gradient(c, (0, 0, W, H), (70, 170, 230), (20, 90, 170))
    for i in range(5):  # light rays
        x = 60 + i * 120
        c.polygon([(x, 0), (x + 40, 0), (x - 20, 260), (x - 50, 260)], (84, 176, 232))
    # sand
    c.ellipse((-120, 270, 380, 460), fill=(238, 214, 160))
    c.ellipse((200, 280, 700, 470), fill=(230, 204, 148))
    # rocks, seaweed and coral (static)
    c.ellipse((120, 290, 200, 330), fill=(150, 150, 170))
    c.ellipse((140, 282, 186, 312), fill=(170, 170, 188))
    c.ellipse((350, 318, 420, 350), fill=(150, 150, 170))
    for x, hgt in ((180, 120), (200, 90), (480, 130), (505, 100), (30, 80), (250, 70)):
        pts = [(x + 8 * math.sin(t / 3), 310 - t * hgt / 12) for t in range(13)]
        c.line(pts, (60, 170, 90), 8)
    critters.coral(c, 420, 296, 70)
    critters.octopus(c, 520, 300, 60)
    critters.pufferfish(c, 240, 80, 44)
    _fish(c, 440, 120, 56, ORANGE)
    _fish(c, 380, 60, 40, PINK, flip=True)
    # Q1: turtle
    tx, ty = to_pixels((49.1, -59.8))
    if not sw[0]:
        critters.turtle(c, tx, ty, 66)
    # Q2: starfish
    sx, sy = to_pixels((9.2, -133.7))
    c.star(sx, sy, 26, PURPLE if sw[1] else ORANGE, inner=0.5)
    # Q3: crab or shell
    qx, qy = to_pixels((-206.6, -142.9))
    (critters.seashell if sw[2] else critters.crab)(c, qx, qy, 56)
    # Q4 and Q5 are only 40 units apart: a small fish and a small jellyfish, each kept inside
    # its own half of the gap so that their found rings circle one each.
    fx, fy = to_pixels((-182.6, 30.1))
    _fish(c, fx, fy, 30, PINK if sw[3] else YELLOW)
    jx, jy = to_pixels((-158.6, 62.7))
    if not sw[4]:
        for dx in (-7, -2, 3, 8):
            pts = [(jx + dx + 2 * math.sin(t * 1.3 + dx), jy + 1 + t * 1.6) for t in range(7)]
            c.line(pts, (250, 196, 236), 2.5)
        c.pieslice((jx - 13, jy - 14, jx + 13, jy + 10), 180, 360, (236, 130, 206))
        for dx in (-9.5, -3.2, 3.2, 9.5):
            c.circle(jx + dx, jy - 2, 3.2, fill=(236, 130, 206))
        c.circle(jx - 4.5, jy - 7, 2.2, fill=WHITE)
        c.circle(jx + 4.5, jy - 7, 2.2, fill=WHITE)
    for bx, by, r in ((300, 150, 6), (306, 132, 4), (296, 118, 5), (60, 220, 5), (68, 204, 3)):
        c.circle(bx, by, r, outline=(200, 236, 250), width=2)
    return _frame(c)


# level -> (hot-spots, scene, what changes at each point)
LEVELS = {
    17: ([(90.5, 28.23), (129.7, -126.5), (-47.6, -62.4), (-170.2, -122), (187.8, 93.8)], park,
         ["birdhouse red/blue", "mushroom there/gone", "round bush/pine tree", "duck there/gone",
          "balloon red/purple"]),
    24: ([(152.3, 67.2), (166.2, -8.9), (-1.2, 0), (-106.6, -132.2), (-130.7, 27)], kitchen,
         ["wall clock there/gone", "kettle red/blue", "apples/bananas in the bowl", "cat there/gone",
          "jar/bottle on the shelf"]),
    39: ([(49.1, -59.8), (9.2, -133.7), (-206.6, -142.9), (-182.6, 30.1), (-158.6, 62.7)], sea,
         ["turtle there/gone", "starfish orange/purple", "crab/shell", "fish yellow/pink", "jellyfish there/gone"]),
}


def render(level):
    points, scene, _ = LEVELS[level]
    a = scene((False,) * 5).final()
    b = scene((True,) * 5).final()
    check(a, b, points)
    return a, b


def changed_pixels(a, b):
    diff = ImageChops.difference(a, b)
    bands = diff.split()
    total = bands[0]
    for band in bands[1:]:
        total = ImageChops.lighter(total, band)
    w = a.width
    return [(i % w, i // w) for i, v in enumerate(total.getdata()) if v]


def check(a, b, points):
    """Every changed pixel is near a hot-spot and every hot-spot has a change."""
    px = [to_pixels(p) for p in points]
    hits = [0] * len(px)
    for x, y in changed_pixels(a, b):
        cx, cy = x + 0.5, y + 0.5
        dists = [math.hypot(cx - qx, cy - qy) for qx, qy in px]
        best = min(range(len(px)), key=dists.__getitem__)
        assert dists[best] <= CHECK_RADIUS, f"pixel ({x}, {y}) changed {dists[best]:.1f} away from any hot-spot"
        hits[best] += 1
    for p, n in zip(points, hits):
        assert n >= 200, f"hot-spot {p} has too small a difference ({n} pixels)"
    return hits
