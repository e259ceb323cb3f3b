"""Flat drawings of the animals and things in the find-the-differences scenes, in the same
plain shapes as the scenes themselves. Each is centred on (x, y) and about `s` across."""

import math

from .kit import BROWN, GREEN, INK, ORANGE, PINK, RED, WHITE, YELLOW, darken, lighten


def _box(x0, y0, x1, y1):
    """A box from two corners in any order (a shape mirrored with `side` swaps them)."""
    return (min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1))


def _eye(c, x, y, r):
    c.circle(x, y, r, fill=WHITE)
    c.circle(x + r * 0.2, y, r * 0.55, fill=INK)


def bird(c, x, y, s, colour=(70, 150, 230)):
    """Flying to the right."""
    c.polygon([(x - s * 0.32, y), (x - s * 0.52, y - s * 0.14), (x - s * 0.5, y + s * 0.12)], darken(colour, 0.2))
    c.ellipse((x - s * 0.38, y - s * 0.2, x + s * 0.24, y + s * 0.22), fill=colour)
    c.circle(x + s * 0.24, y - s * 0.1, s * 0.18, fill=colour)
    c.polygon([(x + s * 0.38, y - s * 0.14), (x + s * 0.52, y - s * 0.06), (x + s * 0.38, y - s * 0.02)], ORANGE)
    c.ellipse((x - s * 0.22, y - s * 0.3, x + s * 0.12, y + s * 0.04), fill=darken(colour, 0.18))
    c.ellipse((x - s * 0.2, y + s * 0.02, x + s * 0.16, y + s * 0.2), fill=lighten(colour, 0.5))
    _eye(c, x + s * 0.28, y - s * 0.14, s * 0.06)


def butterfly(c, x, y, s, colour=ORANGE):
    for side in (-1, 1):
        c.ellipse(_box(x + side * s * 0.04, y - s * 0.42, x + side * s * 0.5, y + s * 0.04), fill=colour)
        c.ellipse(_box(x + side * s * 0.04, y - s * 0.02, x + side * s * 0.36, y + s * 0.36),
                  fill=darken(colour, 0.15))
        c.circle(x + side * s * 0.28, y - s * 0.2, s * 0.07, fill=lighten(colour, 0.6))
        c.line([(x, y - s * 0.3), (x + side * s * 0.14, y - s * 0.5)], INK, max(1.5, s * 0.04))
    c.ellipse((x - s * 0.06, y - s * 0.34, x + s * 0.06, y + s * 0.34), fill=INK)


def duck(c, x, y, s):
    """Swimming to the left: brown body, green head, orange beak."""
    c.polygon([(x + s * 0.3, y - s * 0.02), (x + s * 0.5, y - s * 0.2), (x + s * 0.44, y + s * 0.12)], WHITE)
    c.ellipse((x - s * 0.36, y - s * 0.1, x + s * 0.44, y + s * 0.3), fill=(160, 110, 70))
    c.ellipse((x - s * 0.08, y - s * 0.02, x + s * 0.32, y + s * 0.2), fill=(120, 80, 50))
    c.rect((x - s * 0.3, y - s * 0.2, x - s * 0.14, y + s * 0.02), fill=(60, 140, 80))
    c.circle(x - s * 0.22, y - s * 0.28, s * 0.17, fill=(60, 140, 80))
    c.rect((x - s * 0.36, y - s * 0.13, x - s * 0.08, y - s * 0.08), fill=WHITE)
    c.ellipse((x - s * 0.56, y - s * 0.3, x - s * 0.3, y - s * 0.18), fill=ORANGE)
    _eye(c, x - s * 0.26, y - s * 0.32, s * 0.05)


def dog(c, x, y, s):
    """A sitting puppy, facing the viewer."""
    tan, dark = (226, 180, 120), (150, 100, 60)
    c.line([(x + s * 0.26, y + s * 0.3), (x + s * 0.44, y + s * 0.08)], tan, s * 0.1)
    c.ellipse((x - s * 0.3, y - s * 0.02, x + s * 0.3, y + s * 0.48), fill=tan)
    c.ellipse((x - s * 0.12, y + s * 0.12, x + s * 0.12, y + s * 0.46), fill=lighten(tan, 0.5))
    c.circle(x, y - s * 0.18, s * 0.26, fill=tan)
    for side in (-1, 1):
        c.ellipse(_box(x + side * s * 0.2, y - s * 0.4, x + side * s * 0.38, y - s * 0.02), fill=dark)
        _eye(c, x + side * s * 0.1, y - s * 0.22, s * 0.05)
    c.ellipse((x - s * 0.12, y - s * 0.14, x + s * 0.12, y + s * 0.02), fill=lighten(tan, 0.5))
    c.circle(x, y - s * 0.11, s * 0.05, fill=INK)


def cat(c, x, y, s, colour=(240, 150, 60)):
    """A sitting cat seen from the front, tail curled beside it."""
    c.line([(x + s * 0.24, y + s * 0.42), (x + s * 0.44, y + s * 0.3), (x + s * 0.46, y + s * 0.06)], colour, s * 0.09)
    c.ellipse((x - s * 0.28, y - s * 0.02, x + s * 0.28, y + s * 0.46), fill=colour)
    c.ellipse((x - s * 0.12, y + s * 0.1, x + s * 0.12, y + s * 0.44), fill=lighten(colour, 0.55))
    for side in (-1, 1):
        c.polygon([(x + side * s * 0.08, y - s * 0.38), (x + side * s * 0.26, y - s * 0.48),
                   (x + side * s * 0.24, y - s * 0.24)], colour)
    c.circle(x, y - s * 0.2, s * 0.24, fill=colour)
    for dy in (-0.36, -0.3):
        c.line([(x - s * 0.05, y + s * dy), (x + s * 0.05, y + s * dy)], darken(colour, 0.25), s * 0.03)
    for side in (-1, 1):
        _eye(c, x + side * s * 0.1, y - s * 0.22, s * 0.05)
        c.line([(x + side * s * 0.08, y - s * 0.1), (x + side * s * 0.3, y - s * 0.14)], darken(colour, 0.4), 1.5)
    c.polygon([(x - s * 0.04, y - s * 0.14), (x + s * 0.04, y - s * 0.14), (x, y - s * 0.09)], PINK)


def apple(c, x, y, r):
    c.line([(x, y - r * 0.8), (x + r * 0.15, y - r * 1.25)], BROWN, max(2, r * 0.18))
    c.ellipse((x + r * 0.1, y - r * 1.3, x + r * 0.75, y - r * 0.9), fill=GREEN)
    c.circle(x, y, r, fill=RED)
    c.circle(x - r * 0.4, y - r * 0.35, r * 0.22, fill=lighten(RED, 0.45))


def banana(c, x, y, s):
    c.arc((x - s * 0.5, y - s * 0.75, x + s * 0.5, y + s * 0.25), 20, 160, YELLOW, s * 0.22)
    for a in (20, 160):
        t = math.radians(a)
        c.circle(x + s * 0.5 * math.cos(t), y - s * 0.25 + s * 0.5 * math.sin(t), s * 0.07, fill=BROWN)


def plant(c, x, y, s):
    """A pot with long leaves."""
    leaf = (60, 160, 80)
    for a, k in ((-60, 0.5), (-90, 0.58), (-120, 0.5), (-30, 0.38), (-150, 0.38)):
        t = math.radians(a)
        c.line([(x, y), (x + s * k * math.cos(t), y - s * 0.05 + s * k * math.sin(t))], leaf, s * 0.12)
    c.polygon([(x - s * 0.28, y - s * 0.02), (x + s * 0.28, y - s * 0.02), (x + s * 0.2, y + s * 0.42),
               (x - s * 0.2, y + s * 0.42)], (206, 110, 70))
    c.rect((x - s * 0.32, y - s * 0.06, x + s * 0.32, y + s * 0.06), fill=(180, 90, 56), radius=3)


def coral(c, x, y, s, colour=(250, 110, 100)):
    base = (x, y + s * 0.45)
    for tip, mid in (((x - s * 0.36, y - s * 0.3), (x - s * 0.18, y + s * 0.1)),
                     ((x, y - s * 0.45), (x, y)),
                     ((x + s * 0.34, y - s * 0.26), (x + s * 0.16, y + s * 0.12)),
                     ((x - s * 0.16, y - s * 0.42), (x - s * 0.08, y - s * 0.1)),
                     ((x + s * 0.18, y - s * 0.44), (x + s * 0.06, y - s * 0.14))):
        c.line([base, mid, tip], colour, s * 0.1)
    for dx, dy in ((-0.2, -0.05), (0.12, -0.2), (0.02, 0.2), (-0.06, -0.3)):
        c.circle(x + s * dx, y + s * dy, s * 0.025, fill=WHITE)


def octopus(c, x, y, s, colour=(236, 96, 96)):
    for k in range(5):
        t = -0.36 + k * 0.18
        pts = [(x + s * t + s * 0.06 * math.sin(i * 1.2 + k), y + s * 0.02 + i * s * 0.08) for i in range(6)]
        c.line(pts, colour, s * 0.1)
    c.ellipse((x - s * 0.34, y - s * 0.46, x + s * 0.34, y + s * 0.16), fill=colour)
    c.circle(x - s * 0.14, y - s * 0.28, s * 0.05, fill=lighten(colour, 0.4))
    for side in (-1, 1):
        _eye(c, x + side * s * 0.12, y - s * 0.1, s * 0.07)


def pufferfish(c, x, y, s, colour=(250, 200, 80)):
    r = s * 0.36
    for k in range(12):
        t = math.radians(k * 30)
        c.polygon([(x + r * 1.32 * math.cos(t), y + r * 1.32 * math.sin(t)),
                   (x + r * 0.9 * math.cos(t - 0.2), y + r * 0.9 * math.sin(t - 0.2)),
                   (x + r * 0.9 * math.cos(t + 0.2), y + r * 0.9 * math.sin(t + 0.2))], darken(colour, 0.2))
    c.circle(x, y, r, fill=colour)
    c.ellipse((x - r * 0.6, y + r * 0.1, x + r * 0.5, y + r * 0.8), fill=lighten(colour, 0.5))
    c.polygon([(x - r * 0.2, y), (x - r * 0.7, y - r * 0.3), (x - r * 0.6, y + r * 0.3)], darken(colour, 0.15))
    _eye(c, x + r * 0.4, y - r * 0.25, r * 0.22)
    c.circle(x + r * 0.9, y + r * 0.15, r * 0.1, fill=darken(colour, 0.45))


def turtle(c, x, y, s):
    skin, shell = (140, 200, 90), (70, 140, 70)
    for dx, dy in ((-0.28, 0.16), (0.22, 0.18), (-0.3, -0.12), (0.2, -0.14)):
        c.ellipse((x + s * dx - s * 0.1, y + s * dy - s * 0.07, x + s * dx + s * 0.1, y + s * dy + s * 0.07), fill=skin)
    c.circle(x + s * 0.4, y - s * 0.02, s * 0.13, fill=skin)
    _eye(c, x + s * 0.44, y - s * 0.05, s * 0.035)
    c.polygon([(x - s * 0.36, y + s * 0.02), (x - s * 0.5, y - s * 0.02), (x - s * 0.38, y + s * 0.08)], skin)
    c.ellipse((x - s * 0.38, y - s * 0.26, x + s * 0.3, y + s * 0.2), fill=shell)
    for dx, dy in ((-0.2, -0.04), (0.1, -0.04), (-0.05, -0.14), (-0.05, 0.08)):
        cx, cy, r = x + s * dx, y + s * dy, s * 0.08
        c.polygon([(cx + r * math.cos(math.radians(60 * k)), cy + r * math.sin(math.radians(60 * k)))
                   for k in range(6)], lighten(shell, 0.3))


def crab(c, x, y, s, colour=(232, 84, 60)):
    for side in (-1, 1):
        for k in range(3):
            ly = y + s * 0.02 + k * s * 0.1
            c.line([(x + side * s * 0.2, ly), (x + side * s * 0.42, ly + s * 0.06),
                    (x + side * s * 0.46, ly + s * 0.16)], darken(colour, 0.15), s * 0.05)
        c.line([(x + side * s * 0.18, y - s * 0.06), (x + side * s * 0.34, y - s * 0.24)], colour, s * 0.07)
        c.circle(x + side * s * 0.36, y - s * 0.3, s * 0.11, fill=colour)
        c.polygon([(x + side * s * 0.36, y - s * 0.32), (x + side * s * 0.48, y - s * 0.44),
                   (x + side * s * 0.5, y - s * 0.32)], lighten(colour, 0.85))
        c.line([(x + side * s * 0.08, y - s * 0.14), (x + side * s * 0.1, y - s * 0.26)], darken(colour, 0.3), 2)
        _eye(c, x + side * s * 0.1, y - s * 0.28, s * 0.05)
    c.ellipse((x - s * 0.26, y - s * 0.16, x + s * 0.26, y + s * 0.18), fill=colour)
    c.arc((x - s * 0.08, y - s * 0.04, x + s * 0.08, y + s * 0.08), 20, 160, darken(colour, 0.4), 2)


def seashell(c, x, y, s, colour=(250, 226, 214)):
    """A scallop standing on its hinge."""
    c.rect((x - s * 0.12, y + s * 0.2, x + s * 0.12, y + s * 0.34), fill=darken(colour, 0.12), radius=3)
    c.pieslice((x - s * 0.44, y - s * 0.4, x + s * 0.44, y + s * 0.48), 180, 360, colour)
    c.rect((x - s * 0.44, y + s * 0.02, x + s * 0.44, y + s * 0.04), fill=colour)
    c.polygon([(x - s * 0.44, y + s * 0.03), (x + s * 0.44, y + s * 0.03), (x, y + s * 0.26)], colour)
    for k in range(7):
        t = math.radians(200 + k * 23.3)
        c.line([(x, y + s * 0.24), (x + s * 0.4 * math.cos(t), y + s * 0.04 + s * 0.4 * math.sin(t))],
               darken(colour, 0.18), max(1.5, s * 0.03))
