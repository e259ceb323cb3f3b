"""Small drawing kit for the game's generated artwork.

Everything is drawn on a canvas SCALE times larger than the final picture and
shrunk with LANCZOS at the end, which gives smooth anti-aliased edges without
any per-shape anti-aliasing. Callers use final-size (1x) coordinates; the
canvas scales them.

Shapes are built as greyscale masks ("L" images at the working size) and then
painted with a colour or a gradient, so the same outline can be reused for the
shadow, the lip, the body and the gloss of a button.
"""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SCALE = 4
FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
FONT_BOLD = FONT_DIR + "DejaVuSans-Bold.ttf"

# One palette for every screen.
INDIGO = (40, 42, 110)
INDIGO_DEEP = (26, 26, 72)
TEAL = (22, 128, 146)
TEAL_LIGHT = (64, 188, 196)
GREEN = (70, 196, 88)
BLUE = (52, 136, 240)
ORANGE = (255, 150, 36)
RED = (232, 66, 78)
CORAL = (250, 104, 96)
YELLOW = (255, 212, 64)
GOLD = (255, 184, 28)
CREAM = (255, 250, 240)
INK = (34, 28, 78)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def lighten(c, t):
    return mix(c, WHITE, t)


def darken(c, t):
    return mix(c, BLACK, t)


def rgba(c, a=255):
    return tuple(c[:3]) + (a,)


# ----- mask operations -------------------------------------------------------


def union(*masks):
    out = masks[0]
    for m in masks[1:]:
        out = ImageChops.lighter(out, m)
    return out


def intersect(a, b):
    return ImageChops.multiply(a, b)


def subtract(a, b):
    return ImageChops.subtract(a, b)


def invert(m):
    return ImageChops.invert(m)


def scale_alpha(m, alpha):
    """Multiply a mask by alpha/255."""
    return m.point(lambda v: v * alpha // 255)


def threshold(m, level=128):
    # A steep ramp rather than a hard step keeps the edge a little soft
    # before the final downsample.
    return m.point(lambda v: max(0, min(255, (v - level) * 6 + 128)))


class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.size = (w * SCALE, h * SCALE)
        self.img = Image.new("RGBA", self.size, bg)

    # --- coordinates
    @staticmethod
    def s(v):
        return v * SCALE

    def box(self, b):
        return [v * SCALE for v in b]

    # --- masks
    def blank(self, value=0):
        return Image.new("L", self.size, value)

    def rrect(self, box, r):
        m = self.blank()
        ImageDraw.Draw(m).rounded_rectangle(self.box(box), radius=r * SCALE, fill=255)
        return m

    def pill(self, box):
        return self.rrect(box, (box[3] - box[1]) / 2)

    def rect(self, box):
        m = self.blank()
        ImageDraw.Draw(m).rectangle(self.box(box), fill=255)
        return m

    def ellipse(self, box):
        m = self.blank()
        ImageDraw.Draw(m).ellipse(self.box(box), fill=255)
        return m

    def circle(self, cx, cy, r):
        return self.ellipse((cx - r, cy - r, cx + r, cy + r))

    def polygon(self, pts):
        m = self.blank()
        ImageDraw.Draw(m).polygon([(x * SCALE, y * SCALE) for x, y in pts], fill=255)
        return m

    def stroke(self, pts, width):
        """Polyline with round joints and round caps."""
        m = self.blank()
        d = ImageDraw.Draw(m)
        sp = [(x * SCALE, y * SCALE) for x, y in pts]
        d.line(sp, fill=255, width=round(width * SCALE), joint="curve")
        r = width * SCALE / 2
        for x, y in (sp[0], sp[-1]):
            d.ellipse((x - r, y - r, x + r, y + r), fill=255)
        return m

    def arc(self, cx, cy, r, start, end, width):
        """Arc of a circle (angles in degrees, clockwise from 3 o'clock), round caps."""
        m = self.blank()
        d = ImageDraw.Draw(m)
        rr = r + width / 2
        d.arc(self.box((cx - rr, cy - rr, cx + rr, cy + rr)), start, end, fill=255, width=round(width * SCALE))
        cap = width * SCALE / 2
        for a in (start, end):
            x = (cx + r * math.cos(math.radians(a))) * SCALE
            y = (cy + r * math.sin(math.radians(a))) * SCALE
            d.ellipse((x - cap, y - cap, x + cap, y + cap), fill=255)
        return m

    def ring(self, cx, cy, r, width):
        return subtract(self.circle(cx, cy, r + width / 2), self.circle(cx, cy, r - width / 2))

    def shift(self, m, dx, dy):
        out = self.blank()
        out.paste(m, (round(dx * SCALE), round(dy * SCALE)))
        return out

    def blur(self, m, radius):
        return m.filter(ImageFilter.GaussianBlur(radius * SCALE))

    def grow(self, m, px):
        """Approximate dilation: blur, then keep everything that got a little ink."""
        return threshold(self.blur(m, px), 40)

    def shrink(self, m, px):
        return threshold(self.blur(m, px), 215)

    def rounded(self, m, px):
        """Round off the sharp corners of a polygon mask."""
        return threshold(self.blur(m, px), 128)

    # --- fills
    def vgrad(self, stops, y0=0, y1=None):
        """Vertical gradient between y0 and y1 (1x units); stops = [(t, rgba), ...]."""
        if y1 is None:
            y1 = self.h
        h = self.size[1]
        col = Image.new("RGBA", (1, h))
        px = col.load()
        a, b = y0 * SCALE, y1 * SCALE
        stops = [(t, c if len(c) == 4 else rgba(c)) for t, c in stops]
        for y in range(h):
            t = 0.0 if b == a else min(1.0, max(0.0, (y - a) / (b - a)))
            for i in range(len(stops) - 1):
                t0, c0 = stops[i]
                t1, c1 = stops[i + 1]
                if t <= t1 or i == len(stops) - 2:
                    u = 0.0 if t1 == t0 else min(1.0, max(0.0, (t - t0) / (t1 - t0)))
                    px[0, y] = mix(c0, c1, u)
                    break
        return col.resize(self.size, Image.NEAREST)

    def radial(self, cx, cy, rx, ry, inner, outer):
        """Elliptic radial gradient, inner colour at the centre, outer beyond the radius."""
        # Pillow's gradient reaches 255 only in the corners (radius 128*sqrt(2));
        # remap so the edge of the circle is 255, with a smoothstep falloff.
        def ease(v):
            t = min(1.0, v / (128 * 2**0.5))
            return round(255 * t * t * (3 - 2 * t))

        g = Image.radial_gradient("L")
        g = g.point([ease(v) for v in range(256)])
        w, h = round(rx * 2 * SCALE), round(ry * 2 * SCALE)
        g = g.resize((w, h), Image.BILINEAR)
        full = Image.new("L", self.size, 255)
        full.paste(g, (round((cx - rx) * SCALE), round((cy - ry) * SCALE)))
        a = Image.new("RGBA", self.size, inner if len(inner) == 4 else rgba(inner))
        b = Image.new("RGBA", self.size, outer if len(outer) == 4 else rgba(outer))
        return Image.composite(b, a, full)

    def paint(self, mask, fill):
        """Paint fill (colour tuple or RGBA image of canvas size) through mask."""
        if isinstance(fill, Image.Image):
            layer = fill.copy()
        else:
            layer = Image.new("RGBA", self.size, fill if len(fill) == 4 else rgba(fill))
        layer.putalpha(ImageChops.multiply(layer.getchannel("A"), mask))
        self.img.alpha_composite(layer)

    def shadow(self, mask, dx=0, dy=6, blur=6, alpha=90, color=INK):
        m = self.blur(self.shift(mask, dx, dy), blur)
        self.paint(scale_alpha(m, alpha), color)

    def inner_shadow(self, mask, dy=6, blur=5, alpha=80, color=INK):
        outside = self.shift(invert(mask), 0, dy)
        # shift() fills the uncovered strip with 0; the strip is outside the
        # shape anyway for every use here (shapes sit inside the canvas).
        m = intersect(self.blur(outside, blur), mask)
        self.paint(scale_alpha(m, alpha), color)

    def result(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def font(size_1x):
    return ImageFont.truetype(FONT_BOLD, round(size_1x * SCALE))


def text_mask(size, txt, fnt, anchor_xy, stroke=0, anchor="mm"):
    """Mask of text at working size; anchor_xy in 1x units."""
    m = Image.new("L", size, 0)
    ImageDraw.Draw(m).text(
        (anchor_xy[0] * SCALE, anchor_xy[1] * SCALE),
        txt,
        font=fnt,
        fill=255,
        anchor=anchor,
        stroke_width=round(stroke * SCALE),
        stroke_fill=255,
    )
    return m


# ----- shared looks ----------------------------------------------------------


def glossy_body(cv, shape, box, base, lip=6, shadow_alpha=80, outline=True, gloss=0.55):
    """A raised, glossy button body.

    shape(box) -> mask. The body sits on a darker "lip" lip px lower, which
    reads as thickness and tells the player it can be pressed.
    """
    x0, y0, x1, y1 = box
    body = shape(box)
    under = shape((x0, y0 + lip, x1, y1 + lip))
    both = union(body, under)
    cv.shadow(both, dy=3, blur=4, alpha=shadow_alpha)
    if outline:
        cv.paint(cv.grow(both, 1.6), rgba(darken(base, 0.45), 150))
    cv.paint(under, darken(base, 0.28))
    cv.paint(body, cv.vgrad([(0, lighten(base, 0.28)), (0.55, base), (1, darken(base, 0.08))], y0, y1))
    # Gloss: a soft white sheen over the top half, kept inside the body.
    h = y1 - y0
    inset = max(3, h * 0.07)
    sheen_box = (x0 + inset, y0 + inset * 0.7, x1 - inset, y0 + h * 0.52)
    sheen = intersect(shape(sheen_box), body)
    a = round(255 * gloss * 0.55)
    cv.paint(sheen, cv.vgrad([(0, rgba(WHITE, a)), (1, rgba(WHITE, a // 6))], sheen_box[1], sheen_box[3]))
    # Thin bright rim along the top edge.
    rim = subtract(body, cv.shift(body, 0, 2.2))
    cv.paint(rim, rgba(WHITE, 150))
    return body


def pill_halo(w, h, box, colour):
    """A soft glow around a pill-shaped button (box: the button's pill inside a w x h frame),
    outside it only, so it can be drawn over the button: a hint's pointer to a button."""
    cv = Canvas(w, h)
    pill = cv.pill(box)
    cv.paint(cv.blur(subtract(cv.grow(pill, 12), pill), 6), rgba(colour, 230))
    cv.paint(subtract(cv.grow(pill, 5), cv.grow(pill, 1)), rgba(lighten(colour, 0.5), 240))
    return cv.result()


def soft_card(cv, box, r, fill_top, fill_bottom, shadow_alpha=95):
    body = cv.rrect(box, r)
    cv.shadow(body, dy=8, blur=10, alpha=shadow_alpha)
    cv.shadow(body, dy=2, blur=2, alpha=50)
    cv.paint(body, cv.vgrad([(0, fill_top), (1, fill_bottom)], box[1], box[3]))
    return body


def indexed(img):
    """The picture as a 256-colour palette picture, a third to a quarter of the bytes.
    Opaque pictures (the backgrounds' soft gradients) are dithered so that no bands show;
    pictures with transparency are flat or small enough to need none."""
    if img.mode == "RGB":
        return img.quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.FLOYDSTEINBERG)
    return img.convert("RGBA").quantize(256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)


def contact_strip(pictures, path, background, max_height=None, sizes=False):
    """The pictures side by side, each named below, for looking a set over at once (not part of
    the game). Pictures taller than max_height are shrunk to it; sizes adds each one's size to
    its name."""
    pad = 16
    shown = [
        (n, img if max_height is None or img.height <= max_height else
         img.resize((img.width * max_height // img.height, max_height)))
        for n, img in pictures
    ]
    width = sum(img.width for _, img in shown) + pad * (len(shown) + 1)
    height = max(img.height for _, img in shown) + 2 * pad + 20
    sheet = Image.new("RGB", (width, height), background)
    d = ImageDraw.Draw(sheet)
    x = pad
    for name, img in shown:
        sheet.paste(img, (x, pad), img)
        label = f"{name} {img.width}x{img.height}" if sizes else name
        d.text((x, pad + img.height + 4), label, fill=(255, 255, 255))
        x += img.width + pad
    sheet.save(path)
