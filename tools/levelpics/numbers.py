"""Number riddles: one 640x560 picture whose single answer the player types."""

import math

from .kit import (
    BLUE, BROWN, GREEN, INK, INK_SOFT, ORANGE, PURPLE, RED, TEAL, TILE_COLOURS, WHITE, YELLOW,
    Canvas, arrow, card, darken, lighten, plus, question_tile, tile,
)

W, H = 640, 560


def _title(c, *lines, y=52, size=34):
    for i, line in enumerate(lines):
        c.fit_text((c.w / 2, y + i * 46), line, size, c.w - 60)


def sequence():
    """6, 9, 12, 15, 18, ? -> 21 (add three each time)."""
    c = Canvas(W, H)
    card(c)
    _title(c, "What number comes next?")
    values = [6, 9, 12, 15, 18]
    tw, gap = 170, 24
    # two rows of three so the digits can be big
    for i, v in enumerate(values + [None]):
        row, col = divmod(i, 3)
        x = (W - 3 * tw - 2 * gap) / 2 + col * (tw + gap)
        y = 130 + row * 190
        box = (x, y, x + tw, y + 150)
        if v is None:
            question_tile(c, box, 84)
        else:
            tile(c, box, TILE_COLOURS[i], v, 76)
    c.fit_text((W / 2, 510), "Read left to right, top row first.", 28, W - 60, INK_SOFT, bold=False)
    return c.final()


def fruit_sums():
    """apple+apple=10, apple+banana=12, apple x banana = 35."""
    c = Canvas(W, H)
    card(c)
    _title(c, "Each fruit stands for a number.")
    rows = [
        (["🍎", "+", "🍎"], "10"),
        (["🍎", "+", "🍌"], "12"),
        (["🍎", "×", "🍌"], None),
    ]
    for r, (items, result) in enumerate(rows):
        cy = 150 + r * 128
        c.rect((60, cy - 56, W - 60, cy + 56), fill=lighten(TILE_COLOURS[r], 0.82), radius=24)
        x = 125
        for it in items:
            if it in "+×":
                plus(c, x, cy, 30, INK, it)
            else:
                c.emoji(it, x, cy, 92)
            x += 95
        plus(c, x + 10, cy, 30, INK, "=")
        if result is None:
            question_tile(c, (x + 60, cy - 44, x + 170, cy + 44), 64)
        else:
            c.text((x + 115, cy + 2), result, 64, INK)
    c.fit_text((W / 2, 522), "What number goes in the box?", 32, W - 60)
    return c.final()


def pyramid():
    """Bottom 2 4 3 4, then 6 7 7, 13 14 and 27 on top."""
    c = Canvas(W, H)
    card(c)
    _title(c, "Each block is the sum of", "the two blocks under it.", y=46, size=32)
    rows = [[27], [13, 14], [6, 7, 7], [2, 4, 3, 4]]
    shown = [[False], [False, False], [True, True, True], [True, True, True, True]]
    bw, bh = 116, 78
    colours = [ORANGE, PURPLE, TEAL, BLUE]
    for r, row in enumerate(rows):
        y = 128 + r * (bh + 8)  # the last row ends well above the question line
        x0 = (W - len(row) * bw - (len(row) - 1) * 6) / 2
        for i, v in enumerate(row):
            box = (x0 + i * (bw + 6), y, x0 + i * (bw + 6) + bw, y + bh - 6)
            if r == 0:
                question_tile(c, box, 56)
            elif shown[r][i]:
                tile(c, box, colours[r], v, 48, radius=12)
            else:
                c.rect((box[0], box[1] + 6, box[2], box[3] + 6), fill=(226, 214, 190), radius=12)
                c.rect(box, fill=WHITE, outline=lighten(colours[r], 0.3), width=4, radius=12)
    c.fit_text((W / 2, 514), "What number goes on top?", 32, W - 60)
    return c.final()


def _die(c, cx, cy, size, pips, colour):
    h = size / 2
    c.rect((cx - h, cy - h + 9, cx + h, cy + h + 9), fill=darken(colour, 0.3), radius=size * 0.2)
    c.rect((cx - h, cy - h, cx + h, cy + h), fill=colour, radius=size * 0.2)
    c.rect((cx - h + 8, cy - h + 6, cx + h - 8, cy - h * 0.2), fill=lighten(colour, 0.12), radius=size * 0.16)
    o = size * 0.27
    spots = {
        1: [(0, 0)],
        2: [(-1, -1), (1, 1)],
        3: [(-1, -1), (0, 0), (1, 1)],
        4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
        5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
        6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)],
    }[pips]
    for sx, sy in spots:
        c.circle(cx + sx * o, cy + sy * o, size * 0.085, fill=WHITE)


def dice():
    """Three dice showing 6, 5 and 2 dots: 13 in all."""
    c = Canvas(W, H)
    card(c)
    _title(c, "How many dots are there", "on all three dice together?", y=50, size=32)
    for i, (pips, colour) in enumerate([(6, RED), (5, BLUE), (2, GREEN)]):
        _die(c, 125 + i * 195, 290, 150, pips, colour)
    c.rect((150, 420, W - 150, 500), fill=lighten(ORANGE, 0.8), radius=22)
    c.text((250, 461), "Total =", 38, INK)
    question_tile(c, (350, 424, 450, 494), 54)
    return c.final()


def _gear(c, cx, cy, r, colour):
    teeth = []
    for i in range(16):
        a = math.radians(i * 22.5)
        rr = r if i % 2 == 0 else r * 0.78
        for da in (-6, 6):
            b = a + math.radians(da)
            teeth.append((cx + rr * math.cos(b), cy + rr * math.sin(b)))
    c.polygon(teeth, colour)
    c.circle(cx, cy, r * 0.35, fill=lighten(colour, 0.7))


def machine():
    """IN x -> OUT 2x+1: 3->7, 5->11, 10->21, 35->71."""
    c = Canvas(W, H)
    card(c)
    _title(c, "Same rule for every number.", "What comes out for 35?", y=46, size=32)
    pairs = [(3, 7), (5, 11), (10, 21), (35, None)]
    c.text((115, 138), "IN", 30, INK_SOFT)
    c.text((525, 138), "OUT", 30, INK_SOFT)
    # the machine itself: one box the numbers pass through
    c.rect((250, 152 + 8, 390, 502 + 8), fill=darken(PURPLE, 0.3), radius=22)
    c.rect((250, 152, 390, 502), fill=PURPLE, radius=22)
    c.rect((262, 164, 378, 490), fill=lighten(PURPLE, 0.2), radius=14)
    _gear(c, 300, 250, 36, YELLOW)
    _gear(c, 345, 310, 28, ORANGE)
    _gear(c, 305, 385, 32, YELLOW)
    _gear(c, 350, 445, 22, ORANGE)
    for i, (a, b) in enumerate(pairs):
        cy = 200 + i * 86
        tile(c, (60, cy - 34, 170, cy + 30), TILE_COLOURS[i], a, 44, radius=14)
        arrow(c, 178, cy, 244, INK_SOFT, 7)
        arrow(c, 396, cy, 462, INK_SOFT, 7)
        if b is None:
            question_tile(c, (470, cy - 34, 580, cy + 30), 48)
        else:
            tile(c, (470, cy - 34, 580, cy + 30), TILE_COLOURS[i], b, 44, radius=14)
    return c.final()


def _clock(c, cx, cy, r, hour=None, minute_at_12=True, face=WHITE):
    c.circle(cx, cy + 7, r + 10, fill=darken(TEAL, 0.3))
    c.circle(cx, cy, r + 10, fill=TEAL)
    c.circle(cx, cy, r, fill=face)
    for h in range(1, 13):
        a = math.radians(h * 30 - 90)
        c.text((cx + r * 0.8 * math.cos(a), cy + r * 0.8 * math.sin(a) + 1), str(h), r * 0.245, INK)
    if minute_at_12:
        c.line([(cx, cy), (cx, cy - r * 0.5)], INK_SOFT, 7)  # short of the 12
    if hour is not None:
        a = math.radians(hour * 30 - 90)
        c.line([(cx, cy), (cx + r * 0.42 * math.cos(a), cy + r * 0.42 * math.sin(a))], RED, 13)
    c.circle(cx, cy, 9, fill=INK)


def clock():
    """11 o'clock plus six hours: the short hand points at 5."""
    c = Canvas(W, H)
    card(c)
    _title(c, "6 hours later, which number", "will the short hand point to?", y=46, size=32)
    _clock(c, 136, 290, 108, hour=11)
    _clock(c, 504, 290, 108, hour=None)
    c.text((504, 290 + 40), "?", 44, RED)
    c.rect((264, 222, 376, 312), fill=lighten(ORANGE, 0.75), radius=16)
    c.text((320, 250), "+6", 40, INK)
    c.text((320, 290), "hours", 28, INK)
    arrow(c, 268, 340, 372, ORANGE, 9)
    c.text((140, 448), "now", 30, INK_SOFT)
    c.text((500, 448), "6 hours later", 30, INK_SOFT)
    c.fit_text((W / 2, 522), "The red hand is the short hand.", 28, W - 60, INK_SOFT, bold=False)
    return c.final()


def weeks():
    """A week has 7 days, so 52 weeks have 364."""
    c = Canvas(W, H)
    card(c)
    _title(c, "How many days are there", "in 52 weeks?", y=46, size=34)
    # one calendar week as the hint
    days = ["Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"]
    x0, y0, cw = 56, 160, 76
    c.rect((x0 - 10, y0 - 10 + 6, x0 + 7 * cw + 6, y0 + 150 + 6), fill=darken(RED, 0.3), radius=20)
    c.rect((x0 - 10, y0 - 10, x0 + 7 * cw + 6, y0 + 150), fill=WHITE, radius=20)
    c.rect((x0 - 10, y0 - 10, x0 + 7 * cw + 6, y0 + 44), fill=RED, radius=20)
    c.rect((x0 - 10, y0 + 20, x0 + 7 * cw + 6, y0 + 44), fill=RED)
    c.text((W / 2, y0 + 17), "1 week", 30, WHITE)
    for i, d in enumerate(days):
        cx = x0 + i * cw + cw / 2 - 2
        c.rect((cx - 32, y0 + 56, cx + 32, y0 + 138), fill=lighten(TILE_COLOURS[i], 0.78), radius=12)
        c.text((cx, y0 + 78), d, 24, INK_SOFT)
        c.text((cx, y0 + 114), str(i + 1), 34, INK)
    c.text((W / 2, 362), "1 week = 7 days", 36, INK)
    c.rect((90, 408, W - 90, 500), fill=lighten(BLUE, 0.8), radius=24)
    c.text((250, 455), "52 weeks =", 40, INK)
    question_tile(c, (392, 416, 530, 492), 54)
    return c.final()


def roman():
    """X = 10, V = 5, L = 50, I = 1, so LI = 51."""
    c = Canvas(W, H)
    card(c)
    _title(c, "Roman numbers: what is LI?", y=52, size=34)
    clues = [("XX", "20"), ("XV", "15"), ("LX", "60"), ("XI", "11")]
    colours = [BLUE, GREEN, PURPLE, ORANGE]
    for i, (r, v) in enumerate(clues):
        col, row = i % 2, i // 2
        x = 50 + col * 280
        y = 110 + row * 120
        c.rect((x, y + 6, x + 260, y + 96), fill=darken(colours[i], 0.28), radius=20)
        c.rect((x, y, x + 260, y + 90), fill=colours[i], radius=20)
        c.text((x + 130, y + 47), f"{r} = {v}", 46, WHITE)
    y = 370
    c.rect((130, y + 6, W - 130, y + 116), fill=(214, 190, 150), radius=24)
    c.rect((130, y, W - 130, y + 110), fill=(246, 232, 204), outline=BROWN, width=4, radius=24)
    # "LI =" and the tile together centred in the box.
    gap, tile_w = 22, 110
    x = W / 2 - (c.text_width("LI =", 58) + gap + tile_w) / 2
    c.text((x, y + 56), "LI =", 58, INK, anchor="lm")
    tx = x + c.text_width("LI =", 58) + gap
    question_tile(c, (tx, y + 14, tx + tile_w, y + 96), 58)
    return c.final()


# level -> (answer, maker, one-line explanation)
LEVELS = {
    1: (21, sequence, "6, 9, 12, 15, 18, ? - add 3 each time, so 21."),
    2: (35, fruit_sums, "apple+apple=10 so apple=5; apple+banana=12 so banana=7; apple x banana = 35."),
    5: (27, pyramid, "Pyramid of sums: bottom 2 4 3 4, then 6 7 7, then 13 14, top 27."),
    6: (13, dice, "Dice showing 6, 5 and 2 dots: 13 dots in all."),
    11: (71, machine, "Number machine doubles and adds 1 (3->7, 5->11, 10->21), so 35 -> 71."),
    31: (5, clock, "Short hand on 11, six hours later it points to 5."),
    45: (364, weeks, "1 week = 7 days, so 52 weeks = 364 days."),
    50: (51, roman, "Roman numbers: X=10, V=5, L=50, I=1 from the clues, so LI = 51."),
}
