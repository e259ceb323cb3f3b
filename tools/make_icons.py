#!/usr/bin/python3
"""Draw the application icon at every size a desktop asks for.

Run from anywhere:  /usr/bin/python3 tools/make_icons.py
Writes app/icons/fifty-<size>.png for the sizes below and app/icons/fifty.svg
(installed into the icon theme as org.fifty.game), assets/icon/fifty.png,
the picture the game gives its window, and web/icons/ for the browser build: the
web app's icons (192 and 512 px, a maskable 512 with the design inside the
middle 80 %), the apple-touch-icon (180 px) and the favicon (32 px), palette
PNGs through pngquant since every page load may fetch them. A sheet of all of them, at their own
size and magnified, goes to /tmp/icons_contact.png for a look.

The pictures come from app_icon() in make_shell_art.py; the SVG draws the same
design as vectors, with the digits' outlines taken from DejaVu Sans Bold.
"""

import math
import os
import subprocess
import sys

from fontTools.pens.basePen import BasePen
from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import BLUE, FONT_BOLD, INDIGO, INK, ORANGE, TEAL, TEAL_LIGHT, YELLOW, darken, mix  # noqa: E402
from make_shell_art import app_icon, save  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
THEME = os.path.join(ROOT, "app", "icons")
WINDOW = os.path.join(ROOT, "assets", "icon")
WEB = os.path.join(ROOT, "web", "icons")
# The loading screen's colour (web/index.html): a maskable icon's full-bleed ground.
WEB_GROUND = (11, 59, 60, 255)
# Launchers mask a maskable icon down to a circle of 80 % of its width at the smallest.
MASKABLE_SAFE = 0.8
WEB_MASKABLE = 192
WEB_COLOURS = 48

# The hicolor sizes desktops look for (title bars 16-24, task lists and menus 32-64,
# launchers and software centres 128-512).
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
# X11 and Wayland shells scale the window's icon themselves; 128 is sharp in a task list and
# costs the game a few milliseconds to load.
WINDOW_SIZE = 128


def hexcol(c):
    return "#%02x%02x%02x" % tuple(c[:3])


class FlatPen(BasePen):
    """The outline as points, curves cut into short straight pieces."""

    def __init__(self):
        super().__init__(None)
        self.points = []

    def _moveTo(self, p):
        self.points.append(p)

    def _lineTo(self, p):
        self.points.append(p)

    def _qCurveToOne(self, p1, p2):
        p0 = self.points[-1]
        for i in range(1, 9):
            t = i / 8
            self.points.append(tuple((1 - t) ** 2 * a + 2 * (1 - t) * t * b + t * t * c
                                     for a, b, c in zip(p0, p1, p2)))

    def _curveToOne(self, p1, p2, p3):
        p0 = self.points[-1]
        for i in range(1, 9):
            t = i / 8
            self.points.append(tuple((1 - t) ** 3 * a + 3 * (1 - t) ** 2 * t * b
                                     + 3 * (1 - t) * t * t * c + t ** 3 * d
                                     for a, b, c, d in zip(p0, p1, p2, p3)))


def inside(pt, poly):
    x, y = pt
    hit = False
    for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def mouth(outline, width):
    """The cavity behind the narrowest gap (under width) into the outline, as points.

    The ink round a letter closes such a gap (the mouth of a 5): the cavity behind it is
    inked too, as the picture's drawing does, or the white rim would show in it.
    """
    pts = outline
    n = len(pts)
    along = [0.0]
    for a, b in zip(pts, pts[1:]):
        along.append(along[-1] + math.dist(a, b))
    total = along[-1] + math.dist(pts[-1], pts[0])
    best = None
    for i in range(n):
        for j in range(i + 1, n):
            arc = along[j] - along[i]
            if min(arc, total - arc) < 3 * width or math.dist(pts[i], pts[j]) >= width:
                continue
            mid = ((pts[i][0] + pts[j][0]) / 2, (pts[i][1] + pts[j][1]) / 2)
            if inside(mid, pts):
                continue  # across a stroke of the letter, not a gap into it
            side = pts[i:j + 1] if arc <= total - arc else pts[j:] + pts[:i + 1]
            if best is None or len(side) > len(best):
                best = side
    return best


def glyph_paths(text, size, centres, gap):
    """SVG path data of each character, and of its outside for the rim and ink.

    size: the font size in icon units; centres: (x, y, angle) per character, the
    glyph's advance and the font's ascent-descent middle put at (x, y), turned by
    angle degrees counter-clockwise as the picture does. The outside has the
    cavity behind any gap narrower than gap filled (see mouth()).
    Returns (path, outside path, SVG transform) per character.
    """
    font = TTFont(FONT_BOLD)
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    k = size / font["head"].unitsPerEm
    mid = (font["hhea"].ascent + font["hhea"].descent) / 2
    out = []
    for ch, (x, y, angle) in zip(text, centres):
        name = cmap[ord(ch)]
        adv = glyphs[name].width
        # Font units (y up) to icon units (y down), the glyph's anchor at the origin.
        transform = (k, 0, 0, -k, -adv / 2 * k, mid * k)
        whole = SVGPathPen(glyphs)
        glyphs[name].draw(TransformPen(whole, transform))
        rec = RecordingPen()
        glyphs[name].draw(TransformPen(rec, transform))
        outer = SVGPathPen(glyphs)
        # The outline with the largest extent is the outside; a counter (the hole of the 0)
        # is left out, so the ink behind the letter fills it.
        contours, cur = [], []
        for op, args in rec.value:
            cur.append((op, args))
            if op in ("closePath", "endPath"):
                contours.append(cur)
                cur = []

        def extent(c):
            pts = [p for _, args in c for p in args]
            xs, ys = [p[0] for p in pts], [p[1] for p in pts]
            return (max(xs) - min(xs)) * (max(ys) - min(ys))

        outside = max(contours, key=extent)
        for op, args in outside:
            getattr(outer, op)(*args)
        flat = FlatPen()
        for op, args in outside:
            getattr(flat, op)(*args)
        cavity = mouth(flat.points, gap)
        plug = ("M" + "L".join(f"{x:.2f} {y:.2f}" for x, y in cavity) + "Z") if cavity else ""
        place = f"translate({x:.2f} {y:.2f}) rotate({-angle})"
        out.append((whole.getCommands(), outer.getCommands() + plug, place))
    return out


def icon_svg():
    """The 256 picture of app_icon() as vectors."""
    size, m, r = 256, 6, 56
    cy = size * 0.53
    font_size = 158
    ink_w, rim_w, depth = 9, 15, 8
    digits = glyph_paths("50", font_size, [(size * 0.5 - 47, cy, 4), (size * 0.5 + 49, cy + 3, -4)],
                         2 * rim_w)
    ink_dark = hexcol(darken(INK, 0.2))

    def each(style, which=1, dy=0, extra=""):
        return "".join(f'<path transform="translate(0 {dy}) {place}" d="{d[which]}" {style}{extra}/>'
                       for d in digits for place in [d[2]])

    def outlined(colour, width):
        return (f'fill="{colour}" stroke="{colour}" stroke-width="{2 * width}" '
                'stroke-linejoin="round"')

    # The fill's gradient runs down each letter in the letter's own (barely turned) frame.
    half = font_size * 0.42
    stops = "".join(f'<stop offset="{o}" stop-color="{hexcol(c)}"/>'
                    for o, c in [(0, (255, 240, 120)), (0.5, YELLOW), (1, ORANGE)])
    # Light on the upper edges of the letters, shade on the lower ones: the letter less itself
    # moved down (or up) a little.
    edges = ""
    for i, (whole, _, _) in enumerate(digits):
        for name, dy in (("top", 3), ("low", -3)):
            edges += (f'<mask id="{name}{i}" maskContentUnits="userSpaceOnUse">'
                      f'<path d="{whole}" fill="#fff"/>'
                      f'<path transform="translate(0 {dy})" d="{whole}" fill="#000"/></mask>')
    bevels = "".join(
        f'<path transform="{place}" d="{whole}" fill="{colour}" mask="url(#{name}{i})"/>'
        for i, (whole, _, place) in enumerate(digits)
        for name, colour in (("top", "#ffffffaa"), ("low", hexcol(darken(ORANGE, 0.25)) + "96")))
    box = f'x="{m}" y="{m}" width="{size - 2 * m}" height="{size - 2 * m}" rx="{r}"'
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
        "<defs>",
        f'<linearGradient id="body" x1="0" y1="{m}" x2="0" y2="{size - m}" '
        'gradientUnits="userSpaceOnUse">'
        f'<stop offset="0" stop-color="{hexcol(mix(INDIGO, BLUE, 0.25))}"/>'
        f'<stop offset="0.6" stop-color="{hexcol(INDIGO)}"/>'
        f'<stop offset="1" stop-color="{hexcol(TEAL)}"/></linearGradient>',
        f'<radialGradient id="glow" cx="128" cy="{size * 0.32:.1f}" r="{size * 0.55:.1f}" '
        f'gradientTransform="translate(0 {size * 0.32:.1f}) scale(1 0.82) '
        f'translate(0 -{size * 0.32:.1f})" gradientUnits="userSpaceOnUse">'
        f'<stop offset="0" stop-color="{hexcol(TEAL_LIGHT)}" stop-opacity="0.43"/>'
        f'<stop offset="1" stop-color="{hexcol(TEAL_LIGHT)}" stop-opacity="0"/></radialGradient>',
        f'<linearGradient id="digits" x1="0" y1="{-half:.1f}" x2="0" y2="{half:.1f}" '
        f'gradientUnits="userSpaceOnUse">{stops}</linearGradient>',
        '<filter id="soft" x="-10%" y="-10%" width="120%" height="130%">'
        '<feGaussianBlur stdDeviation="3"/></filter>',
        f'<mask id="rim" maskContentUnits="userSpaceOnUse"><rect {box} fill="#fff"/>'
        f'<rect {box} transform="translate(0 3)" fill="#000"/></mask>',
        edges,
        "</defs>",
        # The body with its shadow, the light in its upper half and a bright top edge.
        f'<rect {box} transform="translate(0 3)" fill="{hexcol(INK)}" opacity="0.35" '
        'filter="url(#soft)"/>',
        f'<rect {box} fill="url(#body)"/>',
        f'<rect {box} fill="url(#glow)"/>',
        f'<rect {box} fill="#ffffff" fill-opacity="0.43" mask="url(#rim)"/>',
        # The digits: a white rim with depth and a soft shadow, the ink outline, the fill.
        f'<g opacity="0.47" filter="url(#soft)">{each(outlined("#000000", rim_w), dy=depth + 4)}</g>',
        "".join(each(outlined("#ffffff", rim_w), dy=dy) for dy in range(0, depth + 1, 2)),
        "".join(each(outlined(ink_dark, ink_w), dy=dy) for dy in range(2, depth + 1, 2)),
        each(outlined(hexcol(INK), ink_w)),
        each('fill="url(#digits)"', which=0),
        bevels,
        "</svg>",
    ]
    return "\n".join(parts) + "\n"


def contact_sheet(images, path):
    zoom = 4
    small = [im for im in images if im.width <= 32]
    w = sum(im.width for im in images) + 10 * len(images) + 10
    zw = sum(im.width * zoom for im in small) + 10 * len(small) + 10
    h = max(im.height for im in images) + max(im.height for im in small) * zoom + 30
    sheet = Image.new("RGBA", (max(w, zw), h), (236, 236, 236, 255))
    x = 10
    for im in images:
        sheet.paste(im, (x, 10), im)
        x += im.width + 10
    x, y = 10, max(im.height for im in images) + 20
    for im in small:
        z = im.resize((im.width * zoom, im.height * zoom), Image.NEAREST)
        sheet.paste(z, (x, y), z)
        x += z.width + 10
    sheet.save(path)


def web_icons():
    """The browser build's icons. They count towards its download, so they are cut hard: 48
    colours without dithering (the gradients band a little at 512 px, where a splash screen
    shows them; dithering noise would double the bytes)."""
    os.makedirs(WEB, exist_ok=True)
    # A maskable icon is cropped by the launcher to a shape of its own: opaque, the design
    # inside the safe circle on the page's colour. It also serves as the apple-touch-icon, which
    # iOS rounds itself, and the 192 px one as the favicon.
    inner = round(WEB_MASKABLE * MASKABLE_SAFE)
    maskable = Image.new("RGBA", (WEB_MASKABLE, WEB_MASKABLE), WEB_GROUND)
    offset = (WEB_MASKABLE - inner) // 2
    maskable.alpha_composite(app_icon(inner), (offset, offset))
    pictures = {"icon-192.png": app_icon(192), "icon-512.png": app_icon(512),
                "icon-maskable-192.png": maskable.convert("RGB")}
    for name, img in pictures.items():
        path = os.path.join(WEB, name)
        img.save(path)
        subprocess.run(["pngquant", "--force", "--speed=1", "--nofs", "--strip", "--output", path,
                        str(WEB_COLOURS), path], check=True)
        subprocess.run(["zopflipng", "-y", "--filters=0", "--iterations=3", path, path],
                       check=True, stdout=subprocess.DEVNULL)
    return list(pictures.values())


def main():
    made = []
    for size in SIZES:
        img = app_icon(size)
        save(img, THEME, f"fifty-{size}.png")
        made.append(img)
    save(app_icon(WINDOW_SIZE), WINDOW, "fifty.png")
    with open(os.path.join(THEME, "fifty.svg"), "w") as f:
        f.write(icon_svg())
    made += web_icons()
    contact_sheet(made, "/tmp/icons_contact.png")
    print(f"wrote {len(made)} icons and fifty.svg to {THEME}; contact sheet /tmp/icons_contact.png")


if __name__ == "__main__":
    main()
