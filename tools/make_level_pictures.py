#!/usr/bin/python3
"""Draws the riddle pictures of the number, picture-choice, word and
find-the-differences levels into assets/Levels/, writes the answer list
(assets/Levels/README.md) and a contact sheet at /tmp/level_contact.png.

Run with /usr/bin/python3 (it has Pillow). The output is the same every run.
"""

import os
import shutil
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from levelpics import choices, differences, numbers, words  # noqa: E402
from levelpics.kit import EMOJI_LICENCE, FONT_BOLD  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Levels")
CONTACT = "/tmp/level_contact.png"


def indexed(*ims):
    """The pictures as palette pictures, a quarter of the bytes with no visible change for
    flat art. Several pictures share one palette, quantized side by side, so what is the
    same in all of them stays the same pixel for pixel."""
    side = Image.new("RGBA", (sum(im.width for im in ims), max(im.height for im in ims)))
    x = 0
    for im in ims:
        side.paste(im, (x, 0))
        x += im.width
    q = side.quantize(256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
    out, x = [], 0
    for im in ims:
        out.append(q.crop((x, 0, x + im.width, im.height)))
        x += im.width
    return out


def save(im, *parts):
    """Writes a picture; an already indexed one (mode P) as it is."""
    path = os.path.join(OUT, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    (im if im.mode == "P" else indexed(im)[0]).save(path, optimize=True)
    return path


def check_size(im, size, what):
    assert im.size == size, f"{what} is {im.size}, expected {size}"


# The picture scale of the level records that show their riddle smaller than its slot; the
# game's asset test checks that these files are the slot's size times this.
SHOWN_SCALE = {10: 0.9, 11: 0.9, 15: 0.8, 22: 0.9, 35: 0.9, 36: 0.9, 44: 0.9}


def as_shown(im, level):
    """The riddle at the size the level shows it: no pixel more than the screen gets."""
    k = SHOWN_SCALE.get(level, 1)
    if k == 1:
        return im
    return im.resize((round(im.width * k), round(im.height * k)), Image.LANCZOS)


def build():
    made = {"number": [], "choice": [], "word": [], "diff": []}
    for level, (answer, maker, why) in numbers.LEVELS.items():
        im = maker()
        check_size(im, (640, 560), f"level {level}")
        save(as_shown(im, level), f"{level}.png")
        made["number"].append((level, answer, why, im))
    for level, (right, maker, why) in choices.LEVELS.items():
        q, answers = maker()
        check_size(q, (640, 360), f"level {level}")
        assert len(answers) == 6
        save(as_shown(q, level), f"{level}.png")
        for k, a in enumerate(answers, 1):
            check_size(a, (200, 200), f"level {level} answer {k}")
            save(a, f"{level}rs", f"{level}rs{k}.png")
        made["choice"].append((level, right, why, (q, answers)))
    for level, (word, maker, why) in words.LEVELS.items():
        im = maker()
        check_size(im, (640, 440), f"level {level}")
        save(as_shown(im, level), f"{level}.png")
        made["word"].append((level, word, why, im))
    for level, (points, _, changes) in differences.LEVELS.items():
        a, b = differences.render(level)
        check_size(a, (560, 360), f"level {level}")
        qa, qb = indexed(a, b)
        # The differences must survive the palette too.
        differences.check(qa.convert("RGBA"), qb.convert("RGBA"), points)
        save(qa, str(level), "1_1.png")
        save(qb, str(level), "1_2.png")
        made["diff"].append((level, points, changes, (a, b)))
    return made


def write_readme(made):
    lines = [
        "# Level pictures",
        "",
        "Drawn by `tools/make_level_pictures.py` (run it with /usr/bin/python3); do not edit the PNGs by hand.",
        "Emoji come from Noto Color Emoji, see LICENSE-NotoColorEmoji.txt.",
        "",
        "## Number riddles (N.png)",
        "",
        "| Level | Answer | Riddle |",
        "| --- | --- | --- |",
    ]
    lines += [f"| {lv} | {ans} | {why} |" for lv, ans, why, _ in made["number"]]
    lines += ["", "## Picture choice (N.png, answers in Nrs/Nrs1..6.png)", "",
              "| Level | Right picture | Riddle |", "| --- | --- | --- |"]
    lines += [f"| {lv} | {k} | {why} |" for lv, k, why, _ in made["choice"]]
    lines += ["", "## Word riddles (N.png)", "", "| Level | Word | Riddle |", "| --- | --- | --- |"]
    lines += [f"| {lv} | {w} | {why} |" for lv, w, why, _ in made["word"]]
    lines += ["", "## Find the differences (N/1_1.png and N/1_2.png)", "",
              "Points are in picture units: origin at the centre, y up.", "",
              "| Level | Point | What changes |", "| --- | --- | --- |"]
    for lv, points, changes, _ in made["diff"]:
        for p, what in zip(points, changes):
            lines.append(f"| {lv} | ({p[0]}, {p[1]}) | {what} |")
    with open(os.path.join(OUT, "README.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


def contact_sheet(made):
    """Everything at half size with its answer, for a person to look over."""
    k = 0.5
    label_font = ImageFont.truetype(FONT_BOLD, 18)
    pad = 16
    rows = []

    def small(im):
        return im.resize((round(im.width * k), round(im.height * k)), Image.LANCZOS)

    def labelled(im, text):
        cell = Image.new("RGBA", (max(im.width, 200), im.height + 28), (60, 60, 80, 255))
        ImageDraw.Draw(cell).text((4, 2), text, font=label_font, fill=(255, 255, 255))
        cell.alpha_composite(im, (0, 28))
        return cell

    numbers_row = [labelled(small(im), f"L{lv}: {ans}") for lv, ans, _, im in made["number"]]
    words_row = [labelled(small(im), f"L{lv}: {w}") for lv, w, _, im in made["word"]]
    rows += [numbers_row[:4], numbers_row[4:], words_row[:3], words_row[3:]]
    for lv, right, _, (q, answers) in made["choice"]:
        grid = Image.new("RGBA", (3 * 105, 2 * 105), (60, 60, 80, 255))
        for i, a in enumerate(answers):
            s = small(a)
            if i + 1 == right:
                ImageDraw.Draw(s).rectangle((0, 0, s.width - 1, s.height - 1), outline=(0, 220, 0), width=4)
            grid.alpha_composite(s, ((i % 3) * 105, (i // 3) * 105))
        rows.append([labelled(small(q), f"L{lv}: picture {right}"), labelled(grid, "answers 1-6")])
    for lv, points, _, (a, b) in made["diff"]:
        pair = []
        for n, im in enumerate((a, b), 1):
            im = im.copy()
            d = ImageDraw.Draw(im)
            for p in points:
                x, y = differences.to_pixels(p)
                d.ellipse((x - 40, y - 40, x + 40, y + 40), outline=(255, 0, 0), width=3)
            pair.append(labelled(small(im), f"L{lv} 1_{n}"))
        rows.append(pair)
    # pack: number and word rows are long, put choice/diff cells two per line
    lines, current = [], []
    for row in rows:
        if len(row) > 2:
            lines.append(row)
        else:
            current.extend(row)
            if len(current) >= 4:
                lines.append(current)
                current = []
    if current:
        lines.append(current)
    width = max(sum(c.width + pad for c in line) for line in lines) + pad
    height = sum(max(c.height for c in line) + pad for line in lines) + pad
    sheet = Image.new("RGBA", (width, height), (40, 40, 56, 255))
    y = pad
    for line in lines:
        x = pad
        for cell in line:
            sheet.alpha_composite(cell, (x, y))
            x += cell.width + pad
        y += max(c.height for c in line) + pad
    sheet.save(CONTACT)


def main():
    made = build()
    shutil.copyfile(EMOJI_LICENCE, os.path.join(OUT, "LICENSE-NotoColorEmoji.txt"))
    write_readme(made)
    contact_sheet(made)
    print(f"level pictures written to {OUT}; contact sheet {CONTACT}")


if __name__ == "__main__":
    main()
