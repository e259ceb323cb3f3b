"""Drawing kit shared by all level pictures.

Everything is drawn at SCALE times the final size and shrunk with LANCZOS at
the end, so edges come out smooth. Callers always use final-size coordinates.
"""

import math

from PIL import Image, ImageDraw, ImageFont

SCALE = 2
FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
FONT_REGULAR = FONT_DIR + "DejaVuSans.ttf"
FONT_BOLD = FONT_DIR + "DejaVuSans-Bold.ttf"
EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
EMOJI_LICENCE = "/usr/share/doc/fonts-noto-color-emoji/copyright"

# One palette for every level picture.
INK = (34, 28, 78)
INK_SOFT = (96, 90, 140)
CREAM = (255, 250, 240)
CARD_EDGE = (236, 222, 198)
WHITE = (255, 255, 255)
RED = (232, 66, 78)
ORANGE = (255, 150, 36)
YELLOW = (255, 208, 60)
GREEN = (70, 186, 88)
TEAL = (30, 160, 170)
BLUE = (52, 128, 236)
PURPLE = (146, 84, 214)
PINK = (240, 110, 170)
BROWN = (150, 96, 60)
GREY = (150, 150, 160)
TILE_COLOURS = [BLUE, ORANGE, GREEN, PURPLE, RED, TEAL, PINK]


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a[:3], b[:3]))


def lighten(c, t):
    return mix(c, WHITE, t)


def darken(c, t):
    return mix(c, (0, 0, 0), t)


_fonts = {}


def font(size, bold=True):
    key = (size, bold)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(FONT_BOLD if bold else FONT_REGULAR, round(size * SCALE))
    return _fonts[key]


_emoji_font = None
_glyphs = {}


def emoji_glyph(ch):
    """The colour glyph cropped to its ink; the font only renders at 109 px."""
    global _emoji_font
    if ch not in _glyphs:
        if _emoji_font is None:
            _emoji_font = ImageFont.truetype(EMOJI_FONT, size=109)
        im = Image.new("RGBA", (200, 180), (0, 0, 0, 0))
        ImageDraw.Draw(im).text((20, 20), ch, font=_emoji_font, embedded_color=True)
        _glyphs[ch] = im.crop(im.getbbox())
    return _glyphs[ch]


class Canvas:
    """A picture drawn at SCALE x; coordinates are final pixels."""

    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.im = Image.new("RGBA", (w * SCALE, h * SCALE), bg)
        self.d = ImageDraw.Draw(self.im)

    @staticmethod
    def _s(v):
        return round(v * SCALE)

    def _box(self, box):
        return [self._s(v) for v in box]

    def _pts(self, pts):
        return [(self._s(x), self._s(y)) for x, y in pts]

    def rect(self, box, fill=None, outline=None, width=0, radius=0):
        w = self._s(width) if outline else 0
        if radius:
            self.d.rounded_rectangle(self._box(box), self._s(radius), fill=fill, outline=outline, width=w)
        else:
            self.d.rectangle(self._box(box), fill=fill, outline=outline, width=w)

    def ellipse(self, box, fill=None, outline=None, width=0):
        w = self._s(width) if outline else 0
        self.d.ellipse(self._box(box), fill=fill, outline=outline, width=w)

    def circle(self, cx, cy, r, fill=None, outline=None, width=0):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), fill, outline, width)

    def polygon(self, pts, fill=None, outline=None, width=0):
        if outline and width:
            self.d.polygon(self._pts(pts), fill=fill, outline=outline, width=self._s(width))
        else:
            self.d.polygon(self._pts(pts), fill=fill)

    def line(self, pts, fill, width, round_caps=True):
        p = self._pts(pts)
        w = self._s(width)
        self.d.line(p, fill=fill, width=w, joint="curve")
        if round_caps:
            for x, y in (p[0], p[-1]):
                self.d.ellipse((x - w / 2, y - w / 2, x + w / 2, y + w / 2), fill=fill)

    def pieslice(self, box, start, end, fill):
        self.d.pieslice(self._box(box), start, end, fill=fill)

    def arc(self, box, start, end, fill, width):
        self.d.arc(self._box(box), start, end, fill=fill, width=self._s(width))

    def star(self, cx, cy, r, fill, points=5, inner=0.45, rot=-90, outline=None, width=0):
        pts = []
        for i in range(points * 2):
            rr = r if i % 2 == 0 else r * inner
            a = math.radians(rot + i * 180 / points)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        self.polygon(pts, fill, outline, width)

    def text(self, xy, s, size, fill=INK, bold=True, anchor="mm"):
        x, y = xy
        self.d.text((self._s(x), self._s(y)), s, font=font(size, bold), fill=fill, anchor=anchor)

    def text_width(self, s, size, bold=True):
        return self.d.textlength(s, font=font(size, bold)) / SCALE

    def fit_text(self, xy, s, size, max_w, fill=INK, bold=True, anchor="mm", min_size=28):
        """Centred text, shrunk (never below min_size) to stay inside max_w."""
        while size > min_size and self.text_width(s, size, bold) > max_w:
            size -= 1
        assert self.text_width(s, size, bold) <= max_w + 1, f"text too wide: {s!r}"
        self.text(xy, s, size, fill, bold, anchor)

    def emoji(self, ch, cx, cy, size, flip=False):
        """Pastes an emoji so its longer side is `size` final pixels."""
        g = emoji_glyph(ch)
        k = size * SCALE / max(g.size)
        g = g.resize((max(1, round(g.width * k)), max(1, round(g.height * k))), Image.LANCZOS)
        if flip:
            g = g.transpose(Image.FLIP_LEFT_RIGHT)
        self.im.alpha_composite(g, (round(cx * SCALE - g.width / 2), round(cy * SCALE - g.height / 2)))

    def paste(self, other, x, y):
        """Composites another Canvas (same scale) with its top-left at (x, y)."""
        self.im.alpha_composite(other.im, (self._s(x), self._s(y)))

    def final(self):
        return self.im.resize((self.w, self.h), Image.LANCZOS)


# ----- shared pieces ---------------------------------------------------------


def card(c, accent=CARD_EDGE, fill=CREAM, radius=28):
    """The light rounded card every picture sits on."""
    c.rect((0, 0, c.w, c.h), fill=lighten(accent, 0.25), radius=radius)
    c.rect((5, 5, c.w - 5, c.h - 5), fill=fill, radius=radius - 5)


def tile(c, box, colour, label=None, size=54, text_colour=WHITE, radius=18):
    """A raised rounded tile with an optional big label."""
    x0, y0, x1, y1 = box
    c.rect((x0, y0 + 6, x1, y1 + 6), fill=darken(colour, 0.25), radius=radius)
    c.rect(box, fill=colour, radius=radius)
    c.rect((x0 + 6, y0 + 5, x1 - 6, y0 + (y1 - y0) * 0.42), fill=lighten(colour, 0.16), radius=radius - 6)
    if label is not None:
        c.text(((x0 + x1) / 2, (y0 + y1) / 2 + 2), str(label), size, text_colour)


def question_tile(c, box, size=58):
    """The tile that holds the answer the player has to find."""
    x0, y0, x1, y1 = box
    c.rect((x0, y0 + 6, x1, y1 + 6), fill=(226, 206, 170), radius=18)
    c.rect(box, fill=WHITE, outline=ORANGE, width=5, radius=18)
    c.text(((x0 + x1) / 2, (y0 + y1) / 2 + 2), "?", size, ORANGE)


def plus(c, cx, cy, size=26, colour=INK_SOFT, sign="+"):
    c.text((cx, cy), sign, size * 1.7, colour)


def arrow(c, x0, y, x1, colour=INK_SOFT, width=8):
    head = width * 1.8
    c.line([(x0, y), (x1 - head, y)], colour, width)
    c.polygon([(x1, y), (x1 - head * 1.4, y - head), (x1 - head * 1.4, y + head)], colour)


def badge(c, n, r=25):
    """Number badge in the top-left corner of an answer picture."""
    cx = cy = r + 9
    c.circle(cx, cy + 3, r, fill=darken(INK, 0.2))
    c.circle(cx, cy, r, fill=INK, outline=WHITE, width=3)
    c.text((cx, cy + 1), str(n), 32, WHITE)


def letter_slots(c, n, cy, box=54, gap=12, colour=PURPLE):
    """One '?' box per letter, so the word's length is known."""
    total = n * box + (n - 1) * gap
    x = (c.w - total) / 2
    for _ in range(n):
        c.rect((x, cy - box / 2 + 5, x + box, cy + box / 2 + 5), fill=darken(colour, 0.25), radius=12)
        c.rect((x, cy - box / 2, x + box, cy + box / 2), fill=WHITE, outline=colour, width=4, radius=12)
        c.text((x + box / 2, cy + 1), "?", box * 0.62, colour)
        x += box + gap
