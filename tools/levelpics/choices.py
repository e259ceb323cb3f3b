"""Picture choice: a 640x360 question and six 200x200 answers, one of them right."""

import math

from PIL import Image

from .kit import (
    BLUE, GREEN, INK, INK_SOFT, ORANGE, PURPLE, RED, SCALE, TEAL, WHITE, YELLOW,
    Canvas, badge, card, darken, lighten, question_tile,
)

QW, QH = 640, 360
AW = AH = 200
SHADOW = (58, 54, 84)


def _answer_card():
    c = Canvas(AW, AH)
    card(c, radius=24)
    return c


def _finish_answers(cards):
    out = []
    for n, c in enumerate(cards, 1):
        badge(c, n)
        out.append(c.final())
    return out


# ----- level 4: which one comes next ------------------------------------------


def _shape(c, kind, cx, cy, r, colour):
    edge = darken(colour, 0.25)
    if kind == "circle":
        c.circle(cx, cy, r, fill=colour, outline=edge, width=max(3, r * 0.08))
    elif kind == "square":
        c.rect((cx - r * 0.88, cy - r * 0.88, cx + r * 0.88, cy + r * 0.88), fill=colour, outline=edge,
               width=max(3, r * 0.08), radius=r * 0.12)
    elif kind == "triangle":
        pts = [(cx, cy - r), (cx + r * 1.02, cy + r * 0.8), (cx - r * 1.02, cy + r * 0.8)]
        c.polygon(pts, fill=colour, outline=edge, width=max(3, r * 0.08))
    elif kind == "star":
        c.star(cx, cy + r * 0.06, r * 1.08, colour, outline=edge, width=max(3, r * 0.08))


def next_in_row():
    """circle, square, triangle, circle, square, ? -> the green triangle (6)."""
    q = Canvas(QW, QH)
    card(q)
    q.fit_text((QW / 2, 50), "Which one comes next?", 36, QW - 60)
    row = [("circle", RED), ("square", BLUE), ("triangle", GREEN), ("circle", RED), ("square", BLUE)]
    tw, gap = 92, 12
    x = (QW - 6 * tw - 5 * gap) / 2
    y0, y1 = 140, 140 + tw
    for kind, colour in row:
        q.rect((x, y0 + 5, x + tw, y1 + 5), fill=(226, 214, 190), radius=18)
        q.rect((x, y0, x + tw, y1), fill=WHITE, radius=18)
        _shape(q, kind, x + tw / 2, (y0 + y1) / 2, 32, colour)
        x += tw + gap
    question_tile(q, (x, y0, x + tw, y1), 60)
    q.fit_text((QW / 2, 300), "Look at the shapes and their colours.", 28, QW - 60, INK_SOFT, bold=False)
    options = [
        ("circle", RED), ("square", BLUE), ("square", GREEN),
        ("triangle", RED), ("triangle", BLUE), ("triangle", GREEN),
    ]
    cards = []
    for kind, colour in options:
        a = _answer_card()
        _shape(a, kind, 104, 110, 58, colour)
        cards.append(a)
    return q.final(), _finish_answers(cards)


# ----- level 10: which shadow matches ------------------------------------------


def _robot(c, cx, cy, k, shadow=False, arms=("up", "down"), antennas=1, head="square"):
    """A friendly robot about 235*k tall, centred on (cx, cy)."""
    def P(x, y):
        return (cx + x * k, cy + y * k)

    def B(x0, y0, x1, y1):
        return (*P(x0, y0), *P(x1, y1))

    col = (lambda _c: SHADOW) if shadow else (lambda _c: _c)
    metal, body, limb, dark = (196, 206, 224), TEAL, ORANGE, INK
    # antennas
    xs = {0: [], 1: [0], 2: [-24, 24]}[antennas]
    for ax in xs:
        c.line([P(ax, -80), P(ax, -104)], col(dark), 6 * k)
        c.circle(*P(ax, -108), 11 * k, fill=col(RED))
    # arms: shoulder, elbow, hand for each side (viewer's left first)
    for side, pose in zip((-1, 1), arms):
        if pose == "up":
            pts = [P(side * 50, 2), P(side * 86, -6), P(side * 92, -52)]
        else:
            pts = [P(side * 50, 2), P(side * 80, 30), P(side * 84, 64)]
        c.line(pts, col(limb), 16 * k)
        c.circle(*pts[-1], 14 * k, fill=col(darken(limb, 0.15)))
    # legs and feet
    for side in (-1, 1):
        c.rect(B(side * 27 - 13, 66, side * 27 + 13, 108), fill=col(metal))
        c.rect(B(side * 27 - 22, 102, side * 27 + 22, 120), fill=col(limb), radius=8 * k)
    # neck, body, head
    c.rect(B(-12, -26, 12, -8), fill=col(metal))
    c.rect(B(-56, -12, 56, 72), fill=col(body), radius=16 * k)
    if head == "square":
        c.rect(B(-44, -82, 44, -20), fill=col(metal), radius=12 * k)
    else:
        c.circle(*P(0, -50), 40 * k, fill=col(metal))
    if not shadow:
        c.circle(*P(-18, -54), 10 * k, fill=WHITE, outline=dark, width=3 * k)
        c.circle(*P(18, -54), 10 * k, fill=WHITE, outline=dark, width=3 * k)
        c.circle(*P(-16, -54), 4 * k, fill=dark)
        c.circle(*P(20, -54), 4 * k, fill=dark)
        c.line([P(-14, -34), P(14, -34)], dark, 5 * k)
        c.rect(B(-34, 4, 34, 44), fill=lighten(body, 0.5), radius=8 * k)
        for i, bc in enumerate((RED, YELLOW, BLUE)):
            c.circle(*P(-18 + i * 18, 24), 7 * k, fill=bc)


ROBOT_OPTIONS = [
    dict(arms=("down", "down")),
    dict(antennas=0),
    dict(head="round"),
    dict(),  # the right one
    dict(antennas=2),
    dict(arms=("up", "up")),
]


def shadow_match():
    """Only shadow 4 has one antenna, a square head, one arm up and one down."""
    q = Canvas(QW, QH)
    card(q)
    q.fit_text((QW / 2, 46), "Which shadow matches the robot?", 34, QW - 50)
    q.ellipse((230, 318, 410, 344), fill=(236, 224, 200))
    _robot(q, 320, 210, 1.0)
    cards = []
    for opt in ROBOT_OPTIONS:
        a = _answer_card()
        a.ellipse((48, 166, 168, 184), fill=(236, 224, 200))
        _robot(a, 108, 104, 0.62, shadow=True, **opt)
        cards.append(a)
    return q.final(), _finish_answers(cards)


# ----- level 21: which piece fills the hole ------------------------------------

SCENE_W, SCENE_H = 560, 270
RAINBOW = [RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE]
HOLE = (40, 96, 168, 224)  # scene coordinates of the missing square
PIECE_SHOW = 124  # pieces centred on their card; the number badge sits over a corner


def _cloud(c, x, y, k, colour=WHITE):
    for dx, dy, r in ((0, 0, 26), (30, -14, 30), (62, 0, 26), (30, 8, 26)):
        c.circle(x + dx * k, y + dy * k, r * k, fill=colour)


def _rainbow_scene(reverse=False, cloud=True):
    s = Canvas(SCENE_W, SCENE_H)
    for i in range(SCENE_H):
        s.rect((0, i, SCENE_W, i + 1), fill=lighten((110, 180, 240), i / SCENE_H * 0.6))
    # sun with rays
    for i in range(12):
        a = math.radians(i * 30 + 15)
        s.line([(470 + 46 * math.cos(a), 62 + 46 * math.sin(a)), (470 + 64 * math.cos(a), 62 + 64 * math.sin(a))],
               YELLOW, 8)
    s.circle(470, 62, 36, fill=YELLOW, outline=ORANGE, width=4)
    bands = RAINBOW[::-1] if reverse else RAINBOW
    cx, cy, r0, bw = 280, 300, 250, 20
    for i, col in enumerate(bands):
        r = r0 - i * bw
        s.ellipse((cx - r, cy - r, cx + r, cy + r), fill=col)
    r = r0 - len(bands) * bw
    # the sky inside the arc: redraw the same gradient through a mask
    inner = Canvas(SCENE_W, SCENE_H)
    for i in range(SCENE_H):
        inner.rect((0, i, SCENE_W, i + 1), fill=lighten((110, 180, 240), i / SCENE_H * 0.6))
    mask = Canvas(SCENE_W, SCENE_H)
    mask.circle(cx, cy, r, fill=(255, 255, 255, 255))
    s.im.paste(inner.im, (0, 0), mask.im)
    if cloud:
        _cloud(s, 128, 104, 1.0)
    _cloud(s, 300, 52, 0.8)
    # hills
    s.ellipse((-120, 214, 300, 420), fill=GREEN)
    s.ellipse((220, 226, 700, 440), fill=darken(GREEN, 0.12))
    for x, colour in ((90, PURPLE), (150, RED), (380, YELLOW), (450, PURPLE)):
        s.circle(x, 252, 7, fill=colour)
        s.circle(x, 252, 3, fill=YELLOW if colour != YELLOW else ORANGE)
    return s


def _crop(scene, box):
    return scene.im.crop(tuple(round(v * SCALE) for v in box))


def missing_piece():
    """The piece from the rainbow's left side with the cloud's edge: piece 6."""
    full = _rainbow_scene()
    q = Canvas(QW, QH)
    card(q)
    q.fit_text((QW / 2, 40), "Which piece fills the hole?", 34, QW - 60)
    ox, oy = 40, 74
    framed = Canvas(SCENE_W, SCENE_H)
    framed.im.paste(full.im, (0, 0))
    x0, y0, x1, y1 = HOLE
    framed.rect(HOLE, fill=(246, 240, 228))
    for i in range(8):  # dashed edge of the hole
        t0, t1 = i / 8, (i + 0.55) / 8
        for a, b in (((x0 + (x1 - x0) * t0, y0), (x0 + (x1 - x0) * t1, y0)),
                     ((x0 + (x1 - x0) * t0, y1), (x0 + (x1 - x0) * t1, y1)),
                     ((x0, y0 + (y1 - y0) * t0), (x0, y0 + (y1 - y0) * t1)),
                     ((x1, y0 + (y1 - y0) * t0), (x1, y0 + (y1 - y0) * t1))):
            framed.line([a, b], INK_SOFT, 4)
    framed.text(((x0 + x1) / 2, (y0 + y1) / 2), "?", 64, INK_SOFT)
    q.rect((ox - 6, oy - 6, ox + SCENE_W + 6, oy + SCENE_H + 6), fill=WHITE, radius=14)
    mask = Canvas(SCENE_W, SCENE_H)
    mask.rect((0, 0, SCENE_W, SCENE_H), fill=(255, 255, 255, 255), radius=10)
    q.im.paste(framed.im, (ox * SCALE, oy * SCALE), mask.im)

    right = _crop(full, HOLE)
    hw = HOLE[2] - HOLE[0]
    top = (280 - hw / 2, 24, 280 + hw / 2, 24 + hw)
    pieces = [
        right.transpose(Image.FLIP_LEFT_RIGHT),
        _crop(_rainbow_scene(reverse=True), HOLE),
        _crop(_rainbow_scene(cloud=False), HOLE),
        right.transpose(Image.ROTATE_90),
        _crop(full, top),
        right,
    ]
    cards = []
    for p in pieces:
        a = _answer_card()
        size = round(PIECE_SHOW * SCALE)
        p = p.resize((size, size), Image.LANCZOS)
        x = y = (AW - PIECE_SHOW) / 2
        a.rect((x - 4, y + 1, x + PIECE_SHOW + 4, y + PIECE_SHOW + 6), fill=(214, 200, 176), radius=6)
        a.rect((x - 4, y - 4, x + PIECE_SHOW + 4, y + PIECE_SHOW + 4), fill=WHITE, radius=6)
        a.im.paste(p, (round(x * SCALE), round(y * SCALE)))
        cards.append(a)
    return q.final(), _finish_answers(cards)


# ----- level 35: which one is not the same shape turned -------------------------

F_CELLS = [(0, 0), (1, 0), (2, 0), (0, 1), (0, 2), (1, 2), (0, 3)]
# The same seven blocks with the short arm one row up: it holds a 2 x 2 square, which the F
# does not, so no turn or flip of the F makes it.
ODD_CELLS = [(0, 0), (1, 0), (2, 0), (0, 1), (1, 1), (0, 2), (0, 3)]


def _f_shape(unit, colour, mirror=False, angle=0, cells=F_CELLS):
    """The F made of blocks as an RGBA image at working scale, turned `angle` degrees clockwise."""
    im = Canvas(round(unit * 3) + 8, round(unit * 4) + 8)
    for gx, gy in cells:
        x, y = 4 + gx * unit, 4 + gy * unit
        im.rect((x + 2, y + 2, x + unit - 2, y + unit - 2), fill=darken(colour, 0.22), radius=unit * 0.18)
        im.rect((x + 6, y + 6, x + unit - 6, y + unit - 6), fill=colour, radius=unit * 0.12)
        im.rect((x + unit * 0.32, y + unit * 0.32, x + unit * 0.68, y + unit * 0.68), fill=lighten(colour, 0.3),
                radius=unit * 0.08)
    out = im.im
    if mirror:
        out = out.transpose(Image.FLIP_LEFT_RIGHT)
    out = out.rotate(-angle, resample=Image.BICUBIC, expand=True)
    return out.crop(out.getbbox())  # cut to the blocks, so that centring centres the shape


def _paste_centred(c, im, cx, cy):
    c.im.alpha_composite(im, (round(cx * SCALE - im.width / 2), round(cy * SCALE - im.height / 2)))


# (mirrored, angle, cells): six different pictures; only 3 is not the F turned or flipped.
F_OPTIONS = [
    (False, 90, F_CELLS), (True, 0, F_CELLS), (False, 90, ODD_CELLS),
    (False, 180, F_CELLS), (True, 270, F_CELLS), (False, 270, F_CELLS),
]


def _cells_as_shown(cells, mirror, angle):
    """The cells after the flip and the clockwise turn, moved to the origin."""
    pts = [(-x, y) if mirror else (x, y) for x, y in cells]
    for _ in range(angle // 90 % 4):
        pts = [(-y, x) for x, y in pts]  # a quarter turn clockwise, y down
    mx, my = min(x for x, _ in pts), min(y for _, y in pts)
    return frozenset((x - mx, y - my) for x, y in pts)


def _check_turned_options():
    """Six different pictures, and only picture 3 is none of the F's turns and flips."""
    shown = [_cells_as_shown(c, m, a) for m, a, c in F_OPTIONS]
    assert len(set(shown)) == 6, "two answer pictures show the same shape"
    makeable = {_cells_as_shown(F_CELLS, m, a) for m in (False, True) for a in (0, 90, 180, 270)}
    assert [k + 1 for k, cells in enumerate(shown) if cells not in makeable] == [3]


def turned_shape():
    """Five are the F turned or flipped over; number 3 has its short arm one row up."""
    _check_turned_options()
    q = Canvas(QW, QH)
    card(q)
    q.fit_text((QW / 2, 44), "You may turn and flip this shape.", 32, QW - 60)
    q.circle(QW / 2, 190, 92, fill=lighten(PURPLE, 0.82))
    _paste_centred(q, _f_shape(40, PURPLE), QW / 2, 190)
    for side in (-1, 1):  # little turning arrows either side
        cx = QW / 2 + side * 170
        q.arc((cx - 40, 150, cx + 40, 230), 200, 480, INK_SOFT, 8)
        q.polygon([(cx + 40, 178), (cx + 28, 196), (cx + 54, 196)], INK_SOFT)
    q.fit_text((QW / 2, 322), "Which one can you NOT make?", 34, QW - 60, RED)
    cards = []
    for mirror, angle, cells in F_OPTIONS:
        a = _answer_card()
        _paste_centred(a, _f_shape(30, PURPLE, mirror, angle, cells), 106, 106)
        cards.append(a)
    return q.final(), _finish_answers(cards)


# level -> (right answer, maker, one-line explanation)
LEVELS = {
    4: (6, next_in_row, "Red circle, blue square, green triangle repeats: next is the green triangle (6)."),
    10: (4, shadow_match, "Only shadow 4 has one antenna, a square head, one arm up and one arm down."),
    21: (6, missing_piece, "Piece 6 continues the rainbow bands in the right order with the cloud's edge."),
    35: (3, turned_shape, "All are the F-shape turned or flipped except 3, whose short arm is one row up."),
}
