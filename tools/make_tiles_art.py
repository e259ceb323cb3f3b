#!/usr/bin/python3
"""Draw the artwork of the tile-matching puzzle (level type 9).

Run from anywhere:  /usr/bin/python3 tools/make_tiles_art.py
Writes assets/Tiles/face1.png to face3.png (one tile face per layer), the 34 pictures under
assets/Tiles/fish/, cakes/ and animals/, the licence of the emoji font they come from, and a
contact sheet to /tmp/tiles_contact.png for a quick look (not part of the game). Nothing random:
every run draws the same pictures.

The faces are drawn at the size of a board cell (73.5 x 93.1 canvas units): the top of the tile
up and to the right, its edge showing on the left and along the bottom, and a soft shadow under
that, so stacked layers read as stacked. Each layer has its own tint. The pictures are Noto Color
Emoji glyphs, trimmed and fitted into a 48-pixel box, with a palette so they stay small.
"""

import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import Canvas, darken, lighten, rgba  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Tiles")
EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
EMOJI_LICENCE = "/usr/share/doc/fonts-noto-color-emoji/copyright"
PICTURE_BOX = 48
FACE_SIZE = (74, 94)
EDGE = 5  # how much of the tile's side shows, left and below

# Picture names as the game loads them, with their glyphs.
SETS = {
    "fish": [("tropical", 0x1F420), ("blowfish", 0x1F421), ("shark", 0x1F988),
             ("dolphin", 0x1F42C), ("whale", 0x1F433), ("octopus", 0x1F419),
             ("squid", 0x1F991), ("crab", 0x1F980), ("lobster", 0x1F99E), ("shrimp", 0x1F990),
             ("shell", 0x1F41A), ("fish", 0x1F41F)],
    "cakes": [("birthday", 0x1F382), ("shortcake", 0x1F370), ("cupcake", 0x1F9C1),
              ("doughnut", 0x1F369), ("cookie", 0x1F36A), ("pie", 0x1F967),
              ("custard", 0x1F36E), ("lollipop", 0x1F36D), ("chocolate", 0x1F36B),
              ("mooncake", 0x1F96E), ("dango", 0x1F361)],
    "animals": [("fox", 0x1F98A), ("panda", 0x1F43C), ("frog", 0x1F438), ("tiger", 0x1F42F),
                ("lion", 0x1F981), ("koala", 0x1F428), ("monkey", 0x1F435), ("pig", 0x1F437),
                ("cow", 0x1F42E), ("rabbit", 0x1F430), ("bear", 0x1F43B)],
}

# Top colour and side colour of the tiles of each layer, bottom layer first.
LAYERS = [((252, 246, 228), (196, 160, 112)),
          ((232, 244, 255), (112, 150, 196)),
          ((255, 236, 222), (206, 122, 96))]


def save_small(im, path, colours=64):
    """A palette PNG: pngquant when it is there, else Pillow's own quantiser."""
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.png")
        im.save(raw)
        if shutil.which("pngquant"):
            done = subprocess.run(["pngquant", str(colours), "--quality=60-90", "--speed=1",
                                   "--force", "--output", path, raw])
            if done.returncode == 0:
                return
        im.quantize(colours, method=Image.Quantize.FASTOCTREE).save(path, optimize=True)


def face(top, side):
    w, h = FACE_SIZE
    cv = Canvas(w, h)
    radius = 9
    body = cv.rrect((EDGE + 1, 1, w - 1, h - EDGE - 1), radius)
    under = cv.rrect((1, EDGE + 1, w - EDGE - 1, h - 1), radius)
    block = cv.shift(body, 0, 0)
    # The side: the body swept down and to the left, with a shadow just outside it.
    from artlib import union
    for step in range(1, EDGE + 1):
        block = union(block, cv.shift(body, -step, step))
    cv.shadow(under, dx=-1, dy=1, blur=1.5, alpha=90)
    cv.paint(block, rgba(side))
    cv.paint(cv.shift(block, 0, 0), rgba(side))
    # A darker band along the bottom of the side, for depth.
    cv.paint(cv.shrink(under, 0.5), rgba(darken(side, 0.12)))
    cv.paint(body, rgba(darken(side, 0.05)))
    cv.paint(cv.shrink(body, 1.2), cv.vgrad([(0, rgba(lighten(top, 0.6))),
                                             (1, rgba(darken(top, 0.04)))], 0, h))
    return cv.result()


def glyph(font, code):
    im = Image.new("RGBA", (160, 160), (0, 0, 0, 0))
    ImageDraw.Draw(im).text((8, 8), chr(code), font=font, embedded_color=True)
    box = im.getbbox()
    if box is None:
        raise SystemExit(f"the emoji font has no picture for U+{code:04X}")
    im = im.crop(box)
    k = PICTURE_BOX / max(im.size)
    return im.resize((max(1, round(im.width * k)), max(1, round(im.height * k))), Image.LANCZOS)


def main():
    os.makedirs(OUT, exist_ok=True)
    made = []
    for i, (top, side) in enumerate(LAYERS):
        path = os.path.join(OUT, f"face{i + 1}.png")
        save_small(face(top, side), path, 48)
        made.append(path)
    font = ImageFont.truetype(EMOJI_FONT, size=109)
    pictures = []
    for folder, entries in SETS.items():
        names = [n for n, _ in entries]
        if len(set(names)) != len(names):
            raise SystemExit(f"{folder}: two pictures share a name")
        os.makedirs(os.path.join(OUT, folder), exist_ok=True)
        for name, code in entries:
            path = os.path.join(OUT, folder, name + ".png")
            im = glyph(font, code)
            save_small(im, path)
            made.append(path)
            pictures.append(im)
    with open(EMOJI_LICENCE) as src, open(os.path.join(OUT, "LICENSE-NotoColorEmoji.txt"),
                                          "w") as dst:
        dst.write("The pictures under fish/, cakes/ and animals/ are glyphs of Noto Color "
                  "Emoji,\nresized. Its copyright and licence, as Debian ships them:\n\n")
        dst.write(src.read())

    # Contact sheet: every picture on the free face, then the three faces plain and dimmed.
    faces = [Image.open(p).convert("RGBA") for p in made[:3]]
    cols = 12
    sheet = Image.new("RGBA", (cols * 80, 4 * 100), (40, 42, 110, 255))
    for k, pic in enumerate(pictures):
        x, y = (k % cols) * 80, (k // cols) * 100
        sheet.alpha_composite(faces[(k // cols) % 3], (x + 3, y + 3))
        sheet.alpha_composite(pic, (x + 3 + 40 - pic.width // 2, y + 3 + 44 - pic.height // 2))
    for i, f in enumerate(faces):
        dim = Image.eval(f, lambda v: v)
        r, g, b, a = dim.split()
        dim = Image.merge("RGBA", [Image.eval(c, lambda v: int(v * 0.4)) for c in (r, g, b)] + [a])
        sheet.alpha_composite(f, (600 + i * 120, 303))
        sheet.alpha_composite(dim, (640 + i * 120, 303))
    sheet.save("/tmp/tiles_contact.png")
    total = sum(os.path.getsize(p) for p in made)
    print(f"{len(made)} pictures, {total / 1000:.1f} KB, in {OUT}")


if __name__ == "__main__":
    main()
