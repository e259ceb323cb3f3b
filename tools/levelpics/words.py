"""Word riddles: a 640x440 rebus or clue with one '?' box per letter."""

from .kit import (
    BLUE, GREEN, INK, INK_SOFT, ORANGE, PINK, PURPLE, RED, TEAL, WHITE,
    Canvas, card, darken, letter_slots, lighten, plus,
)

W, H = 640, 440
BOX = 156  # picture frames in the rebus row


def _frame(c, cx, cy, colour, w=BOX, h=BOX):
    c.rect((cx - w / 2, cy - h / 2 + 6, cx + w / 2, cy + h / 2 + 6), fill=darken(colour, 0.2), radius=24)
    c.rect((cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2), fill=lighten(colour, 0.78), radius=24)


def _base(title, k=1.0):
    """Card and title; k > 1 when the level shows the picture shrunk."""
    c = Canvas(W, H)
    card(c)
    c.fit_text((W / 2, 44), title, 34 * k, W - 50)
    return c


def _rug(c, cx, cy, w, h):
    for i in range(11):  # fringe
        x = cx - w / 2 + 8 + i * (w - 16) / 10
        c.line([(x, cy - h / 2 - 10), (x, cy + h / 2 + 10)], (230, 200, 150), 4)
    c.rect((cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2), fill=RED, radius=6)
    c.rect((cx - w / 2 + 8, cy - h / 2 + 8, cx + w / 2 - 8, cy + h / 2 - 8), fill=(250, 214, 120), radius=4)
    c.rect((cx - w / 2 + 16, cy - h / 2 + 16, cx + w / 2 - 16, cy + h / 2 - 16), fill=TEAL, radius=4)
    for dx in (-w * 0.25, 0, w * 0.25):
        c.polygon([(cx + dx, cy - 14), (cx + dx + 12, cy), (cx + dx, cy + 14), (cx + dx - 12, cy)], (250, 214, 120))


def _eiffel(c, cx, base, hgt):
    iron = (112, 84, 70)
    top = base - hgt
    # legs with the arch between them
    c.polygon([(cx - hgt * 0.34, base), (cx - hgt * 0.08, top + hgt * 0.45), (cx + hgt * 0.08, top + hgt * 0.45),
               (cx + hgt * 0.34, base)], iron)
    c.pieslice((cx - hgt * 0.19, base - hgt * 0.2, cx + hgt * 0.19, base + hgt * 0.2), 180, 360, lighten(TEAL, 0.78))
    c.polygon([(cx - hgt * 0.1, top + hgt * 0.47), (cx - hgt * 0.02, top + hgt * 0.06),
               (cx + hgt * 0.02, top + hgt * 0.06), (cx + hgt * 0.1, top + hgt * 0.47)], iron)
    c.line([(cx, top + hgt * 0.07), (cx, top)], iron, 4)
    # the platforms
    for y, w in ((0.72, 0.26), (0.47, 0.14), (0.2, 0.07)):
        c.rect((cx - hgt * w, top + hgt * y - 5, cx + hgt * w, top + hgt * y + 5), fill=darken(iron, 0.25), radius=3)


def _french_flag(c, x, y, w, h):
    c.line([(x - 6, y - 4), (x - 6, y + h * 1.45)], (120, 110, 100), 8)
    third = w / 3
    c.rect((x, y + 4, x + w, y + h + 4), fill=(200, 190, 180), radius=4)
    c.rect((x, y, x + third, y + h), fill=(36, 70, 170))
    c.rect((x + third, y, x + 2 * third, y + h), fill=WHITE)
    c.rect((x + 2 * third, y, x + w, y + h), fill=(220, 40, 50))


def _two_plus(c, left, right, cy=178, colours=(ORANGE, BLUE)):
    """Two framed pictures joined by a plus sign; left/right draw at a centre."""
    lx, rx = W / 2 - 130, W / 2 + 130
    _frame(c, lx, cy, colours[0])
    _frame(c, rx, cy, colours[1])
    left(lx, cy)
    right(rx, cy)
    plus(c, W / 2, cy, 34, INK)


def pancake():
    c = _base("Put the two words together!")
    # Both halves emoji, each well inside its frame.
    _two_plus(c, lambda x, y: c.emoji("🍳", x, y, 112),
              lambda x, y: c.emoji("🎂", x, y - 2, 112))
    letter_slots(c, 7, 370)
    return c.final()


def football():
    c = _base("Put the two words together!")
    _two_plus(c, lambda x, y: c.emoji("🦶", x, y, 110),
              lambda x, y: c.emoji("⚽", x, y, 108), colours=(GREEN, RED))
    letter_slots(c, 8, 370)
    return c.final()


def carpet():
    """Shown at 0.8 of its size: everything drawn large enough to read at that scale."""
    k = 1 / 0.8
    c = _base("Put the two words together!", k)
    cy, box = 180, 170
    _frame(c, 104, cy, BLUE, box, box)
    c.emoji("🚗", 104, cy, 142)
    plus(c, 212, cy, 30, INK)
    _frame(c, 320, cy, PINK, box, box)
    for dx, dy, e in ((-40, -38, "🐶"), (40, -38, "🐱"), (0, 40, "🐹")):
        c.emoji(e, 320 + dx, cy + dy, 78)
    plus(c, 428, cy, 30, INK, "=")
    _frame(c, 536, cy, ORANGE, box, box)
    _rug(c, 536, cy, 128, 84)
    c.fit_text((W / 2, 310), "The animals are all…", 36 * k, W - 50, INK_SOFT, bold=False)
    letter_slots(c, 6, 385, box=70, gap=14)
    return c.final()


def paris():
    k = 1 / 0.9
    c = _base("Which city is this?", k)
    _frame(c, 170, 200, TEAL, 210, 240)
    _eiffel(c, 170, 306, 204)
    c.rect((300, 96, 610, 300), fill=lighten(BLUE, 0.82), radius=24)
    _french_flag(c, 404, 114, 108, 70)
    c.text((455, 238), "Capital city", 32 * k, INK)
    c.text((455, 278), "of France", 32 * k, INK)
    letter_slots(c, 5, 376, box=60, gap=14)
    return c.final()


def _timeline(c, x0, x1, y):
    c.line([(x0, y), (x1, y)], INK_SOFT, 8)
    c.polygon([(x1 + 18, y), (x1 - 2, y - 14), (x1 - 2, y + 14)], INK_SOFT)
    for i, col in enumerate((RED, ORANGE, GREEN, BLUE, PURPLE)):
        x = x0 + 20 + i * (x1 - x0 - 40) / 4
        c.circle(x, y, 13, fill=col, outline=WHITE, width=3)


def timeline():
    k = 1 / 0.9
    c = _base("Put the two words together!", k)
    _two_plus(c, lambda x, y: c.emoji("⏰", x, y, 112),
              lambda x, y: c.line([(x - 54, y), (x + 54, y)], INK, 12), colours=(RED, TEAL))
    _timeline(c, 150, 470, 298)
    letter_slots(c, 8, 376, box=56, gap=10)
    return c.final()


def cuisine():
    k = 1 / 0.9
    c = _base("Every country has its own…", k)
    for i, (e, name, col) in enumerate((("🍝", "Italian", GREEN), ("🍣", "Japanese", RED), ("🌮", "Mexican", ORANGE))):
        cx = 118 + i * 202
        _frame(c, cx, 170, col, 180, 150)
        c.emoji(e, cx, 150, 84)
        c.fit_text((cx, 215), name, 28 * k, 172)
    c.fit_text((W / 2, 292), "(a French word for a style of cooking)", 28 * k, W - 40, INK_SOFT, bold=False,
               min_size=28)
    letter_slots(c, 7, 376, box=60, gap=12)
    return c.final()


# level -> (answer, maker, one-line explanation)
LEVELS = {
    8: ("PANCAKE", pancake, "Frying pan + cake = PANCAKE."),
    9: ("FOOTBALL", football, "Foot + ball = FOOTBALL."),
    15: ("CARPET", carpet, "Car + pet (dog, cat, hamster) = CARPET, shown as a rug."),
    22: ("PARIS", paris, "The Eiffel Tower and the French flag: the capital of France, PARIS."),
    36: ("TIMELINE", timeline, "Alarm clock (time) + a line = TIMELINE, drawn below as events on a line."),
    44: ("CUISINE", cuisine, "Italian, Japanese and Mexican dishes: each country's CUISINE (French for cooking)."),
}
